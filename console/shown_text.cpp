// Control bytes of stored text shown as '?' on a terminal.
#include "console/shown_text.h"

#include <unistd.h>

namespace {

// Asked once: where standard output goes does not change while the program runs.
bool output_is_terminal()
{
    static const bool on_terminal = isatty(STDOUT_FILENO);
    return on_terminal;
}

bool is_control_byte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string shown_text(std::string_view text)
{
    std::string shown(text);
    if (output_is_terminal())
        for (char& byte : shown)
            if (is_control_byte(static_cast<unsigned char>(byte)))
                byte = '?';
    return shown;
}
