// The line editor's character tables, generated at build time from the C library under
// C.UTF-8 (tools/character_tables): which code points take no column or two (wcwidth), which
// the C library cannot show (wcwidth -1), and which are word characters (iswalnum: letters,
// digits, CJK ideographs), each as sorted runs of code points.
#pragma once

#include <cstdint>
#include <span>

struct CharacterRange {
    char32_t first;
    char32_t last;
};

extern const char CHARACTER_TABLES_SOURCE[];  // the C library and the Unicode version
extern const std::span<const CharacterRange> ZERO_WIDTH;    // from U+0020 on
extern const std::span<const CharacterRange> DOUBLE_WIDTH;
extern const std::span<const CharacterRange> UNPRINTABLE;   // from U+0080 on
extern const std::span<const CharacterRange> WORD;

// The two-byte GBK characters that are word characters: bit (trail % 8) of
// GBK_WORD_PAIRS[lead - 0x80][trail / 8].
extern const std::uint8_t GBK_WORD_PAIRS[128][32];

// Whether c lies in one of the runs.
bool in_ranges(std::span<const CharacterRange> ranges, char32_t c);
