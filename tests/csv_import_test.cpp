// roster --import-csv: the forms of CSV it takes, the exact list of problems it refuses a
// file with (leaving the folder as it was), and the data file it never replaces unasked.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

const std::string HEADER = screens::CSV_HEADER;
const std::string HEADER_WITHOUT_AVERAGE = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言\r\n";
const std::string ZHANG_ROW = "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n";

TEST(CsvImport, TakesTheFormsOfCsvThatSpreadsheetsWrite)
{
    struct Case {
        const char* label;
        std::string csv;
    };
    const Case cases[] = {
        {"as exported", HEADER + ZHANG_ROW},
        {"with the byte order mark", "\xef\xbb\xbf" + HEADER + ZHANG_ROW},
        {"LF line ends", "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\n1001,张三,男,2003,5,85.5,90,78,88.5,85.5\n"},
        {"no line end after the last row", HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5"},
        {"every field in quotes", HEADER + "\"1001\",\"张三\",\"男\",\"2003\",\"5\",\"85.5\",\"90\",\"78\",\"88.5\",\"85.5\"\r\n"},
        {"no average column", HEADER_WITHOUT_AVERAGE + "1001,张三,男,2003,5,85.5,90,78,88.5\r\n"},
        {"numbers written otherwise", HEADER + "+1001,张三,男,02003,5,85.50,9e1,+78,.885e2,85.500\r\n"},
        {"empty lines", "\r\n" + HEADER + "\r\n" + ZHANG_ROW + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("t.csv", c.csv);
        Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
        EXPECT_EQ(run.out, screens::imported(1)) << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", c.csv}}, c.label);
    }
}

TEST(CsvImport, AQuotedFieldKeepsItsCommasAndQuotes)
{
    TempDir dir;
    dir.write("t.csv", HEADER + "1,\"A,B\",\"a\"\"b\",2000,1,60,70,80,90,75\r\n");
    EXPECT_EQ(run_with_arguments(dir, {"--import-csv", "t.csv"}).status, 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({make_record(1, "A,B", "a\"b", 2000, 1, {60, 70, 80, 90})})));
}

// Each bad row once: the problems listed in line order, status 1, and Kavrel.dat as it was,
// even with --replace.
TEST(CsvImport, ABadFileIsRefusedWithEveryProblemAndTouchesNothing)
{
    using namespace screens;
    const std::string good = "1,张三,男,2003,5,60,70,80,90,75\r\n";
    std::string forty_one = HEADER;
    for (int i = 0; i < 41; ++i)
        forty_one += good;
    struct Case {
        const char* label;
        std::string csv;
        std::vector<std::pair<int, std::string>> problems;
    };
    const Case cases[] = {
        {"an empty file", "", {{1, NO_HEADER}}},
        {"no header", ZHANG_ROW, {{1, NO_HEADER}}},
        {"a header with a name changed", "学号,名字,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r\n" + ZHANG_ROW,
         {{1, NO_HEADER}}},
        {"too few fields", HEADER + "1,张三,男,2003,5,60,70,80,90\r\n", {{2, field_count(9, 10)}}},
        {"too many fields", HEADER_WITHOUT_AVERAGE + good, {{2, field_count(10, 9)}}},
        {"a number that is no integer", HEADER + "1x,张三,男,2003,5,60,70,80,90,75\r\n", {{2, not_an_integer("学号")}}},
        {"a number beyond 32 bits", HEADER + "2147483648,张三,男,2003,5,60,70,80,90,75\r\n", {{2, not_an_integer("学号")}}},
        {"an empty birth year", HEADER + "1,张三,男,,5,60,70,80,90,75\r\n", {{2, not_an_integer("出生年")}}},
        {"a birth month with blanks", HEADER + "1,张三,男,2003, 5,60,70,80,90,75\r\n", {{2, not_an_integer("出生月")}}},
        {"a name of 10 bytes", HEADER + "1,张三李四王,男,2003,5,60,70,80,90,75\r\n", {{2, NAME_LIMIT}}},
        {"a gender of 6 bytes", HEADER + "1,张三,男女男,2003,5,60,70,80,90,75\r\n", {{2, GENDER_LIMIT}}},
        {"a control byte in the name", HEADER + "1,\"张\t三\",男,2003,5,60,70,80,90,75\r\n", {{2, control_byte("姓名")}}},
        {"a line end in the gender", HEADER + "1,张三,\"男\r\n\",2003,5,60,70,80,90,75\r\n", {{2, control_byte("性别")}}},
        {"invalid UTF-8", HEADER + "1,张\xff,男,2003,5,60,70,80,90,75\r\n", {{2, invalid_utf8("姓名")}}},
        {"a character GBK cannot hold", HEADER + "1,张三,\xf0\x9f\x98\x80,2003,5,60,70,80,90,75\r\n",
         {{2, not_in_gbk("性别")}}},
        {"a score that is no number", HEADER + "1,张三,男,2003,5,sixty,70,80,90,75\r\n", {{2, not_a_score("计算机导论")}}},
        {"a score that is not finite", HEADER + "1,张三,男,2003,5,60,inf,80,nan,75\r\n",
         {{2, not_a_score("高等数学")}, {2, not_a_score("C语言")}}},
        {"a score beyond float range", HEADER + "1,张三,男,2003,5,60,70,1e39,90,75\r\n", {{2, score_beyond_range("英语")}}},
        {"an average that is no number", HEADER + "1,张三,男,2003,5,60,70,80,90,x\r\n", {{2, not_a_score("平均")}}},
        {"an average that the scores do not give", HEADER + "1,张三,男,2003,5,60,70,80,90,75.5\r\n",
         {{2, average_differs("75")}}},
        {"41 rows", forty_one, {{42, TOO_MANY_ROWS}}},
        {"a quote left open", HEADER + good + "1,\"张三,男,2003,5,60,70,80,90,75\r\n" + good, {{3, OPEN_QUOTE}}},
        {"a quote inside a field", HEADER + "1,张\"三,男,2003,5,60,70,80,90,75\r\n" + good, {{2, STRAY_QUOTE}}},
        {"text after a closing quote", HEADER + "1,\"张\"三,男,2003,5,60,70,80,90,75\r\n", {{2, STRAY_QUOTE}}},
        {"several problems, each on its line",
         HEADER + good + "x,张三李四王,男,2003,5,60,70,80,90,75\r\n" + "1,张三,男,2003,5,60,70,80,90\r\n" +
             "1,\"张\n三\",男,2003,5,60,70,80,90,75\r\n" + "1,张三,男,2003,5,60,70,80,90,70\r\n",
         {{3, not_an_integer("学号")}, {3, NAME_LIMIT}, {4, field_count(9, 10)}, {5, control_byte("姓名")},
          {7, average_differs("75")}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("t.csv", c.csv);
        std::string err;
        for (const auto& [line, reason] : c.problems)
            err += csv_problem("t.csv", line, reason);
        Result run = run_with_arguments(dir, {"--import-csv", "t.csv", "--replace"});
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", c.csv}}, c.label);
    }
}

TEST(CsvImport, AnExistingDataFileIsReplacedOnlyWithReplace)
{
    const std::string csv = HEADER + "1002,李四,女,2004,11,60,70,80,90,75\r\n";
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    dir.write("t.csv", csv);
    Result refused = run_with_arguments(dir, {"--import-csv", "t.csv"});
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, screens::WOULD_REPLACE);
    EXPECT_EQ(refused.status, 1);
    expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", csv}}, "without --replace");

    Result done = run_with_arguments(dir, {"--import-csv", "--replace", "t.csv"});
    EXPECT_EQ(done.out, screens::imported(1));
    EXPECT_EQ(done.status, 0);
    expect_folder(dir, {{"Kavrel.dat", data_file({li()})}, {"t.csv", csv}}, "with --replace");
}

// The save is the menus' atomic save: on failure the data file keeps its bytes and nothing is
// left beside it; the message, which names the file and the cause, goes to standard error.
TEST(CsvImport, AFailedSaveIsToldAndLeavesTheDataFileAsItWas)
{
    const std::string csv = HEADER + ZHANG_ROW;
    {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({li()}));
        dir.write("t.csv", csv);
        RunOptions options;
        options.arguments = {"--import-csv", "t.csv", "--replace"};
        options.file_size_limit = 4;
        Result run = run_roster(dir, "", options);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, screens::file_failure("无法保存", "Kavrel.dat",
                                                 screens::past_size_limit(testing_windows_build())));
        EXPECT_EQ(run.status, 1);
        expect_folder(dir, {{"Kavrel.dat", data_file({li()})}, {"t.csv", csv}}, "a full disk");
    }
    TempDir dir;
    std::filesystem::create_directory(dir.file("Kavrel.dat"));
    dir.write("t.csv", csv);
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv", "--replace"});
    EXPECT_EQ(run.err, screens::file_failure("无法保存", "Kavrel.dat", screens::A_FOLDER));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(dir.names("Kavrel.dat").empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "t.csv"}));
}

