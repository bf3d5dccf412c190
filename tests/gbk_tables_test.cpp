// The GBK <-> Unicode tables generated at build time must give exactly what iconv gives: for
// every GBK byte and every pair of bytes, and for every Unicode scalar value (iconv leaves the
// tag characters U+E0000 to U+E007F out of its GBK, and so must the tables).
#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <optional>
#include <string>

#include "console/gbk_tables.h"
#include "harness.h"

namespace {

// The whole text converted by iconv from a fresh state; nothing when iconv refuses any of it.
std::optional<std::string> by_iconv(iconv_t cd, const std::string& in)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char out[16];
    char* dst = out;
    std::size_t dst_left = sizeof out;
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0)
        return std::nullopt;
    return std::string(out, dst - out);
}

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
        const GbkCharacter* character = gbk_character_at(gbk, at, taken);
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
    return std::string(bytes, length);
}

TEST(GbkTables, EveryByteAndEveryPairOfBytesConvertsAsIconvConvertsIt)
{
    iconv_t to_utf8 = iconv_open("UTF-8", "GBK");
    ASSERT_NE(to_utf8, reinterpret_cast<iconv_t>(-1));
    for (int first = 0; first < 256; ++first) {
        std::string lone(1, static_cast<char>(first));
        ASSERT_EQ(gbk_by_tables(lone), by_iconv(to_utf8, lone)) << harness::hex(lone);
        for (int second = 0; second < 256; ++second) {
            std::string pair = lone + static_cast<char>(second);
            ASSERT_EQ(gbk_by_tables(pair), by_iconv(to_utf8, pair)) << harness::hex(pair);
        }
    }
    iconv_close(to_utf8);
}

TEST(GbkTables, EveryUnicodeScalarValueConvertsAsIconvConvertsIt)
{
    iconv_t to_gbk = iconv_open("GBK", "UTF-32LE");
    ASSERT_NE(to_gbk, reinterpret_cast<iconv_t>(-1));
    for (char32_t scalar = 0; scalar < UNICODE_END; ++scalar) {
        if (scalar == 0xD800)
            scalar = 0xE000;  // surrogates are no scalar values
        std::string utf32(reinterpret_cast<const char*>(&scalar), sizeof scalar);
        ASSERT_EQ(scalar_by_tables(scalar), by_iconv(to_gbk, utf32)) << "U+" << std::hex << static_cast<std::uint32_t>(scalar);
    }
    iconv_close(to_gbk);
}

}  // namespace
