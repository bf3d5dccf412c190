// The GBK <-> Unicode tables generated at build time must give exactly what iconv gives: for
// every GBK byte and every pair of bytes, and for every Unicode scalar value (iconv leaves the
// tag characters U+E0000 to U+E007F out of its GBK, and so must the tables).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console/gbk_tables.h"
#include "harness.h"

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
