// The console's screens and stops: clearing, the pause for one key, and the end of a session;
// the platform does what the terminal itself must do.
#include "console/terminal.h"

#include "console/output.h"
#include "console/session.h"
#include "platform/key_reader.h"
#include "platform/terminal.h"

namespace {

// The pause's key comes from the terminal itself, byte by byte.
class TerminalKeyBytes final : public KeyBytes {
public:
    explicit TerminalKeyBytes(TerminalState& terminal) : terminal_(terminal) {}
    int next(int timeout_ms) override { return next_key_byte(terminal_, timeout_ms); }

private:
    TerminalState& terminal_;
};

// Takes exactly one key from the terminal: whatever was typed or pasted after it stays.
void wait_for_one_key(TerminalState& terminal, ConsoleSet console_set)
{
    if (!begin_key_wait(terminal))
        return;
    TerminalKeyBytes bytes(terminal);
    KeyReader(bytes, console_set == ConsoleSet::gbk).read();
    end_key_wait(terminal);
}

}  // namespace

void init_terminal()
{
    install_terminal_guards();
}

void clear_console(Session& session)
{
    if (session.output_is_terminal) {
        flush_all_output(session);
        clear_terminal(session.terminal);
    } else {
        print_raw(session, "\f");
        flush_all_output(session);
    }
}

void pause_console(Session& session)
{
    print_fixed_text(session, "请按任意键继续. . .");
    flush_all_output(session);
    if (session.input_is_terminal)
        wait_for_one_key(session.terminal, session.input_set);
    print_text(session, "\n");
}

int end_session(Session& session, int status)
{
    bool shown = finish_output(session);
    restore_terminal();
    return shown ? status : 1;
}
