// The conversion of GBK output for a UTF-8 console, which keeps the characters it has met in
// tables, must show exactly what iconv shows, byte for byte, for every byte and every pair
// of bytes, and for mixed text: a byte that begins no GBK character shows as '?'. The fixed
// texts' UTF-8 forms, made at build time, are what that conversion makes of their GBK forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <random>
#include <string>

#include "console/charset.h"
#include "console/output.h"
#include "harness.h"

namespace {

// Converts the whole text with iconv, a '?' for each byte it refuses, as the console did
// before the tables.
std::string iconv_reference(const std::string& gbk)
{
    static iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string out;
    char* src = const_cast<char*>(gbk.data());
    std::size_t src_left = gbk.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (src_left > 0) {
        char chunk[256];
        char* dst = chunk;
        std::size_t dst_left = sizeof chunk;
        std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        out.push_back('?');
        ++src;
        --src_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::string shown(const std::string& gbk)
{
    std::string out;
    append_for_console(ConsoleSet::utf8, gbk, out);
    return out;
}

TEST(OutputConversion, EveryByteAndEveryPairShowAsIconvShowsThem)
{
    for (int first = 0; first < 256; ++first) {
        std::string lone(1, static_cast<char>(first));
        ASSERT_EQ(shown(lone), iconv_reference(lone)) << harness::hex(lone);
        for (int second = 0; second < 256; ++second) {
            std::string pair = lone + static_cast<char>(second);
            ASSERT_EQ(shown(pair), iconv_reference(pair)) << harness::hex(pair);
        }
    }
}

TEST(OutputConversion, MixedTextShowsAsIconvShowsIt)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string fragments[] = {harness::gbk("学生"), "ab", harness::gbk("成绩 85.3\n"), "\x80", "\xff"};
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(fragments)) - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            int choice = pick(random);
            if (choice < static_cast<int>(std::size(fragments)))
                text += fragments[choice];
            else
                text += static_cast<char>(byte(random));
        }
        ASSERT_EQ(shown(text), iconv_reference(text)) << harness::hex(text);
    }
}

// Every fixed text of the program's sources, as the build writes it.
struct PlacedFixedText {
    const char* place;
    FixedText text;
};
constexpr PlacedFixedText EVERY_FIXED_TEXT[] = {
#include "fixed_texts.inc"
};

TEST(OutputConversion, EachFixedTextsBuiltFormIsItsConversion)
{
    for (const PlacedFixedText& fixed : EVERY_FIXED_TEXT) {
        const std::string gbk(fixed.text.gbk);
        EXPECT_EQ(fixed.text.utf8, shown(gbk)) << fixed.place;
        EXPECT_EQ(fixed.text.utf8, iconv_reference(gbk)) << fixed.place;
        std::string on_gbk_console;
        append_for_console(ConsoleSet::gbk, gbk, on_gbk_console);
        EXPECT_EQ(fixed.text.gbk, on_gbk_console) << fixed.place;
    }
}

// The main menu is one of them, in the GBK bytes and the UTF-8 bytes of its source's text.
TEST(OutputConversion, TheMainMenuIsAmongTheFixedTexts)
{
    const std::string item = "*  1---添加学生的信息-------------- *\n";
    auto holds = [&](const PlacedFixedText& fixed) {
        return fixed.text.utf8.find(item) != std::string_view::npos &&
               fixed.text.gbk.find(harness::gbk(item)) != std::string_view::npos;
    };
    EXPECT_TRUE(std::any_of(std::begin(EVERY_FIXED_TEXT), std::end(EVERY_FIXED_TEXT), holds));
}

}  // namespace
