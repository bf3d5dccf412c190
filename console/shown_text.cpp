// Control bytes of stored text shown as '?' on a terminal.
#include "console/shown_text.h"

#include "platform/terminal.h"

namespace {

bool is_control_byte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string shown_text(std::string_view text)
{
    std::string shown(text);
    show_in_place(shown.data(), shown.size());
    return shown;
}

void show_in_place(char* text, std::size_t size)
{
    // Asked once: where standard output goes does not change while the program runs.
    static const bool on_terminal = output_is_terminal();
    if (on_terminal)
        for (std::size_t i = 0; i < size; ++i)
            if (is_control_byte(static_cast<unsigned char>(text[i])))
                text[i] = '?';
}
