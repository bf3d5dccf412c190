// The terminal behind the standard streams: whether there is one, clearing it, the pause's
// key, and putting its settings back on every way out of the program.
#pragma once

bool input_is_terminal();
bool output_is_terminal();

// True when typed lines come from the line editor: standard input and output are both a
// terminal.
bool line_editor_in_use();

// Installs the handlers that put the terminal back when a signal ends the program, and makes
// a file-size limit fail a write instead of ending the program. Called once at start-up.
void install_terminal_guards();

// Clears the terminal's screen and homes the cursor. Only for a terminal; pending output must
// have been written first.
void clear_terminal();

// Waits for one key, read from the terminal without echo, and puts the settings back.
void wait_for_key();

// Puts back settings that the key wait changed, if any are still changed.
void restore_terminal();
