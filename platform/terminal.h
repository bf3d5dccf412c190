// The terminal behind the standard streams: whether there is one, clearing it, the pause's
// key, and putting its settings back on every way out of the program.
#pragma once

#include <string>
#include <vector>

// What the platform keeps of the terminal from one call to the next, owned by the program's
// session and passed to the calls that use it.
struct TerminalState {
    // What terminfo says of the terminal, read the first time it is asked (POSIX): the clear
    // sequence, and whether the cursor can move at all (a dumb terminal's cannot).
    std::string clear_sequence;
    bool moves_cursor = true;
    bool description_read = false;
    std::vector<std::string> history;  // the line editor's earlier non-empty lines, oldest first (POSIX)
    std::string key_bytes;             // the rest of the key read last (Windows)
    std::string console_input;         // bytes read from the console, not yet taken (Windows)
    bool at_line_start = true;         // the console's last read ended a line (Windows)
    // Bytes that were typed before the key wait began, still to be read (POSIX): the terminal
    // kept them in its line mode, where a Ctrl-D typed ahead is held as a NUL.
    int typed_ahead = 0;
};

// Where the standard streams go; asked again at every call.
bool input_is_terminal();
bool output_is_terminal();
bool error_is_terminal();

// Installs the handlers that put the terminal back when a signal ends the program, and makes
// a file-size limit fail a write instead of ending the program. Called once at start-up.
void install_terminal_guards();

// Whether the terminal on standard output can move its cursor, as terminfo describes its type
// (true for a type terminfo does not know). Lines are edited only on one that can.
bool terminal_moves_cursor(TerminalState& terminal);

// Clears the terminal's screen and homes the cursor; on one that cannot move its cursor,
// writes a form feed, as off a terminal. Only for a terminal; pending output must
// have been written first.
void clear_terminal(TerminalState& terminal);

// Keys read from the terminal byte by byte without echo, for the pause and the line editor.
// begin_key_wait switches the terminal to that mode (false when it cannot); next_key_byte
// gives the next byte typed, waiting at most timeout_ms (for ever when negative), or -1
// (KEYS_ENDED) when none came; end_key_wait puts the settings back. Bytes not taken stay for
// the reads that follow. Ctrl-Z meanwhile stops the program with the terminal's settings put
// back, and the key mode comes again when the program goes on: next_key_byte then gives
// KEYS_CONTINUED (POSIX), so that what waits can show itself again. Ctrl-C meanwhile ends the
// program with ^C and a line end on the terminal (POSIX).
bool begin_key_wait(TerminalState& terminal);
int next_key_byte(TerminalState& terminal, int timeout_ms);
void end_key_wait(TerminalState& terminal);

// What next_edit_byte gives besides a byte: the end of input, or that the program went on
// after Ctrl-Z or the window changed its size while it waited, so that the line is drawn again.
inline constexpr int KEYS_ENDED = -1;
inline constexpr int KEYS_CONTINUED = -2;
inline constexpr int KEYS_RESIZED = -3;

// The next byte typed during the key wait, waiting at most timeout_ms (as long as it takes
// when negative); KEYS_ENDED also when none came in that time.
int next_edit_byte(TerminalState& terminal, int timeout_ms);

// The terminal's width in columns (80 when it does not say).
int terminal_columns();

// Puts back settings that the key wait changed, if any are still changed.
void restore_terminal();
