// Control bytes of stored text shown as '?' on a terminal.
#include "console/shown_text.h"

#include "console/session.h"

namespace {

// Swaps control bytes for '?' one for one, in a copy or in place, when output is a terminal.
bool is_control_byte(unsigned char byte)
{
    // An unsigned byte keeps GBK lead bytes such as 0xD5 out of the first test.
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string shown_text(const Session& session, std::string_view text)
{
    std::string shown(text);
    show_in_place(session, shown.data(), shown.size());
    return shown;
}

void show_in_place(const Session& session, char* text, std::size_t size)
{
    if (session.output_is_terminal)
        for (std::size_t i = 0; i < size; ++i)
            if (is_control_byte(static_cast<unsigned char>(text[i])))
                text[i] = '?';
}
