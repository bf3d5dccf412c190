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
    // Asked once: where standard output goes does not change while the program runs.
    static const bool on_terminal = output_is_terminal();
    std::string shown(text);
    if (on_terminal)
        for (char& byte : shown)
            if (is_control_byte(static_cast<unsigned char>(byte)))
                byte = '?';
    return shown;
}
