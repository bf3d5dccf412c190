// The console's screens and stops: clearing, the pause for one key, and the end of a session;
// the platform does what the terminal itself must do.
#include "console/terminal.h"

#include <string>

#include "console/output.h"
#include "console/session.h"
#include "platform/console_characters.h"
#include "platform/terminal.h"

namespace {

constexpr unsigned char ESCAPE = 0x1b;
// The bytes of one key come together; a gap longer than this ends the key (a lone Escape).
constexpr int KEY_GAP_MS = 100;
constexpr std::size_t MAX_KEY_BYTES = 32;

// An arrow or function key: ESC [ parameters and a final byte, or ESC O and one byte; ESC and
// any other byte is that key with Alt.
bool is_whole_escape_sequence(const std::string& key)
{
    if (key.size() < 2)
        return false;
    if (key[1] == 'O')
        return key.size() == 3;
    if (key[1] != '[')
        return true;
    unsigned char last = key.back();
    return key.size() > 2 && (last < 0x20 || last >= 0x40);  // a final byte, or one no sequence holds
}

// One key is one byte, one whole escape sequence or one whole character of the console's set.
bool is_whole_key(const std::string& key)
{
    if (static_cast<unsigned char>(key[0]) == ESCAPE)
        return is_whole_escape_sequence(key);
    return key.size() >= expected_character_length(key);
}

// Takes exactly one key from the terminal: whatever was typed or pasted after it stays.
void wait_for_one_key(TerminalState& terminal)
{
    if (!begin_key_wait(terminal))
        return;
    std::string key;
    for (int byte = next_key_byte(terminal, -1); byte >= 0; byte = next_key_byte(terminal, KEY_GAP_MS)) {
        key.push_back(static_cast<char>(byte));
        if (is_whole_key(key) || key.size() == MAX_KEY_BYTES)
            break;
    }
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
        wait_for_one_key(session.terminal);
    print_text(session, "\n");
}

void end_session(Session& session)
{
    flush_all_output(session);
    restore_terminal();
}
