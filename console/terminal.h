// The console's screens and stops: clearing the screen, the pause for one key, and leaving
// the program with the terminal as it was found.
#pragma once

struct Session;

// Installs the handlers that put the terminal back on any way out. Called once at start-up.
void init_terminal();

// Clears the screen and homes the cursor on a terminal; off a terminal, writes one form feed
// so that a transcript shows where each screen starts.
void clear_console(Session& session);

// Prints "请按任意键继续. . ." and, when standard input is a terminal, waits for one key read
// from the terminal itself. Bytes queued in the input stream are neither used nor consumed.
void pause_console(Session& session);

// The program's last step on every way out but a signal: writes out what is pending and
// restores the terminal. Gives the status to end with: status, or 1 when standard output
// did not take what the program showed.
int end_session(Session& session, int status);
