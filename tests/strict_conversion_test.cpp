// The strict conversions between GBK and UTF-8, which typed lines on a UTF-8 console and text
// that leaves or enters the program as UTF-8 go through, must accept exactly what iconv
// accepts and give what it gives: for every short byte sequence and for mixed text.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "console/charset.h"
#include "harness.h"

using harness::hex;
using harness::iconv_whole;

namespace {

std::optional<std::string> utf8_to_gbk(const std::string& utf8)
{
    std::string gbk;
    if (!convert_utf8_to_gbk(utf8, gbk))
        return std::nullopt;
    return gbk;
}

std::optional<std::string> gbk_to_utf8(const std::string& gbk)
{
    std::string utf8;
    if (!convert_gbk_to_utf8(gbk, utf8))
        return std::nullopt;
    return utf8;
}

void expect_utf8_as_iconv(const std::string& utf8)
{
    ASSERT_EQ(utf8_to_gbk(utf8), iconv_whole("GBK", "UTF-8", utf8)) << hex(utf8);
}

TEST(StrictConversion, EveryUtf8SequenceOfUpToThreeBytesAsIconv)
{
    for (int first = 0; first < 256; ++first) {
        std::string one(1, static_cast<char>(first));
        expect_utf8_as_iconv(one);
        for (int second = 0; second < 256; ++second) {
            std::string two = one + static_cast<char>(second);
            expect_utf8_as_iconv(two);
            if (first < 0xE0 || first > 0xEF)
                continue;  // three-byte forms: every lead byte, every byte after it
            for (int third = 0; third < 256; ++third)
                expect_utf8_as_iconv(two + static_cast<char>(third));
        }
    }
}

TEST(StrictConversion, FourByteUtf8SequencesAtEveryBoundaryAsIconv)
{
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0,
                                   0xA1, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int first = 0xF0; first <= 0xF8; ++first)
        for (unsigned char second : edges)
            for (unsigned char third : edges)
                for (unsigned char fourth : edges) {
                    const char bytes[] = {static_cast<char>(first), static_cast<char>(second),
                                          static_cast<char>(third), static_cast<char>(fourth)};
                    expect_utf8_as_iconv(std::string(bytes, 4));
                    expect_utf8_as_iconv(std::string(bytes, 3));  // cut short
                }
}

// Texts of up to 24 pieces: whole characters of either set, ASCII runs and random bytes.
template <typename Check>
void for_mixed_texts(const std::vector<std::string>& fragments, Check check)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, 2 * fragments.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            std::size_t choice = pick(random);
            text += choice < fragments.size() ? fragments[choice] : std::string(1, static_cast<char>(byte(random)));
        }
        check(text);
    }
}

TEST(StrictConversion, MixedTextAsIconv)
{
    for_mixed_texts({"学生", "成绩 85.3\n", "abcdefghij", "€", "\xf3\xa0\x80\x81", "😀"},
                    [](const std::string& utf8) { expect_utf8_as_iconv(utf8); });
    for_mixed_texts({harness::gbk("学生"), "abcdefghij", harness::gbk("成绩 85.3\n"), "\x80", "\xff"},
                    [](const std::string& gbk) { ASSERT_EQ(gbk_to_utf8(gbk), iconv_whole("UTF-8", "GBK", gbk)) << hex(gbk); });
}

}  // namespace