TEST(CsvImport, ACsvFileThatCannotBeReadIsRefused)
{
    TempDir dir;
    Result run = run_with_arguments(dir, {"--import-csv", "没有.csv"});
    EXPECT_EQ(run.err, screens::file_failure("无法读取CSV文件", "没有.csv", screens::NO_SUCH_FILE));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// The CSV is UTF-8 whatever the console; only the messages follow the console's set.
TEST(CsvImport, OnAGbkConsoleTheCsvStaysUtf8AndOnlyTheMessagesAreGbk)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    RunOptions options;
    options.locale = GBK_LOCALE;
    options.arguments = {"--export-csv"};
    const std::string csv = run_roster(dir, "", options).out;
    EXPECT_EQ(csv, HEADER + ZHANG_ROW);

    dir.write("t.csv", csv);
    options.arguments = {"--import-csv", "t.csv", "--replace"};
    Result run = run_roster(dir, "", options);
    EXPECT_EQ(hex(run.out), hex(gbk(screens::imported(1))));
    expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", csv}}, "imported on a GBK console");

    dir.write("t.csv", HEADER + "1,张三李四王,男,2003,5,60,70,80,90,75\r\n");
    run = run_roster(dir, "", options);
    EXPECT_EQ(hex(run.err), hex(gbk(screens::csv_problem("t.csv", 2, screens::NAME_LIMIT))));
    EXPECT_EQ(run.status, 1);
}

}  // namespace
