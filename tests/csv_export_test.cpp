// roster --export-csv: the data file as CSV on standard output, byte for byte; the refusals
// of a file that cannot be read; and the round trip through --import-csv.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "harness.h"
#include "pty_session.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

const std::string ZHANG_CSV = screens::CSV_HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n";

// Forty records: six that try the number format and the quoting, then numbered ones.
std::vector<StudentRecord> forty_records()
{
    std::vector<StudentRecord> records = {
        zhang(),
        make_record(-7, "赵钱孙李A", "女", -2147483647 - 1, 2147483647, {0.1f, -0.0f, 1e-45f, 3.4028235e38f}),
        make_record(0, "A,B", "a\"b", 0, 0, {99.9f, 88.8f, 77.7f, 66.6f}),
        make_record(4, "", "", 1, 1, {1e10f, 0.5f, 100, 123.25f}),
        make_record(5, "甲 乙", "男", 2001, 12, {0, 0, 0, 0}),
        make_record(6, "李四", "女", 2004, 11, {60, 70, 80, 90}),
    };
    for (int i = 7; i <= 40; ++i)
        records.push_back(numbered(i));
    return records;
}

std::string forty_records_csv()
{
    std::string csv = screens::CSV_HEADER +
                      "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n"
                      "-7,赵钱孙李A,女,-2147483648,2147483647,0.1,-0,1e-45,3.4028235e+38,8.5070587e+37\r\n"
                      "0,\"A,B\",\"a\"\"b\",0,0,99.9,88.8,77.7,66.6,83.25\r\n"
                      "4,,,1,1,1e+10,0.5,100,123.25,2.5e+09\r\n"
                      "5,甲 乙,男,2001,12,0,0,0,0,0\r\n"
                      "6,李四,女,2004,11,60,70,80,90,75\r\n";
    for (int i = 7; i <= 40; ++i)
        csv += std::to_string(1000 + i) + ",学生,女,2000," + std::to_string(1 + i % 12) + ",60,70,80,90,75\r\n";
    return csv;
}

Result export_folder(const TempDir& dir, std::vector<std::string> arguments = {"--export-csv"})
{
    return run_with_arguments(dir, std::move(arguments));
}

TEST(CsvExport, WritesTheHeaderAndOneRowPerRecord)
{
    struct Case {
        const char* label;
        std::string file;
        std::string csv;
    };
    const Case cases[] = {
        {"the worked example, 张三 alone", ZHANG_FILE, ZHANG_CSV},
        {"forty records", data_file(forty_records()), forty_records_csv()},
        {"an empty roster", data_file({}), screens::CSV_HEADER},
        {"a file of 0 bytes: the empty roster of the start", "", screens::CSV_HEADER},
        {"bytes after the records are not part of the roster", ZHANG_FILE + "junk", ZHANG_CSV},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", c.file);
        Result run = export_folder(dir);
        EXPECT_EQ(run.out, c.csv) << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        expect_folder(dir, {{"Kavrel.dat", c.file}}, c.label);
    }
}

TEST(CsvExport, ValuesThatAreNotFiniteAreWrittenAsTheListingShowsThem)
{
    const float inf = std::numeric_limits<float>::infinity();
    TempDir dir;
    dir.write("Kavrel.dat", data_file({with_average(make_record(1, "A", "B", 1, 1, {inf, -inf, std::nanf(""), 1}),
                                                    -std::nanf(""))}));
    EXPECT_EQ(export_folder(dir).out, screens::CSV_HEADER + "1,A,B,1,1,inf,-inf,nan,1,-nan\r\n");
}

TEST(CsvExport, TheByteOrderMarkComesFirstWhenAsked)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    EXPECT_EQ(export_folder(dir, {"--export-csv", "--bom"}).out, "\xef\xbb\xbf" + ZHANG_CSV);
    EXPECT_EQ(export_folder(dir, {"--export-csv", "Kavrel.dat", "--bom"}).out, "\xef\xbb\xbf" + ZHANG_CSV);
}

