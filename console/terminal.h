// The console's screens and stops: clearing the screen, the pause for one key, and leaving
// the program with the terminal as it was found.
#pragma once

// Installs the handlers that put the terminal back on any way out. Called once at start-up.
void init_terminal();

// Clears the screen and homes the cursor on a terminal; off a terminal, writes one form feed
// so that a transcript shows where each screen starts.
void clear_console();

// Prints "请按任意键继续. . ." and, when standard input is a terminal, waits for one key read
// from the terminal itself. Bytes queued in the input stream are neither used nor consumed.
void pause_console();

// Writes out what is pending, restores the terminal and ends the process.
[[noreturn]] void end_program(int status);
