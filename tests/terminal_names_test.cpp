// Names that would retitle the window or start an escape sequence, given on the command line
// or stored in the data file, as a terminal receives them: every message that names a file
// shows their control bytes, and the bytes that are no character of the console's set, as
// '?'; off a terminal the same message carries the name as it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "pty_session.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

// What the program wrote, as it would have come through a pipe: the terminal's own output
// processing turned each line end into CR LF.
std::string as_piped(std::string text)
{
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// A name with ESC and BEL (a window title), a Chinese character, the byte 0x9B (the 8-bit
// start of an escape sequence) and, in UTF-8, U+009B, the same control as a character; on a
// GBK console a first byte of a pair without its second.
struct ConsoleCase {
    const char* label;
    std::string locale;
    std::string name;  // as typed, in the console's set
    std::string (*encode)(std::string_view utf8);
};

std::string as_utf8(std::string_view text)
{
    return std::string(text);
}

std::vector<ConsoleCase> consoles()
{
    return {
        {"UTF-8", "C.UTF-8", "\x1b]0;PWN\x07班\x9b" "31m\xc2\x9b.dat", as_utf8},
        {"GBK", GBK_LOCALE, gbk("\x1b]0;PWN\x07班") + "\x9b" "31m\x81.dat", gbk},
    };
}
// Both names as the terminal shows them (UTF-8 here, the console's set on the terminal).
const std::string SHOWN = "?]0;PWN?班?31m?.dat";
// Both names as a message that holds them as GBK text names them off a terminal: what GBK
// cannot hold is '?' there too, the control bytes pass.
const std::string AS_GBK = "\x1b]0;PWN\x07班?31m?.dat";

// The command lines whose messages name the file: N is the name.
struct MessageCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string (*message)(const std::string& name);  // in UTF-8, the name in it as given
    int status;
    std::string file_content = "";  // N is a file holding this; none when empty
    bool name_as_gbk = false;       // the message names the file as GBK text
};

std::string not_gbk_record(const std::string& name)
{
    return "数据文件" + name + "中第1条记录的姓名或性别不是GBK文字，无法写成CSV\n";
}

// A record whose name and gender hold the given bytes as they are (make_record takes UTF-8).
StudentRecord with_stored_bytes(std::string_view name, std::string_view gender)
{
    StudentRecord record = make_record(1001, "", "", 2003, 5, {85.5f, 90, 78, 88.5f});
    name.copy(record.name, name.size());
    gender.copy(record.gender, gender.size());
    return record;
}

std::vector<MessageCase> messages()
{
    return {
    {"a stray operand", {"N"}, [](const std::string& n) { return screens::extra_argument(n) + screens::HELP_HINT; }, 2},
    {"an unknown option", {"--N"},
     [](const std::string& n) { return screens::unknown_option("--" + n) + screens::HELP_HINT; }, 2},
    {"no data file to export", {"--export-csv", "N"},
     [](const std::string& n) { return screens::file_failure("无法读取数据文件", n, screens::NO_SUCH_FILE); }, 1},
    {"no CSV to import", {"--import-csv", "N", "--replace"},
     [](const std::string& n) { return screens::file_failure("无法读取CSV文件", n, screens::NO_SUCH_FILE); }, 1},
    {"a CSV problem on its line", {"--import-csv", "N", "--replace"},
     [](const std::string& n) { return screens::csv_problem(n, 1, screens::NO_HEADER); }, 1, "x\n"},
    {"an export into a folder that is not there", {"--export-csv", "--output", "N/x.csv"},
     [](const std::string& n) { return screens::file_failure("无法写入", n + "/x.csv", screens::NO_SUCH_FILE); }, 1},
    {"a page into a folder that is not there", {"--report", "--html", "N/p.html"},
     [](const std::string& n) { return screens::file_failure("无法写入", n + "/p.html", screens::NO_SUCH_FILE); }, 1},
    {"a damaged data file", {"--export-csv", "N"},
     [](const std::string& n) { return "数据文件" + n + "已损坏：只有2个字节，不足以存放记录数\n"; }, 1, "\x01\x02", true},
    {"a record that is no GBK text", {"--export-csv", "N"}, not_gbk_record, 1,
     data_file({with_stored_bytes("\xff", "")}), true},
    };
}

