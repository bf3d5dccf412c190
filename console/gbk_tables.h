// The tables between GBK and Unicode, generated at build time from the C library's iconv
// (tools/gbk_tables), and the look-ups over them: one character at a time, each giving what
// iconv gives for it, so no converter is opened while the program runs.
#pragma once

#include <cstddef>
#include <cstdint>

// A GBK character as UTF-8, in the first length bytes; length 0 where no character is. Four
// bytes in all, so that one move copies a character.
struct GbkCharacter {
    unsigned char utf8[3];
    std::uint8_t length;
};

// GBK bytes below 0x80 are ASCII; the tables start at 0x80. A byte that is a character on its
// own begins no pair: its row of pairs is empty.
extern const GbkCharacter GBK_LONE_BYTES[128];  // bytes 0x80 to 0xFF on their own
extern const GbkCharacter GBK_PAIRS[128][256];  // a lead byte 0x80 to 0xFF and the byte after it

// Unicode scalar values to GBK, 256 to a page; pages with the same entries are stored once.
// An entry is a two-byte GBK code (lead byte high), GBK_SINGLE_BYTE_ENTRY with one byte, or
// one of the two markers: a character GBK cannot store, or one the conversion leaves out
// (iconv drops the tag characters U+E0000 to U+E007F without a word).
inline constexpr std::uint16_t GBK_NONE_ENTRY = 0;
inline constexpr std::uint16_t GBK_DROPPED_ENTRY = 1;
inline constexpr std::uint16_t GBK_SINGLE_BYTE_ENTRY = 0x100;
inline constexpr char32_t UNICODE_END = 0x110000;
inline constexpr std::size_t UNICODE_PAGE_COUNT = UNICODE_END / 256;
extern const std::uint16_t UNICODE_PAGE_INDEX[UNICODE_PAGE_COUNT];
extern const std::uint16_t UNICODE_PAGES[][256];

// GB18030, which a file saved as Chinese text may be in, adds four-byte sequences to GBK: a
// byte 0x81 to 0xFE, a digit, a byte 0x81 to 0xFE, a digit. Those from 81 30 81 30 on, by their
// place in that order, stand for the characters of the first plane that GBK lacks; these are
// the ranges of places that stand for consecutive code points. From 90 30 81 30 on, the
// places stand for U+10000 on.
struct Gb18030Range {
    std::uint16_t place;
    std::uint16_t code_point;
    std::uint16_t length;
};
inline constexpr unsigned GB18030_BMP_FOUR_BYTE_COUNT = 39420;
extern const Gb18030Range GB18030_FOUR_BYTE_RANGES[];
extern const std::size_t GB18030_FOUR_BYTE_RANGE_COUNT;
// The pairs of GB18030 that are no GBK characters (the euro sign, the user-defined areas),
// in the order of their bytes, lead byte high.
struct Gb18030Pair {
    std::uint16_t bytes;
    char32_t code_point;
};
extern const Gb18030Pair GB18030_EXTRA_PAIRS[];
extern const std::size_t GB18030_EXTRA_PAIR_COUNT;

// The character that starts at *at, a byte of 0x80 or more, before end, and in taken its
// GBK byte count; null when no character starts there.
inline const GbkCharacter* gbk_character_at(const char* at, const char* end, std::size_t& taken)
{
    auto lead = static_cast<unsigned char>(*at);
    // Most characters are pairs, so their table is asked first.
    if (end - at >= 2) {
        const GbkCharacter& pair = GBK_PAIRS[lead - 0x80][static_cast<unsigned char>(at[1])];
        if (pair.length != 0) {
            taken = 2;
            return &pair;
        }
    }
    taken = 1;
    const GbkCharacter& lone = GBK_LONE_BYTES[lead - 0x80];
    return lone.length != 0 ? &lone : nullptr;
}

// Puts the GBK bytes of one Unicode scalar value into out and gives their count: 0 for a
// character the conversion leaves out, -1 for one that GBK cannot store.
inline int gbk_bytes_of(char32_t scalar, char (&out)[2])
{
    std::uint16_t entry = UNICODE_PAGES[UNICODE_PAGE_INDEX[scalar >> 8]][scalar & 0xFF];
    if (entry == GBK_NONE_ENTRY)
        return -1;
    if (entry == GBK_DROPPED_ENTRY)
        return 0;
    if (entry >> 8 == GBK_SINGLE_BYTE_ENTRY >> 8) {
        out[0] = static_cast<char>(entry & 0xFF);
        return 1;
    }
    out[0] = static_cast<char>(entry >> 8);
    out[1] = static_cast<char>(entry & 0xFF);
    return 2;
}
