// The characters of an edited line and where they lie on the terminal: lengths in the
// console's set (UTF-8, or GBK with GB18030's four-byte form), and column widths without a
// locale. On a UTF-8 console the widths and word characters are the C library's, from tables
// generated when the program is built; on a GBK console a two- or four-byte character takes
// two columns.
#include "platform/posix/line_display.h"

#include <algorithm>

#include "platform/console_characters.h"
#include "platform/posix/character_tables.h"

namespace {

constexpr int TAB_STOP = 8;

bool is_control(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

// The code point of a whole UTF-8 character.
char32_t code_point(std::string_view character)
{
    auto lead = static_cast<unsigned char>(character[0]);
    char32_t value = character.size() == 2 ? lead & 0x1f : character.size() == 3 ? lead & 0x0f : lead & 0x07;
    for (std::size_t i = 1; i < character.size(); ++i)
        value = value << 6 | (static_cast<unsigned char>(character[i]) & 0x3f);
    return value;
}

// A character of more than one byte that the terminal is not given, as the C library cannot
// show it (a C1 control, an unassigned code point) or as it is no character at all (a
// surrogate, a longer form than its code point needs, past U+10FFFF): '?' stands for it.
bool is_unprintable(std::string_view character, bool gbk)
{
    if (character.size() == 1 || gbk)
        return false;
    char32_t c = code_point(character);
    char32_t least = character.size() == 2 ? 0x80 : character.size() == 3 ? 0x800 : 0x10000;
    return c < least || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff || in_ranges(UNPRINTABLE, c);
}

// Columns of one character (from character_length), a tab aside.
int character_width(std::string_view character, bool gbk)
{
    auto lead = static_cast<unsigned char>(character[0]);
    if (is_control(lead))
        return 2;  // shown as ^ and a letter
    if (character.size() == 1)
        return 1;  // ASCII, or a stray byte shown as '?'
    if (gbk)
        return 2;
    char32_t c = code_point(character);
    if (in_ranges(ZERO_WIDTH, c))
        return 0;
    return in_ranges(DOUBLE_WIDTH, c) ? 2 : 1;
}

void show(std::string_view character, bool gbk, int width, std::string& shown)
{
    auto lead = static_cast<unsigned char>(character[0]);
    if (character == "\t")
        shown.append(static_cast<std::size_t>(width), ' ');
    else if (is_control(lead)) {
        shown.push_back('^');
        shown.push_back(static_cast<char>(lead ^ 0x40));
    } else if ((character.size() == 1 && lead >= 0x80) || is_unprintable(character, gbk))
        shown.push_back('?');
    else
        shown.append(character);
}

}  // namespace

bool in_ranges(std::span<const CharacterRange> ranges, char32_t c)
{
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char32_t value, const CharacterRange& range) { return value < range.first; });
    return after != ranges.begin() && c <= (after - 1)->last;
}

std::size_t character_length(std::string_view text, std::size_t at, bool gbk)
{
    std::size_t length = 1;
    while (length < expected_character_length(text.substr(at, length), gbk)) {
        if (at + length == text.size() ||
            !continues_character(text.substr(at, length), static_cast<unsigned char>(text[at + length]), gbk))
            return 1;
        ++length;
    }
    return length;
}

bool is_mark(std::string_view text, std::size_t at, bool gbk)
{
    std::string_view character = text.substr(at, character_length(text, at, gbk));
    return !is_control(static_cast<unsigned char>(character[0])) && character_width(character, gbk) == 0;
}

std::size_t cluster_length(std::string_view text, std::size_t at, bool gbk)
{
    std::size_t end = at + character_length(text, at, gbk);
    while (end < text.size() && is_mark(text, end, gbk))
        end += character_length(text, end, gbk);
    return end - at;
}

std::size_t previous_cluster(std::string_view text, std::size_t at, bool gbk)
{
    std::size_t start = 0;
    for (std::size_t next = 0; next < at; next += cluster_length(text, next, gbk))
        start = next;
    return start;
}

bool is_word_cluster(std::string_view text, std::size_t at, bool gbk)
{
    std::string_view character = text.substr(at, character_length(text, at, gbk));
    auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return (lead >= '0' && lead <= '9') || ((lead | 0x20) >= 'a' && (lead | 0x20) <= 'z');
    if (gbk) {
        if (character.size() != 2)
            return true;  // GB18030's four-byte form: the letters of other scripts
        auto trail = static_cast<unsigned char>(character[1]);
        return GBK_WORD_PAIRS[lead - 0x80][trail / 8] >> (trail % 8) & 1;
    }
    return in_ranges(WORD, code_point(character));
}

void lay_out(std::string_view text, bool gbk, Spot& spot, int columns, std::string* shown)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = character_length(text, at, gbk);
        std::string_view character = text.substr(at, length);
        bool tab = character == "\t";
        int width = tab ? TAB_STOP - spot.column % TAB_STOP : character_width(character, gbk);
        if (width > 0 && spot.column + width > columns && !(tab && spot.column < columns)) {
            if (shown != nullptr)
                shown->append(static_cast<std::size_t>(columns - spot.column), ' ');
            ++spot.row;
            spot.column = 0;
            if (tab)
                width = TAB_STOP;
        }
        if (tab && spot.column + width > columns)
            width = columns - spot.column;  // a tab stops at the row's end
        if (shown != nullptr)
            show(character, gbk, width, *shown);
        spot.column += width;
        at += length;
    }
}

Spot cursor_spot(Spot start, std::string_view line, std::size_t at, bool gbk, int columns)
{
    Spot spot = start;
    lay_out(line.substr(0, at), gbk, spot, columns);
    int next_width =
        at < line.size() && line[at] != '\t' ? character_width(line.substr(at, character_length(line, at, gbk)), gbk) : 1;
    if (spot.column + std::max(next_width, 1) > columns) {
        ++spot.row;
        spot.column = 0;
    }
    return spot;
}
