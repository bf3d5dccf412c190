// What the line editor asks of the terminal beyond the key wait of platform/terminal.h.
#pragma once

#include <string>
#include <string_view>

// True when a byte typed (or pasted) is already waiting to be read: the editor then draws
// nothing yet, as more keys are coming.
bool input_waiting();

// True when the window changed its size and the editor has not been told yet: a drawing for
// the width it knows would land on another.
bool resize_waiting();

// The terminal's own editing characters, as the key wait found its settings (stty erase,
// kill and werase); -1 for one that is switched off.
struct EditingCharacters {
    int erase;
    int kill;
    int word_erase;
};
EditingCharacters editing_characters();

// What is written when Ctrl-C ends the program while a line is typed: the given moves (the
// cursor to the line's end), then the echo of the terminal's interrupt character (^C) and a
// line end, so that the shell's prompt comes on a row of its own. The key wait starts with
// no moves, for the pause; the editor sets its own as it draws.
void set_interrupt_echo(std::string_view moves);

// What makes the terminal open count blank columns at the cursor, the rest of the row moving
// right and off its end (terminfo ich or ich1), or take count columns out, the rest moving
// left and blanks coming in at the end (dch or dch1); empty where the terminal cannot.
std::string columns_inserted(int count);
std::string columns_deleted(int count);
