// The characters of an edited line and where they lie on the terminal: lengths in the
// console's set (UTF-8, or GBK with GB18030's four-byte form), and column widths without a
// locale: a two-byte GBK character and an East Asian wide character take two columns.
#include "platform/posix/line_display.h"

#include "platform/console_characters.h"
#include "platform/console_charset.h"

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

// Marks that combine with the character before them and take no column of their own.
bool is_combining(char32_t c)
{
    return (c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
           (c >= 0x200b && c <= 0x200f) || (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe00 && c <= 0xfe0f) ||
           (c >= 0xfe20 && c <= 0xfe2f);
}

// The blocks a terminal draws two columns wide: Hangul Jamo, CJK and its punctuation, Hangul
// syllables, compatibility ideographs, the vertical and full-width forms, the pictographs and
// the supplementary ideograph planes.
bool is_wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
           (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe10 && c <= 0xfe19) ||
           (c >= 0xfe30 && c <= 0xfe6f) || (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6) ||
           (c >= 0x1f300 && c <= 0x1f64f) || (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x20000 && c <= 0x3fffd);
}

// Columns of one character (from character_length), a tab aside.
int character_width(std::string_view character)
{
    auto lead = static_cast<unsigned char>(character[0]);
    if (is_control(lead))
        return 2;  // shown as ^ and a letter
    if (character.size() == 1)
        return 1;  // ASCII, or a stray byte shown as '?'
    if (console_set_is_gbk())
        return 2;
    char32_t c = code_point(character);
    return is_combining(c) ? 0 : is_wide(c) ? 2 : 1;
}

void show(std::string_view character, int width, std::string& shown)
{
    auto lead = static_cast<unsigned char>(character[0]);
    if (character == "\t")
        shown.append(static_cast<std::size_t>(width), ' ');
    else if (is_control(lead)) {
        shown.push_back('^');
        shown.push_back(static_cast<char>(lead ^ 0x40));
    } else if (character.size() == 1 && lead >= 0x80)
        shown.push_back('?');
    else
        shown.append(character);
}

}  // namespace

std::size_t character_length(std::string_view text, std::size_t at)
{
    std::size_t length = 1;
    while (length < expected_character_length(text.substr(at, length))) {
        if (at + length == text.size() ||
            !continues_character(text.substr(at, length), static_cast<unsigned char>(text[at + length])))
            return 1;
        ++length;
    }
    return length;
}

void lay_out(std::string_view text, Spot& spot, int columns, std::string* shown)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = character_length(text, at);
        std::string_view character = text.substr(at, length);
        bool tab = character == "\t";
        int width = tab ? TAB_STOP - spot.column % TAB_STOP : character_width(character);
        if (spot.column + width > columns && !(tab && spot.column < columns)) {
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
            show(character, width, *shown);
        spot.column += width;
        at += length;
    }
}

Spot cursor_spot(Spot start, std::string_view line, std::size_t at, int columns)
{
    Spot spot = start;
    lay_out(line.substr(0, at), spot, columns);
    int next_width = at < line.size() && line[at] != '\t' ? character_width(line.substr(at, character_length(line, at))) : 1;
    if (spot.column + next_width > columns) {
        ++spot.row;
        spot.column = 0;
    }
    return spot;
}
