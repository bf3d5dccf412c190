// The GBK <-> Unicode tables generated at build time must give exactly what iconv gives: for
// every GBK byte and every pair of bytes, and for every Unicode scalar value (iconv leaves the
// tag characters U+E0000 to U+E007F out of its GBK, and so must the tables).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/gbk_tables.h"
#include "harness.h"

using harness::hex;
using harness::iconv_whole;

namespace {

// GBK text converted to UTF-8 through the tables; nothing when a byte begins no character.
std::optional<std::string> gbk_by_tables(const std::string& gbk)
{
    std::string utf8;
    for (std::size_t at = 0, taken = 1; at < gbk.size(); at += taken) {
        taken = 1;
        if (static_cast<unsigned char>(gbk[at]) < 0x80) {
            utf8 += gbk[at];
            continue;
        }
        const GbkCharacter* character = gbk_character_at(gbk.data() + at, gbk.data() + gbk.size(), taken);
        if (character == nullptr)
            return std::nullopt;
        utf8.append(reinterpret_cast<const char*>(character->utf8), character->length);
    }
    return utf8;
}

std::optional<std::string> scalar_by_tables(char32_t scalar)
{
    char bytes[2];
    int length = gbk_bytes_of(scalar, bytes);
    if (length < 0)
        return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(length));
}

TEST(GbkTables, EveryByteAndEveryPairOfBytesConvertsAsIconvConvertsIt)
{
    for (int first = 0; first < 256; ++first) {
        std::string lone(1, static_cast<char>(first));
        ASSERT_EQ(gbk_by_tables(lone), iconv_whole("UTF-8", "GBK", lone)) << harness::hex(lone);
        for (int second = 0; second < 256; ++second) {
            std::string pair = lone + static_cast<char>(second);
            ASSERT_EQ(gbk_by_tables(pair), iconv_whole("UTF-8", "GBK", pair)) << harness::hex(pair);
        }
    }
}

TEST(GbkTables, EveryUnicodeScalarValueConvertsAsIconvConvertsIt)
{
    for (char32_t scalar = 0; scalar < UNICODE_END; ++scalar) {
        if (scalar == 0xD800)
            scalar = 0xE000;  // surrogates are no scalar values
        std::string utf32(reinterpret_cast<const char*>(&scalar), sizeof scalar);
        ASSERT_EQ(scalar_by_tables(scalar), iconv_whole("GBK", "UTF-32LE", utf32))
            << "U+" << std::hex << static_cast<std::uint32_t>(scalar);
    }
}

}  // namespace

// GB18030, which a file saved as Chinese text may be in, read as iconv reads it: its pairs that
// GBK lacks (a pair GBK has keeps GBK's meaning), every four-byte sequence of the first plane,
// and the supplementary planes' first, last and some between; a sequence past U+10FFFF or of
// no digit where one belongs is no character.
TEST(GbkTables, Gb18030ReadsAsIconvReadsIt)
{
    auto sequence = [](unsigned first, unsigned place) {
        return std::string{static_cast<char>(first + place / 12600), static_cast<char>(0x30 + place / 1260 % 10),
                           static_cast<char>(0x81 + place / 10 % 126), static_cast<char>(0x30 + place % 10)};
    };
    std::vector<std::string> sequences;
    for (unsigned place = 0; place < GB18030_BMP_FOUR_BYTE_COUNT; ++place)
        sequences.push_back(sequence(0x81, place));
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            if (std::string pair{static_cast<char>(lead), static_cast<char>(trail)}; !iconv_whole("UTF-8", "GBK", pair))
                sequences.push_back(pair);
    for (unsigned place : {0u, 1u, 12345u, 0xFFFFFu, 0x10000u * 15 + 1})
        sequences.push_back(sequence(0x90, place));
    sequences.push_back(sequence(0x90, 0x100000));  // U+110000
    sequences.push_back("\x81\x30\x81\x3a");
    sequences.push_back("\x81\x30\xff\x30");
    for (const std::string& bytes : sequences) {
        std::string utf8;
        std::optional<std::string> expected = iconv_whole("UTF-8", "GB18030", "a" + bytes + "\xd5\xc5");
        bool converted = convert_gb18030_to_utf8("a" + bytes + "\xd5\xc5", utf8);
        ASSERT_EQ(converted, expected.has_value()) << hex(bytes);
        if (converted) {
            ASSERT_EQ(utf8, *expected) << hex(bytes);
        }
    }
}
