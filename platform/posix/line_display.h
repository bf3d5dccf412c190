// How a line being edited shows on the terminal: its characters in the console's set, their
// widths, the clusters the cursor moves over, the words, and where they fall on the
// terminal's rows. gbk says the set of what is typed is GBK (input_set_is_gbk), asked once by
// the editor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of the character at text[at]: 1 for a byte that starts none or is cut short.
std::size_t character_length(std::string_view text, std::size_t at, bool gbk);

// The bytes of the character at text[at] with the marks that combine with it (the characters
// after it that take no column): what the cursor moves over as one.
std::size_t cluster_length(std::string_view text, std::size_t at, bool gbk);

// Where the cluster before text[at] starts (at a cluster's start itself); 0 at the start.
std::size_t previous_cluster(std::string_view text, std::size_t at, bool gbk);

// Whether the character at text[at] is a mark that combines with the one before it: one that
// takes no column of its own.
bool is_mark(std::string_view text, std::size_t at, bool gbk);

// Whether the cluster at text[at] is part of a word: a letter, a digit or an ideograph.
bool is_word_cluster(std::string_view text, std::size_t at, bool gbk);

// A place on the terminal, counted from the row where the prompt starts. A column equal to
// the width is the end of a full row: the terminal goes to the next row with the next byte.
struct Spot {
    int row = 0;
    int column = 0;
};

inline bool operator<(Spot a, Spot b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// Moves spot over text laid out on rows of the given width, and appends to shown (when
// given) the bytes that draw it from there: a control byte as ^ and a letter, a tab as
// blanks up to the next tab stop, a byte that starts no character and a character the
// terminal cannot show as '?', and blanks to the end of a row that the next character does
// not fit in, so that it starts the next one.
void lay_out(std::string_view text, bool gbk, Spot& spot, int columns, std::string* shown = nullptr);

// Where the cursor stands before the character at line[at] when the line is laid out from
// start: at the start of the next row where that character, or the end of a full row, is
// there.
Spot cursor_spot(Spot start, std::string_view line, std::size_t at, bool gbk, int columns);