TEST(CsvExport, AnotherFileIsExportedByItsName)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li()}));
    dir.write("班级.dat", ZHANG_FILE);
    EXPECT_EQ(export_folder(dir, {"--export-csv", "班级.dat"}).out, ZHANG_CSV);
}

// A file that cannot be loaded is refused on standard error: naming the file and the cause,
// or with the refusal a load gives a damaged file.
TEST(CsvExport, AFileThatCannotBeLoadedIsRefusedWithNothingOnStandardOutput)
{
    struct Case {
        const char* label;
        Files files;
        std::string err;
        std::string file_argument = "";
    };
    StudentRecord not_gbk_name = make_record(1, "A", "B", 1, 1, {1, 2, 3, 4});
    not_gbk_name.name[0] = '\xff';
    const Case cases[] = {
        {"no data file", {}, screens::file_failure("无法读取数据文件", "Kavrel.dat", screens::NO_SUCH_FILE)},
        {"a count of 41", {{"Kavrel.dat", data_file(41, {})}}, "数据文件Kavrel.dat已损坏：记录数41不在0到40之间\n"},
        {"a file of 2 bytes", {{"Kavrel.dat", std::string("\x01\x00", 2)}},
         "数据文件Kavrel.dat已损坏：只有2个字节，不足以存放记录数\n"},
        {"a record cut short", {{"Kavrel.dat", ZHANG_FILE.substr(0, 40)}},
         "数据文件Kavrel.dat已损坏：记录数为1，记录却不完整\n"},
        {"a name that is no GBK text", {{"Kavrel.dat", data_file({not_gbk_name})}}, screens::NOT_GBK_TEXT},
        {"another file, named in the refusal", {{"班级.dat", data_file(-1, {})}},
         "数据文件班级.dat已损坏：记录数-1不在0到40之间\n", "班级.dat"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const auto& [name, bytes] : c.files)
            dir.write(name, bytes);
        std::vector<std::string> arguments = {"--export-csv"};
        if (!c.file_argument.empty())
            arguments.push_back(c.file_argument);
        Result run = export_folder(dir, arguments);
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        expect_folder(dir, c.files, c.label);
    }
}

// A text that a spreadsheet would evaluate or convert gets one leading text mark, and so does
// one that begins with the mark; others are written as they stand.
TEST(CsvExport, TextsASpreadsheetWouldMisreadCarryTheTextMark)
{
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"=1+1", "'=1+1"}, {"+1", "'+1"}, {"-x", "'-x"}, {"@a", "'@a"}, {"\tx", "'\tx"}, {"\rx", "\"'\rx\""},
        {"0012", "'0012"}, {"1e5", "'1e5"}, {"1/2", "'1/2"}, {"May 5", "'May 5"}, {"1,5", "\"'1,5\""},
        {"张三2", "'张三2"}, {"１２", "'１２"}, {"true", "'true"}, {" FALSE ", "' FALSE "}, {"'", "''"},
        {"'a", "''a"}, {"张三", "张三"}, {"Jan", "Jan"}, {"a=b", "a=b"}, {"x\n", "\"x\n\""}, {"", ""},
        // What a spreadsheet that trims blanks evaluates, and the error values it reads as errors.
        {" =NOW()", "' =NOW()"}, {"  +x", "'  +x"}, {" @a", "' @a"}, {"\n-a", "\"'\n-a\""}, {"a =b", "a =b"},
        {"#NULL!", "'#NULL!"}, {"#DIV/0!", "'#DIV/0!"}, {"#VALUE!", "'#VALUE!"}, {"#REF!", "'#REF!"},
        {"#NAME?", "'#NAME?"}, {"#NUM!", "'#NUM!"}, {"#N/A", "'#N/A"}, {"#n/a", "'#n/a"}, {" #REF! ", "' #REF! "},
        {"#N/A1", "'#N/A1"}, {"#NAME", "#NAME"}, {"#", "#"},
    };
    TempDir gender_dir;
    gender_dir.write("Kavrel.dat", data_file({make_record(1, "王", "+", 2000, 1, {60, 70, 80, 90})}));
    EXPECT_EQ(export_folder(gender_dir).out, screens::CSV_HEADER + "1,王,'+,2000,1,60,70,80,90,75\r\n") << "the gender too";
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({make_record(1, c.text, "女", 2000, 1, {60, 70, 80, 90})}));
        EXPECT_EQ(export_folder(dir).out, screens::CSV_HEADER + "1," + c.field + ",女,2000,1,60,70,80,90,75\r\n")
            << c.text;
    }
}