std::string with_name(const std::string& word, const std::string& name)
{
    std::string replaced = word;
    if (std::size_t at = replaced.find('N'); at != std::string::npos)
        replaced.replace(at, 1, name);
    return replaced;
}

// Runs the case on a pseudo-terminal, standard error on it too or in a file; gives what the
// program wrote to standard error.
std::string message_of(const ConsoleCase& console, const MessageCase& c, bool error_on_terminal, int& status)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    if (!c.file_content.empty())
        dir.write(console.name, c.file_content);
    PtyOptions options;
    options.locale = console.locale;
    for (const std::string& word : c.arguments)
        options.arguments.push_back(with_name(word, console.name));
    if (!error_on_terminal)
        options.error_file = "err";
    PtySession session(dir, options);
    EXPECT_TRUE(session.wait_for_exit()) << console.label << ", " << c.label;
    status = session.status();
    return error_on_terminal ? session.output() : dir.read("err");
}

// The message off a terminal: the name as it was given, or as GBK text holds it.
std::string piped_message(const ConsoleCase& console, const MessageCase& c)
{
    if (c.name_as_gbk)
        return console.encode(c.message(AS_GBK));
    std::string message = console.encode(c.message("@@"));
    return message.replace(message.find("@@"), 2, console.name);
}

TEST(TerminalNames, EveryMessageThatNamesAFileShowsNoControlByteOnATerminal)
{
    for (const ConsoleCase& console : consoles()) {
        for (const MessageCase& c : messages()) {
            std::string label = std::string(console.label) + ", " + c.label;
            int status = 0;
            std::string shown = message_of(console, c, true, status);
            EXPECT_EQ(hex(as_piped(shown)), hex(console.encode(c.message(SHOWN)))) << label;
            EXPECT_EQ(status, c.status) << label;
            std::string piped = message_of(console, c, false, status);
            EXPECT_EQ(hex(piped), hex(piped_message(console, c))) << label << ", standard error in a file";
        }
    }
}

// A stored name "A\x9b" "31m" would send 0x9B to a GBK terminal, and with "31m" after it turn
// the text red; a gender of one first byte alone would take the blank after it as its pair.
TEST(TerminalNames, StoredBytesThatAreNoGbkCharacterShowAsQuestionMarksOnAGbkTerminal)
{
    const StudentRecord red = with_stored_bytes("A\x9b" "31m", "\x81");
    TempDir dir;
    dir.write("Kavrel.dat", data_file({red, li()}));
    dir.write("answers", "2\n5\n3\n0\n");  // the listing, the query of averages passed, leave
    PtyOptions options;
    options.locale = GBK_LOCALE;
    options.input_file = "answers";
    {
        PtySession session(dir, options);
        ASSERT_TRUE(session.wait_for_exit());
        EXPECT_EQ(session.status(), 0);
        const std::string shown = as_piped(session.output());
        EXPECT_EQ(shown.find('\x9b'), std::string::npos) << hex(shown);
        std::string listed = gbk(screens::row(1, "1001  A?31m  ?    2003-5 85.5 90.0 78.0 88.5 85.5 \n"));
        std::size_t in_listing = shown.find(listed);
        ASSERT_NE(in_listing, std::string::npos) << "the listing: " << hex(shown);
        EXPECT_NE(shown.find(listed, in_listing + 1), std::string::npos) << "the query: " << hex(shown);
    }
    options.input_file = "";
    options.arguments = {"--report"};
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(session.output().find('\x9b'), std::string::npos) << hex(session.output());
    EXPECT_NE(session.output().find("A?31m"), std::string::npos) << "the report: " << hex(session.output());
}

}  // namespace
