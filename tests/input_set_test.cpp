// The set of what is piped in: decided by standard input alone, whatever the output is, and a
// UTF-8 byte-order mark at its very start skipped (on Windows it also makes the input UTF-8
// where nothing names its set); after UTF-16's mark the input is UTF-16 on both systems.
#include <gtest/gtest.h>

#include "harness.h"
#include "pty_session.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// 张三 entered as a new roster and saved to Kavrel.dat, then the end of input.
const std::string ENTRY = new_roster_input({TYPED_ZHANG});

// Text as Notepad saves it as "Unicode": UTF-16 with its mark, little-endian unless said.
std::string utf16_with_mark(const std::string& utf8_text, bool big_endian = false)
{
    return (big_endian ? "\xFE\xFF" : "\xFF\xFE") + *iconv_whole(big_endian ? "UTF-16BE" : "UTF-16LE", "UTF-8", utf8_text);
}

std::string with_crlf(const std::string& text)
{
    std::string crlf;
    for (char byte : text)
        crlf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    return crlf;
}

enum class Output { file, console };

struct InputSetCase {
    const char* label;
    std::string input;
    bool saved_on_linux;    // the C locale's console: UTF-8 both ways
    bool saved_on_windows;  // GBK off a console, unless the mark makes the input UTF-8
};

// Runs the input with no locale variable set, the output on a pipe or on a terminal (under
// Wine, a console), and tells whether 张三 was read right and saved.
bool saves_zhang(const std::string& input, Output output)
{
    TempDir dir;
    if (output == Output::file) {
        RunOptions no_locale;
        no_locale.locale = "";
        Result run = run_roster(dir, input, no_locale);
        EXPECT_EQ(run.status, 0);
    } else {
        dir.write("answers.txt", input);
        PtyOptions no_locale;
        no_locale.locale = "";
        no_locale.input_file = "answers.txt";
        PtySession session(dir, no_locale);
        EXPECT_TRUE(session.wait_for_exit(20000));
        EXPECT_EQ(session.status(), 0);
    }
    return dir.read("Kavrel.dat") == ZHANG_FILE;
}

TEST(InputSet, EachInputIsReadInItsOwnSetWhateverTheOutputIs)
{
    const InputSetCase cases[] = {
        {"GBK (Notepad's ANSI on a Chinese Windows)", gbk(ENTRY), false, true},
        {"UTF-8 without a mark", ENTRY, true, false},
        {"UTF-8 with a mark", std::string(BYTE_ORDER_MARK) + ENTRY, true, true},
        {"GBK behind a mark, which says UTF-8", std::string(BYTE_ORDER_MARK) + gbk(ENTRY), false, false},
        {"UTF-16 with its mark, CR LF (Notepad's Unicode)", utf16_with_mark(with_crlf(ENTRY)), true, true},
        {"UTF-16 big-endian with its mark", utf16_with_mark(ENTRY, true), true, true},
    };
    const bool windows = testing_windows_build();
    for (const InputSetCase& c : cases)
        for (Output output : {Output::file, Output::console})
            EXPECT_EQ(saves_zhang(c.input, output), windows ? c.saved_on_windows : c.saved_on_linux)
                << c.label << (output == Output::file ? ", output to a file" : ", output to a console");
}

// Standard error off a console while standard output is one: on Windows it is written in its own
// set, GBK where no locale variable names one, as a pipe or file always is there.
TEST(InputSet, StandardErrorOnAFileHasItsOwnSetWhileTheOutputIsAConsole)
{
    TempDir dir;
    PtyOptions no_locale;
    no_locale.locale = "";
    no_locale.error_file = "errors.txt";
    no_locale.arguments = {"--import-csv", "missing.csv"};  // Wine garbles other words under no locale
    PtySession session(dir, no_locale);
    ASSERT_TRUE(session.wait_for_exit(20000));
    EXPECT_EQ(session.status(), 1);
    const std::string message = screens::file_failure("无法读取CSV文件", "missing.csv", screens::NO_SUCH_FILE);
    EXPECT_EQ(hex(dir.read("errors.txt")), hex(testing_windows_build() ? gbk(message) : message));
}

TEST(InputSet, AByteOrderMarkIsSkippedOnlyAtTheVeryStart)
{
    TempDir dir;
    Result marked = run_roster(dir, std::string(BYTE_ORDER_MARK) + "0\n");
    EXPECT_EQ(marked.out, MAIN_MENU) << "the mark is no part of the first answer";
    EXPECT_EQ(marked.status, 0);

    Result only_mark = run_roster(dir, BYTE_ORDER_MARK);
    EXPECT_EQ(only_mark.out, MAIN_MENU) << "a mark alone is an empty input";

    // A mark after the first line is text like any other, a character GBK cannot store.
    Result later = run_roster(dir, "9\n" + std::string(BYTE_ORDER_MARK) + "0\n0\n");
    EXPECT_EQ(later.out, MAIN_MENU + MAIN_MENU + LINE_REFUSED);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// Answers in UTF-16 give what the same answers in UTF-8 give, also on a GBK console and over
// many reads (40 records); a surrogate without its pair makes its line one that is refused.
TEST(InputSet, UTF16AnswersAreReadAsTheSameAnswersInUTF8)
{
    std::vector<TypedRecord> forty;
    for (int i = 1; i <= 40; ++i) {
        std::string lines = typed_numbered(i);  // the fields' line and the scores' line
        std::size_t end = lines.find('\n');
        forty.push_back({lines.substr(0, end), lines.substr(end + 1, lines.size() - end - 2)});
    }
    const std::string many = new_roster_input(forty) + "2\n0\n";
    for (const std::string& locale : {std::string("C.UTF-8"), GBK_LOCALE}) {
        RunOptions options;
        options.locale = locale;
        TempDir as_utf8, as_utf16;
        Result expected = run_roster(as_utf8, locale == GBK_LOCALE ? gbk(many) : many, options);
        Result read = run_roster(as_utf16, utf16_with_mark(with_crlf(many)), options);
        EXPECT_EQ(hex(read.out), hex(expected.out)) << locale;
        EXPECT_EQ(read.status, 0) << locale;
        EXPECT_EQ(hex(as_utf16.read("Kavrel.dat")), hex(as_utf8.read("Kavrel.dat"))) << locale;
        EXPECT_EQ(as_utf8.read("Kavrel.dat").size(), 4u + 40 * 48) << locale;
    }
    TempDir dir;
    std::string lone_surrogate = utf16_with_mark("9\n");
    lone_surrogate += std::string("\x00\xD8", 2) + utf16_with_mark("0\n0\n").substr(2);
    Result refused = run_roster(dir, lone_surrogate);
    EXPECT_EQ(refused.out, MAIN_MENU + MAIN_MENU + LINE_REFUSED);
    EXPECT_EQ(refused.status, 0);
}

}  // namespace
