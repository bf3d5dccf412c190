// The console's screens and stops: clearing, the pause for one key, and the end of the
// program; the platform does what the terminal itself must do.
#include "console/terminal.h"

#include <cstdlib>

#include "console/output.h"
#include "platform/key_reader.h"
#include "platform/terminal.h"

namespace {

// The pause's key comes from the terminal itself, byte by byte.
class TerminalKeyBytes final : public KeyBytes {
public:
    int next(int timeout_ms) override { return next_key_byte(timeout_ms); }
};

// Takes exactly one key from the terminal: whatever was typed or pasted after it stays.
void wait_for_one_key()
{
    if (!begin_key_wait())
        return;
    TerminalKeyBytes bytes;
    KeyReader(bytes).read();
    end_key_wait();
}

}  // namespace

void init_terminal()
{
    install_terminal_guards();
}

void clear_console()
{
    if (output_is_terminal()) {
        flush_all_output();
        clear_terminal();
    } else {
        print_raw("\f");
        flush_all_output();
    }
}

void pause_console()
{
    print_fixed_text("请按任意键继续. . .");
    flush_all_output();
    if (input_is_terminal())
        wait_for_one_key();
    print_text("\n");
}

void end_program(int status)
{
    flush_all_output();
    restore_terminal();
    std::exit(status);
}
