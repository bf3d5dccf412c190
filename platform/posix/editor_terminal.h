// What the line editor asks of the terminal beyond the key wait of platform/terminal.h.
#pragma once

#include <string_view>

// True when a byte typed (or pasted) is already waiting to be read: the editor then draws
// nothing yet, as more keys are coming.
bool input_waiting();

// The terminal's own editing characters, as the key wait found its settings (stty erase,
// kill, werase and intr); -1 for one that is switched off.
struct EditingCharacters {
    int erase;
    int kill;
    int word_erase;
    int interrupt;
};
EditingCharacters editing_characters();

// What is written when Ctrl-C ends the program while a line is typed (the cursor to the line's
// end, ^C and a line end), so that the shell's prompt comes on a row of its own; empty when no
// line is typed.
void set_interrupt_echo(std::string_view bytes);