// On a terminal the texts' control bytes show as '?' and cannot act on it; a pipe gets them
// all (the round trip below).
TEST(CsvExport, OnATerminalControlBytesShowAsQuestionMarks)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({make_record(1, "\x1b]0;x\x07", "\x7f", 2000, 1, {60, 70, 80, 90})}));
    PtyOptions options;
    options.arguments = {"--export-csv"};
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    // The terminal itself makes CR LF of each LF.
    EXPECT_EQ(session.output(), "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r\r\n"
                                "1,'?]0;x?,?,2000,1,60,70,80,90,75\r\r\n");

    // --output naming the terminal shows it as standard output does.
    for (const char* terminal : {"/dev/tty", "/dev/stdout"}) {
        PtyOptions to_terminal;
        to_terminal.arguments = {"--export-csv", "--output", terminal};
        PtySession shown(dir, to_terminal);
        ASSERT_TRUE(shown.wait_for_exit()) << terminal;
        EXPECT_EQ(shown.status(), 0) << terminal;
        EXPECT_EQ(shown.output(), session.output()) << terminal;
    }

    // --output writes a file, whatever standard output is: every byte as it is stored.
    PtyOptions to_file;
    to_file.arguments = {"--export-csv", "--output", "out.csv"};
    PtySession written(dir, to_file);
    ASSERT_TRUE(written.wait_for_exit());
    EXPECT_EQ(written.status(), 0);
    EXPECT_EQ(dir.read("out.csv"), screens::CSV_HEADER + "1,'\x1b]0;x\x07,\x7f,2000,1,60,70,80,90,75\r\n");
}

// Export, then import in a folder of its own: the same data file, byte for byte, also for
// texts with the text mark, with any byte a stored text may hold, and with scores and averages
// that are not finite (a NaN of either sign).
TEST(CsvExport, ImportingTheExportGivesBackTheDataFile)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<StudentRecord> not_finite = {
        make_record(1, "A", "B", 1, 1, {nan, 1, 2, 3}),
        make_record(2, "A", "B", 1, 1, {-nan, 1, 2, 3}),
        make_record(3, "A", "B", 1, 1, {inf, -inf, 1, 2}),
        make_record(4, "A", "B", 1, 1, {inf, 1, 2, 3}),
        make_record(5, "A", "B", 1, 1, {1, 2, 3, -inf}),
    };
    std::vector<StudentRecord> marked = {
        make_record(1, "'张三", "'", 1, 1, {1, 2, 3, 4}),
        make_record(2, "''=1+1", "''", 1, 1, {1, 2, 3, 4}),
        make_record(3, "=HYPER", "-0", 1, 1, {1, 2, 3, 4}),
        make_record(4, "\x01\x1f\x7f\t\"", "\r\n\r", 1, 1, {1, 2, 3, 4}),
        make_record(5, "\r", "\n", 1, 1, {1, 2, 3, 4}),
        make_record(6, "a\rb\r\nc", " 1 ", 1, 1, {1, 2, 3, 4}),
    };
    for (const std::string& file :
         {ZHANG_FILE, data_file(forty_records()), data_file({}), data_file(marked), data_file(not_finite)}) {
        TempDir from;
        from.write("Kavrel.dat", file);
        std::string csv = export_folder(from).out;
        TempDir to;
        to.write("roster.csv", csv);
        RunOptions options;
        options.arguments = {"--import-csv", "roster.csv"};
        Result run = run_roster(to, "", options);
        EXPECT_EQ(run.err, "") << csv;
        EXPECT_EQ(run.status, 0) << csv;
        EXPECT_EQ(run.out, screens::imported(static_cast<int>((file.size() - 4) / 48))) << csv;
        expect_folder(to, {{"Kavrel.dat", file}, {"roster.csv", csv}}, "round trip");
    }
}

}  // namespace
