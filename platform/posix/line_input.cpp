// Typed bytes through POSIX reads, and lines through a small line editor of our own: keys
// read one byte at a time in the terminal's key mode, the line kept here and drawn again in
// one write whenever more than its end changed.
#include "platform/line_input.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/console_characters.h"
#include "platform/console_output.h"
#include "platform/posix/line_display.h"
#include "platform/terminal.h"

namespace {

constexpr unsigned char ESCAPE = 0x1b;

constexpr unsigned char control(char letter)
{
    return static_cast<unsigned char>(letter) & 0x1f;
}

enum class Command {
    none, text, left, right, home, end, backspace, erase, erase_or_end, older, newer,
    kill_to_end, kill_to_start, clear_screen, enter, ended
};

struct Key {
    Command command = Command::none;
    std::string text;  // for Command::text: one character, or one quoted byte
};

struct Editor {
    explicit Editor(TerminalState& state) : terminal(state), history(state.history) {}
    TerminalState& terminal;
    std::vector<std::string>& history;  // this run's earlier non-empty lines, oldest first
    std::string prompt;
    std::string line;
    std::size_t cursor = 0;     // a byte offset in line, always at the start of a character
    int columns = 80;
    Spot prompt_end;            // where the line starts on the terminal
    int cursor_row = 0;         // the terminal cursor's row, counted from the prompt's first
    std::size_t recalled = 0;   // the history entry shown; history.size() is the new line
    std::string new_line;       // the new line, kept while an earlier one is shown
    int pushed_back = -1;       // a byte read past a cut-short character, for the next key
};

void write_out(const std::string& bytes)
{
    write_standard_output(bytes.data(), bytes.size());
}

void append_move(std::string& out, int count, char direction)
{
    if (count > 0)
        out += "\x1b[" + std::to_string(count) + direction;
}

Spot cursor_spot_of(const Editor& editor)
{
    return cursor_spot(editor.prompt_end, editor.line, editor.cursor, editor.columns);
}

// Draws the prompt and the whole line again from the prompt's first row, then puts the
// cursor in its place; one write, so the terminal never shows half of it.
void refresh(Editor& editor)
{
    std::string out;
    append_move(out, editor.cursor_row, 'A');
    out += "\r\x1b[J";
    Spot end;
    lay_out(editor.prompt, end, editor.columns, &out);
    lay_out(editor.line, end, editor.columns, &out);
    Spot cursor = cursor_spot_of(editor);
    if (cursor.row > end.row) {
        out += "\r\n";  // the line fills its last row: the cursor goes on to the next one
    } else {
        append_move(out, end.row - cursor.row, 'A');
        out += '\r';
        append_move(out, cursor.column, 'C');
    }
    write_out(out);
    editor.cursor_row = cursor.row;
}

// Moves the cursor over the line as it stands on the terminal, drawing nothing.
void move_cursor(Editor& editor, std::size_t to)
{
    editor.cursor = to;
    Spot cursor = cursor_spot_of(editor);
    Spot end = editor.prompt_end;
    lay_out(editor.line, end, editor.columns);
    if (cursor.row > end.row) {
        refresh(editor);  // the row after a full last row may not be on the terminal yet
        return;
    }
    std::string out;
    append_move(out, editor.cursor_row - cursor.row, 'A');
    append_move(out, cursor.row - editor.cursor_row, 'B');
    out += '\r';
    append_move(out, cursor.column, 'C');
    write_out(out);
    editor.cursor_row = cursor.row;
}

void ring_bell()
{
    write_out("\a");
}

// Typed text goes in at the cursor; at the end of the line only the text itself is written.
void insert(Editor& editor, const std::string& text)
{
    if (editor.cursor != editor.line.size()) {
        editor.line.insert(editor.cursor, text);
        editor.cursor += text.size();
        refresh(editor);
        return;
    }
    Spot end = editor.prompt_end;
    lay_out(editor.line, end, editor.columns);
    std::string out;
    lay_out(text, end, editor.columns, &out);
    if (end.column == editor.columns) {
        out += "\r\n";
        end = {end.row + 1, 0};
    }
    editor.line += text;
    editor.cursor = editor.line.size();
    write_out(out);
    editor.cursor_row = end.row;
}

std::size_t previous_character(const Editor& editor)
{
    std::size_t start = 0;
    for (std::size_t at = 0; at < editor.cursor; at += character_length(editor.line, at))
        start = at;
    return start;
}

void erase(Editor& editor, std::size_t from, std::size_t to)
{
    editor.line.erase(from, to - from);
    editor.cursor = from;
    refresh(editor);
}

// Up and Down: the line shown so far is kept (an earlier one with its changes) and the
// next one older or newer takes its place, the cursor at its end.
void recall(Editor& editor, bool older)
{
    if (older ? editor.recalled == 0 : editor.recalled == editor.history.size()) {
        ring_bell();
        return;
    }
    (editor.recalled == editor.history.size() ? editor.new_line : editor.history[editor.recalled]) = editor.line;
    if (older)
        --editor.recalled;
    else
        ++editor.recalled;
    editor.line = editor.recalled == editor.history.size() ? editor.new_line : editor.history[editor.recalled];
    editor.cursor = editor.line.size();
    refresh(editor);
}

// The next byte typed. Meanwhile the line is drawn again, whole, after the program went on
// from Ctrl-Z (on the row where the shell left the cursor) or the window changed its width.
int next_byte(Editor& editor)
{
    if (editor.pushed_back >= 0) {
        int byte = editor.pushed_back;
        editor.pushed_back = -1;
        return byte;
    }
    for (;;) {
        int byte = next_edit_byte();
        if (byte == KEYS_CONTINUED) {
            editor.cursor_row = 0;
        } else if (byte == KEYS_RESIZED) {
            editor.columns = terminal_columns();
            editor.prompt_end = {};
            lay_out(editor.prompt, editor.prompt_end, editor.columns);
        } else {
            return byte;
        }
        refresh(editor);
    }
}

Command cursor_key(unsigned char final_byte)
{
    switch (final_byte) {
    case 'A': return Command::older;
    case 'B': return Command::newer;
    case 'C': return Command::right;
    case 'D': return Command::left;
    case 'H': return Command::home;
    case 'F': return Command::end;
    default: return Command::none;
    }
}

// ESC [ parameters and a final byte (CSI), or ESC O and one byte (SS3): the sequence is read
// whole, so a key without a binding leaves nothing of itself in the line. ESC and any other
// byte is that key with Alt, which has no binding either.
Command escape_key(Editor& editor)
{
    int kind = next_byte(editor);
    if (kind == 'O')
        return cursor_key(static_cast<unsigned char>(next_byte(editor)));
    if (kind != '[')
        return Command::none;
    std::string parameters;
    int byte;
    while ((byte = next_byte(editor)) >= 0x20 && byte <= 0x3f)
        parameters.push_back(static_cast<char>(byte));
    if (byte == '~') {
        if (parameters == "1" || parameters == "7")
            return Command::home;
        if (parameters == "4" || parameters == "8")
            return Command::end;
        return parameters == "3" ? Command::erase : Command::none;
    }
    return parameters.empty() || parameters == "1" ? cursor_key(static_cast<unsigned char>(byte)) : Command::none;
}

Command control_key(unsigned char byte)
{
    switch (byte) {
    case control('A'): return Command::home;
    case control('B'): return Command::left;
    case control('D'): return Command::erase_or_end;
    case control('E'): return Command::end;
    case control('F'): return Command::right;
    case control('H'): case 0x7f: return Command::backspace;
    case control('J'): case control('M'): return Command::enter;
    case control('K'): return Command::kill_to_end;
    case control('L'): return Command::clear_screen;
    case control('N'): return Command::newer;
    case control('P'): return Command::older;
    case control('U'): return Command::kill_to_start;
    default: return Command::none;
    }
}

// One character of the console's set, read whole; a byte that cannot go on with it is left
// for the next key, and what came before it stands as bytes of their own.
std::string typed_character(Editor& editor, unsigned char lead)
{
    std::string character(1, static_cast<char>(lead));
    while (character.size() < expected_character_length(character)) {
        int byte = next_byte(editor);
        if (byte < 0)
            break;
        if (!continues_character(character, static_cast<unsigned char>(byte))) {
            editor.pushed_back = byte;
            break;
        }
        character.push_back(static_cast<char>(byte));
    }
    return character;
}

Key read_key(Editor& editor)
{
    int byte = next_byte(editor);
    if (byte < 0)
        return {Command::ended, {}};
    if (byte == ESCAPE)
        return {escape_key(editor), {}};
    if (byte == control('V')) {  // the next byte as it is, a control byte too
        int quoted = next_byte(editor);
        if (quoted < 0)
            return {Command::ended, {}};
        return {Command::text, std::string(1, static_cast<char>(quoted))};
    }
    if (byte == '\t')
        return {Command::text, "\t"};
    if (byte < 0x20 || byte == 0x7f)
        return {control_key(static_cast<unsigned char>(byte)), {}};
    return {Command::text, typed_character(editor, static_cast<unsigned char>(byte))};
}

// Carries out one key; false when it ends the line.
bool carry_out(Editor& editor, const Key& key)
{
    std::size_t size = editor.line.size();
    switch (key.command) {
    case Command::text: insert(editor, key.text); break;
    case Command::left:
        if (editor.cursor == 0)
            ring_bell();
        else
            move_cursor(editor, previous_character(editor));
        break;
    case Command::right:
        if (editor.cursor == size)
            ring_bell();
        else
            move_cursor(editor, editor.cursor + character_length(editor.line, editor.cursor));
        break;
    case Command::home: move_cursor(editor, 0); break;
    case Command::end: move_cursor(editor, size); break;
    case Command::backspace:
        if (editor.cursor == 0)
            ring_bell();
        else
            erase(editor, previous_character(editor), editor.cursor);
        break;
    case Command::erase:
    case Command::erase_or_end:
        if (editor.cursor == size)
            ring_bell();
        else
            erase(editor, editor.cursor, editor.cursor + character_length(editor.line, editor.cursor));
        break;
    case Command::older: recall(editor, true); break;
    case Command::newer: recall(editor, false); break;
    case Command::kill_to_end: erase(editor, editor.cursor, size); break;
    case Command::kill_to_start:
        editor.line.erase(0, editor.cursor);
        editor.cursor = 0;
        refresh(editor);
        break;
    case Command::clear_screen:
        clear_terminal(editor.terminal);
        editor.cursor_row = 0;
        refresh(editor);
        break;
    case Command::none: break;
    case Command::enter:
    case Command::ended: return false;
    }
    return true;
}

// Non-empty lines join the history for Up and Down, a line the same as the one before
// only once.
void remember_line(std::vector<std::string>& history, const std::string& typed)
{
    if (!typed.empty() && (history.empty() || history.back() != typed))
        history.push_back(typed);
}

// Reads keys until Enter or the end of input. Once the line holds more than max_bytes, the
// keys after it are dropped up to Enter, so the line stops growing however much is typed or
// pasted; the check falls between keys, never inside a character.
EditedLine edit(Editor& editor, std::size_t max_bytes)
{
    bool overflowed = false;
    for (;;) {
        Key key = read_key(editor);
        overflowed = overflowed || editor.line.size() > max_bytes;
        if (key.command == Command::ended ||
            (key.command == Command::erase_or_end && editor.line.empty() && !overflowed))
            return EditedLine::ended;
        if (key.command == Command::enter)
            break;
        if (!overflowed)
            carry_out(editor, key);
    }
    if (editor.cursor != editor.line.size()) {
        editor.cursor = editor.line.size();
        refresh(editor);
    }
    // The next output starts on a row of its own; a cursor already at the start of one (an
    // empty line behind no prompt) stays where it is.
    if (cursor_spot_of(editor).column > 0)
        write_out("\n");
    return overflowed ? EditedLine::too_long : EditedLine::typed;
}

}  // namespace

std::size_t read_input(TerminalState&, char* buffer, std::size_t size)
{
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

EditedLine edit_line(TerminalState& terminal, const std::string& prompt, std::size_t max_bytes, std::string& line)
{
    Editor editor(terminal);
    editor.prompt = prompt;
    editor.columns = terminal_columns();
    editor.recalled = editor.history.size();
    lay_out(prompt, editor.prompt_end, editor.columns);
    editor.cursor_row = editor.prompt_end.row;
    write_out(prompt);
    if (!begin_key_wait(terminal))
        return EditedLine::ended;
    EditedLine outcome = edit(editor, max_bytes);
    end_key_wait(terminal);
    if (outcome == EditedLine::typed) {
        remember_line(editor.history, editor.line);
        line = editor.line;
    }
    return outcome;
}
