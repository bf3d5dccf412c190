// The console's screens and stops: clearing, the pause for one key, and the end of a session;
// the platform does what the terminal itself must do.
#include "console/terminal.h"

#include "console/output.h"
#include "console/session.h"
#include "platform/key_reader.h"
#include "platform/terminal.h"

namespace {

constexpr FixedText PAUSE_PROMPT = FIXED_TEXT("请按任意键继续. . .");

// The pause's key comes from the terminal itself, byte by byte. When the program goes on
// after Ctrl-Z, the shell has had the terminal: the prompt is shown again from the start of
// the row where it left the cursor.
class TerminalKeyBytes final : public KeyBytes {
public:
    explicit TerminalKeyBytes(Session& session) : session_(session) {}
    int next(int timeout_ms) override
    {
        int byte;
        while ((byte = next_key_byte(session_.terminal, timeout_ms)) == KEYS_CONTINUED) {
            print_raw(session_, "\r");
            print_fixed_text(session_, PAUSE_PROMPT);
            flush_all_output(session_);
        }
        return byte < 0 ? -1 : byte;
    }

private:
    Session& session_;
};

// Takes exactly one key from the terminal: whatever was typed or pasted after it stays.
void wait_for_one_key(Session& session)
{
    if (!begin_key_wait(session.terminal))
        return;
    TerminalKeyBytes bytes(session);
    KeyReader(bytes, session.input_set == ConsoleSet::gbk).read();
    end_key_wait(session.terminal);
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
    print_fixed_text(session, PAUSE_PROMPT);
    flush_all_output(session);
    if (session.input_is_terminal)
        wait_for_one_key(session);
    print_text(session, "\n");
}

int end_session(Session& session, int status)
{
    bool shown = finish_output(session);
    restore_terminal();
    return shown ? status : 1;
}
