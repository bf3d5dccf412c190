// roster --import-csv: the forms of CSV it takes, the exact list of problems it refuses a
// file with (leaving the folder as it was), and the data file it never replaces unasked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <thread>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

// Ten columns, 平均 the last, and a line end of its own, so a row can be appended to it directly.
// The case with 257 columns cuts the two bytes of that CRLF off before it adds names.
const std::string HEADER = screens::CSV_HEADER;
// The nine columns an import must have. 平均 may be left out, and then a row has nine fields where
// it otherwise has ten.
const std::string HEADER_WITHOUT_AVERAGE = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言\r\n";
// The row that gives ZHANG_FILE when imported. Its last field agrees with its scores, (85.5 + 90 +
// 78 + 88.5) / 4 = 85.5, so that no note about recomputed averages appears unless a case changes a
// field.
const std::string ZHANG_ROW = "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n";

// 1048576 bytes. A file of this size is still read and judged by its rows; one byte more is
// refused for its size alone.
constexpr std::size_t CSV_FILE_CAP = 1 << 20;
#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under -fsanitize=address. The value is a constant rather than a
// macro, so the memory limits below can use it in plain arithmetic.
constexpr bool SANITIZED_BUILD = true;
#elif defined(__has_feature)
// Clang answers through __has_feature, which other compilers may lack. Hence the defined() test on
// a branch of its own before the name is used with an argument.
constexpr bool SANITIZED_BUILD = __has_feature(address_sanitizer);
#else
constexpr bool SANITIZED_BUILD = false;
#endif
// What AddressSanitizer adds to a run's peak: about 10 MiB of its own before the program runs,
// and the pages of its stack for use-after-return checks, which the calls of every row walk
// through until they have touched all of it (not memory the program holds).
constexpr long SANITIZER_MEMORY_KIB = 16 * 1024;
const std::string NEITHER_UTF8_NOR_GBK = "这一行既不是UTF-8也不是GBK文字：请把文件另存为UTF-8的CSV";

// The encoding named is that of the second mark, not of the file: a UTF-8 mark followed by FF FE
// gives UTF-16LE here.
std::string second_mark(const std::string& encoding)
{
    return "文件开头有两个字节顺序标记，第二个（" + encoding + "的标记）要去掉";
}

// The same text in UTF-16, without its byte order mark.
std::string utf16(const char* encoding, const std::string& text)
{
    // iconv_whole takes the target encoding first and the source second. The result is
    // dereferenced at once, so the text must convert as a whole. Name the byte order in the
    // encoding (UTF-16LE, UTF-16BE), since iconv may put a mark of its own in front for plain
    // UTF-16.
    return *iconv_whole(encoding, "UTF-8", text);
}

// Unlike GBK, GB18030 has a form for every Unicode character, so texts with ü or an emoji can be
// passed here.
std::string gb18030(const std::string& text)
{
    return *iconv_whole("GB18030", "UTF-8", text);
}

// Changes every comma, those inside quotes too, so it suits only texts whose commas are all
// separators. It works on its own copy; the caller's text stays as it is.
std::string with_tabs(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '\t');
    return text;
}

// The forms of CSV that spreadsheets write, each with the data file it gives and what the
// import says.
TEST(CsvImport, TakesTheFormsOfCsvThatSpreadsheetsWrite)
{
    // The defaults are the plain outcome, Zhang's record and one row imported without a note, so a
    // case spells out only what differs from it.
    struct Case {
        const char* label;
        std::string csv;
        std::string file = ZHANG_FILE;
        std::string out = screens::imported(1);
    };
    // The header and row written out with LF alone. The UTF-16BE case uses the same text, which
    // joins commas and LF with that encoding.
    const std::string zhang_lf = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\n1001,张三,男,2003,5,85.5,90,78,88.5,85.5\n";
    // Zhang's record with another name and gender, for the cases that are about how texts are
    // read. Number, birth date and scores have to match the row in the CSV.
    auto one = [](std::string_view name, std::string_view gender) {
        return data_file({make_record(1001, name, gender, 2003, 5, {85.5f, 90, 78, 88.5f})});
    };
    // Some cases sit right at a limit or hide a second check. 张三李四A is 4 × 2 + 1 = 9 GBK bytes and
    // +男女 is 5, the longest accepted; the leading mark is not counted. 9e1 is 90, .885e2 is 88.5
    // and 85.500 equals the computed average, so no note follows. Empty lines are noted only when
    // they come before the header. The row of one quoted empty field and three commas has fewer
    // fields than the header, yet counts as empty and not as a bad row.
    const Case cases[] = {
        {"as exported", HEADER + ZHANG_ROW},
        {"UTF-8 with the byte order mark", "\xef\xbb\xbf" + HEADER + ZHANG_ROW},
        {"LF line ends", zhang_lf},
        {"CR line ends", "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r"},
        {"no line end after the last row", HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5"},
        {"every field in quotes", HEADER + "\"1001\",\"张三\",\"男\",\"2003\",\"5\",\"85.5\",\"90\",\"78\",\"88.5\",\"85.5\"\r\n"},
        {"no average column", HEADER_WITHOUT_AVERAGE + "1001,张三,男,2003,5,85.5,90,78,88.5\r\n"},
        {"numbers written otherwise", HEADER + "+1001,张三,男,02003,5,85.50,9e1,+78,.885e2,85.500\r\n"},
        {"empty lines, the one before the header skipped", "\r\n" + HEADER + "\r\n" + ZHANG_ROW + "\r\n\r\n", ZHANG_FILE,
         screens::imported_noting(1, {screens::skipped_lines(1)})},
        {"GBK, as a spreadsheet on a Chinese Windows saves CSV", gbk(HEADER + ZHANG_ROW), ZHANG_FILE,
         screens::imported(1, "GBK")},
        {"GB18030, its four-byte characters in a column not read",
         gb18030("学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均,备注\r\n"
                 "1001,张三,男,2003,5,85.5,90,78,88.5,85.5,Müller€😀\r\n"),
         ZHANG_FILE, screens::imported_noting(1, {screens::read_as("GB18030"), screens::columns_not_read("“备注”")})},
        {"UTF-16LE with tabs, a spreadsheet's Unicode text", "\xff\xfe" + utf16("UTF-16LE", with_tabs(HEADER + ZHANG_ROW)),
         ZHANG_FILE, screens::imported(1, "UTF-16LE")},
        {"tabs after an empty line", "\r\n" + with_tabs(HEADER + ZHANG_ROW), ZHANG_FILE,
         screens::imported_noting(1, {screens::skipped_lines(1)})},
        {"UTF-16BE with commas", "\xfe\xff" + utf16("UTF-16BE", zhang_lf), ZHANG_FILE, screens::imported(1, "UTF-16BE")},
        {"a sep= line naming the semicolon", "sep=;\r\n" + std::string("学号;姓名;性别;出生年;出生月;计算机导论;高等数学;英语;C语言;平均\r\n") +
                                                  "1001;张三;男;2003;5;85.5;90;78;88.5;85.5\r\n"},
        {"a sep= line naming another separator", "sep=|\n学号|姓名|性别|出生年|出生月|计算机导论|高等数学|英语|C语言|平均\n1001|张三|男|2003|5|85.5|90|78|88.5|85.5\n"},
        {"semicolons without a sep= line", "学号;姓名;性别;出生年;出生月;计算机导论;高等数学;英语;C语言;平均\n1001;张三;男;2003;5;85.5;90;78;88.5;85.5\n"},
        {"empty columns after the last, and rows of empty fields",
         "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均,,\r\n,,,,,,,,,,,\r\n1001,张三,男,2003,5,85.5,90,78,88.5,85.5,,\r\n\"\",,,\r\n"},
        {"empty columns after a table without averages",
         "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,,\r\n1001,张三,男,2003,5,85.5,90,78,88.5,,\r\n"},
        {"the text mark taken off once", HEADER + "1001,'张三,'男,2003,5,85.5,90,78,88.5,85.5\r\n"},
        {"a text that begins with the mark, marked", HEADER + "1001,''张三,男,2003,5,85.5,90,78,88.5,85.5\r\n",
         one("'张三", "男")},
        {"unmarked formula-like and number-like texts as they stand", HEADER + "1001,=1+1,0012,2003,5,85.5,90,78,88.5,85.5\r\n",
         one("=1+1", "0012")},
        {"the byte limits count after the mark", HEADER + "1001,'张三李四A,'+男女,2003,5,85.5,90,78,88.5,85.5\r\n",
         one("张三李四A", "+男女")},
        {"the values the export writes for scores that are not finite, in any case",
         // One NaN a row, so that the average is that NaN whatever order the sum's operands take.
         HEADER + "1,A,B,1,1,nan,Inf,60,70,nan\r\n2,C,D,1,1,-NaN,-inf,60,70,-nan\r\n",
         data_file({make_record(1, "A", "B", 1, 1,
                                {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 60, 70}),
                    make_record(2, "C", "D", 1, 1,
                                {-std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 60,
                                 70})}),
         screens::imported(2)},
        {"control bytes and line ends in texts", HEADER + "1001,\"张\t三\x1b\",\"男\r\n\",2003,5,85.5,90,78,88.5,85.5\r\n",
         one("张\t三\x1b", "男\r\n")},
    };
    // Each case has a folder of its own, without a data file, so no --replace is needed and no
    // case can see what an earlier one saved.
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("t.csv", c.csv);
        Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        // t.csv is listed with its original bytes as well: an import must leave its source
        // unchanged, besides writing the right data file.
        expect_folder(dir, {{"Kavrel.dat", c.file}, {"t.csv", c.csv}}, c.label);
    }
}

// The header as a teacher's sheet has it: found by its names in any order, after a title, with
// columns of the sheet's own; each case with the import's outcome and what it says.
TEST(CsvImport, FindsTheColumnsByTheirNames)
{
    using namespace screens;
    // A case fills either out or problem. For a refusal out stays empty, and that empty text is
    // itself the expectation for standard output.
    struct Case {
        const char* label;
        std::string csv;
        std::string out;          // on success
        std::string problem = {};  // otherwise: the one problem, on line 1 unless told
        int line = 1;
    };
    // Zhang's row with its nine fields moved along with their names. Reading it by position would
    // put the name where the number belongs, so ZHANG_FILE can only come out if the header
    // decides.
    const std::string reordered = "姓名,学号,C语言,英语,高等数学,计算机导论,出生月,出生年,性别\r\n"
                                  "张三,1001,88.5,78,90,85.5,5,2003,男\r\n";
    std::string many_names;
    // With the ten columns of HEADER this makes 257, one more than the 256 that are read.
    for (int i = 0; i < 247; ++i)
        many_names += ",备注" + std::to_string(i);
    const std::string ten_titles = "一班成绩\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    // How many names a line holds decides whether it counts as a header. A line with just 学号 and
    // 姓名 is skipped as a title, while one with seven of the nine needed names is taken as a header
    // and refused for the two it lacks. A nameless column between named ones is reported by its
    // position, 第3列; nameless ones at the end are not reported. In the case with everything at
    // once, 80 stands against a computed 85.5, hence one recomputed average.
    const Case cases[] = {
        {"another column order, without 平均", reordered, imported(1)},
        {"another column order, 平均 first", "平均,姓名,学号,性别,出生年,出生月,计算机导论,高等数学,英语,C语言\r\n"
                                             "85.5,张三,1001,男,2003,5,85.5,90,78,88.5\r\n", imported(1)},
        {"a column of the sheet's own", "学号,姓名,备注,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r\n"
                                        "1001,张三,转学,男,2003,5,85.5,90,78,88.5,85.5\r\n",
         imported_noting(1, {columns_not_read("“备注”")})},
        {"columns without a name: the ones after the last are none", "学号,姓名,,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,,\r\n"
                                                                    "1001,张三,x,男,2003,5,85.5,90,78,88.5,,\r\n",
         imported_noting(1, {columns_not_read("第3列")})},
        {"a title row and a blank line", "2026年秋 一班成绩表\r\n\r\n" + HEADER + ZHANG_ROW,
         imported_noting(1, {skipped_lines(2)})},
        {"the header on line 11", ten_titles + HEADER + ZHANG_ROW, imported_noting(1, {skipped_lines(10)})},
        {"a title with commas, a header with semicolons", "一班,2026年,成绩\n学号;姓名;性别;出生年;出生月;计算机导论;高等数学;英语;C语言\n"
                                                         "1001;张三;男;2003;5;85.5;90;78;88.5\n",
         imported_noting(1, {skipped_lines(1)})},
        {"a title that holds two of the names", "学号,姓名\r\n" + HEADER + ZHANG_ROW, imported_noting(1, {skipped_lines(1)})},
        {"everything at once, in the line's order",
         gbk("一班\r\n学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均,备注,排名\r\n"
             "1001,张三,男,2003,5,85.5,90,78,88.5,80,好,1\r\n"),
         imported_noting(1, {read_as("GBK"), skipped_lines(1), columns_not_read("“备注”、“排名”"), averages_recomputed(1)})},
        {"the header on line 12", "\r\n" + ten_titles + HEADER + ZHANG_ROW, "", NO_HEADER, 2},
        {"a column missing", "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,C语言,平均\r\n1001,张三,男,2003,5,85.5,90,88.5,85.5\r\n",
         "", "表头中没有英语一列"},
        {"two columns missing", "学号,性别,出生年,出生月,计算机导论,高等数学,C语言\r\n", "", "表头中没有姓名、英语这些列"},
        {"a column renamed", "学号,名字,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r\n" + ZHANG_ROW, "",
         "表头中没有姓名一列；不认识的列：“名字”"},
        {"a name twice", "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,英语\r\n", "", "表头中有两列都叫“英语”"},
        {"a header of more columns than are read", HEADER.substr(0, HEADER.size() - 2) + many_names + "\r\n", "",
         "表头有257列，最多只能有256列"},
        {"a title, then a header that lacks a column", "成绩\r\n学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语\r\n", "",
         "表头中没有C语言一列", 2},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("t.csv", c.csv);
        Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
        // Drawn from the case itself, this one flag picks the expected error text, the exit status
        // and what the folder must hold.
        bool refused = !c.problem.empty();
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.err, refused ? csv_problem("t.csv", c.line, c.problem) : "") << c.label;
        EXPECT_EQ(run.status, refused ? 1 : 0) << c.label;
        // A refused import must not create a data file, so the CSV is the only name left. An
        // accepted one has to give the same bytes for every case, however the columns were
        // arranged.
        if (refused)
            EXPECT_EQ(dir.names(), std::vector<std::string>{"t.csv"}) << c.label;
        else
            EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << c.label;
    }
}

// The 平均 column is the sheet's, stale after an edit or rounded by its format: the average is
// always the one the scores give, and the import counts the rows whose 平均 was another.
TEST(CsvImport, TheAverageIsComputedAndTheRowsThatDifferedAreCounted)
{
    // Three of the five rows differ from 85.5: 85.6, #DIV/0! and nan. A 平均 that is no number is
    // counted, not refused, unlike a score that is no number. All five share the number 1001, so
    // repeated numbers have to be accepted too.
    const std::string rows = "1001,张三,男,2003,5,85.5,90,78,88.5,85.50\r\n"  // the same value written otherwise
                             "1001,张三,男,2003,5,85.5,90,78,88.5,85.6\r\n"   // rounded
                             "1001,张三,男,2003,5,85.5,90,78,88.5,\r\n"       // empty: nothing to differ
                             "1001,张三,男,2003,5,85.5,90,78,88.5,#DIV/0!\r\n"
                             "1001,张三,男,2003,5,85.5,90,78,88.5,nan\r\n";
    TempDir dir;
    dir.write("t.csv", HEADER + rows);
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
    EXPECT_EQ(run.out, screens::imported_noting(5, {screens::averages_recomputed(3)}));
    EXPECT_EQ(run.err, "");
    // Five equal records: nothing from the 平均 column may reach the data file, whatever stood in
    // it.
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({zhang(), zhang(), zhang(), zhang(), zhang()})));
}

// Inside quotes a comma belongs to the text and a doubled quote stands for one, so the name is A,B
// and the gender is a"b. If the comma split the field, the row would have eleven fields and be
// refused.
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
    // A row without a problem of its own: the average of 60, 70, 80 and 90 is 75. In the cases it
    // also shows that reading goes on properly after a bad row.
    const std::string good = "1,张三,男,2003,5,60,70,80,90,75\r\n";
    std::string forty_one = HEADER;
    for (int i = 0; i < 41; ++i)
        forty_one += good;
    // The problems are pairs of line and reason in the order they must be printed; a line with two
    // bad fields appears twice, in column order.
    struct Case {
        const char* label;
        std::string csv;
        std::vector<std::pair<int, std::string>> problems;
    };
    const Case cases[] = {
        {"an empty file", "", {{1, NO_HEADER}}},
        {"no header", ZHANG_ROW, {{1, NO_HEADER}}},
        {"too few fields", HEADER + "1,张三,男,2003,5,60,70,80,90\r\n", {{2, field_count(9, 10)}}},
        {"too many fields", HEADER_WITHOUT_AVERAGE + good, {{2, field_count(10, 9)}}},
        {"a number that is no integer", HEADER + "1x,张三,男,2003,5,60,70,80,90,75\r\n", {{2, not_an_integer("学号")}}},
        {"a number beyond 32 bits", HEADER + "2147483648,张三,男,2003,5,60,70,80,90,75\r\n", {{2, not_an_integer("学号")}}},
        {"an empty birth year", HEADER + "1,张三,男,,5,60,70,80,90,75\r\n", {{2, not_an_integer("出生年")}}},
        {"a birth month with blanks", HEADER + "1,张三,男,2003, 5,60,70,80,90,75\r\n", {{2, not_an_integer("出生月")}}},
        {"a name of 10 bytes", HEADER + "1,张三李四王,男,2003,5,60,70,80,90,75\r\n", {{2, NAME_LIMIT}}},
        {"a gender of 6 bytes", HEADER + "1,张三,男女男,2003,5,60,70,80,90,75\r\n", {{2, GENDER_LIMIT}}},
        {"a zero byte in the name", HEADER + "1,张" + std::string(1, '\0') + "三,男,2003,5,60,70,80,90,75\r\n", {{2, zero_byte("姓名")}}},
        {"a name of 10 bytes after the mark", HEADER + "1,'张三李四王,男,2003,5,60,70,80,90,75\r\n", {{2, NAME_LIMIT}}},
        {"invalid UTF-8, and no GBK either", HEADER + "1,张\xff,男,2003,5,60,70,80,90,75\r\n", {{2, NEITHER_UTF8_NOR_GBK}}},
        {"a character GBK cannot hold", HEADER + "1,张三,男\xf0\x9f\x98\x80,2003,5,60,70,80,90,75\r\n",
         {{2, not_in_gbk("性别", "\xf0\x9f\x98\x80", "U+1F600")}}},
        {"a character that would act on the text around it, shown by its code point alone",
         HEADER + "1,张\u202e三,男,2003,5,60,70,80,90,75\r\n", {{2, not_in_gbk("姓名", "?", "U+202E")}}},
        {"a score that is no number", HEADER + "1,张三,男,2003,5,sixty,70,80,90,75\r\n", {{2, not_a_score("计算机导论")}}},
        {"words for not finite that the export never writes", HEADER + "1,张三,男,2003,5,60,+inf,80,infinity,75\r\n",
         {{2, not_a_score("高等数学")}, {2, not_a_score("C语言")}}},
        {"a score beyond float range", HEADER + "1,张三,男,2003,5,60,70,1e39,90,75\r\n", {{2, score_beyond_range("英语")}}},
        {"41 rows", forty_one, {{42, TOO_MANY_ROWS}}},
        {"a quote left open", HEADER + good + "1,\"张三,男,2003,5,60,70,80,90,75\r\n" + good, {{3, OPEN_QUOTE}}},
        {"a quote inside a field", HEADER + "1,张\"三,男,2003,5,60,70,80,90,75\r\n" + good, {{2, STRAY_QUOTE}}},
        {"text after a closing quote", HEADER + "1,\"张\"三,男,2003,5,60,70,80,90,75\r\n", {{2, STRAY_QUOTE}}},
        {"a stray quote before a quoted line end: one problem, the next row read as it stands",
         HEADER + "1,张\"三,\"男\r\n女\",2003,5,60,70,80,90,75\r\n" + good + "x" + good,
         {{2, STRAY_QUOTE}, {5, not_an_integer("学号")}}},
        {"a double byte order mark", "\xef\xbb\xbf\xef\xbb\xbf" + HEADER + good, {{1, second_mark("UTF-8")}}},
        {"a UTF-16 mark after the UTF-8 one", "\xef\xbb\xbf\xff\xfe" + HEADER + good, {{1, second_mark("UTF-16LE")}}},
        {"a second mark inside UTF-16", "\xff\xfe" + utf16("UTF-16LE", "\xef\xbb\xbf" + HEADER + good),
         {{1, second_mark("UTF-16LE")}}},
        {"GB18030 with a character GBK lacks in a name", gb18030(HEADER + "1,张ä,男,2003,5,60,70,80,90,75\r\n"),
         {{2, not_in_gbk("姓名", "ä", "U+00E4")}}},
        {"GBK with a byte that is no GBK", gbk(HEADER + good) + "1,\xff\xff,男,2003,5,60,70,80,90,75\r\n",
         {{3, NEITHER_UTF8_NOR_GBK}}},
        {"the UTF-8 mark before bytes that are not UTF-8", "\xef\xbb\xbf" + HEADER + gbk(good),
         {{2, "文件开头的字节顺序标记说它是UTF-8文字，这一行却不是有效的UTF-8"}}},
        {"the UTF-16 mark before a surrogate without its pair",
         "\xff\xfe" + utf16("UTF-16LE", HEADER + good) + std::string("\x00\xd8", 2),
         {{3, "文件开头的字节顺序标记说它是UTF-16LE文字，这一行却不是有效的UTF-16LE"}}},
        {"UTF-16 without its mark", utf16("UTF-16LE", HEADER + good),
         {{1, "第一行有零字节，文件像是没有字节顺序标记的UTF-16：请存成带标记的UTF-16或UTF-8"}}},
        {"a sep= line without a separator", "sep=\r\n" + HEADER + good, {{1, "第一行的sep=后面应当是一个分隔符，例如sep=,"}}},
        {"another separator without a sep= line", "学号|姓名|性别|出生年|出生月|计算机导论|高等数学|英语|C语言|平均\n",
         {{1, "表头的字段之间是“|”：这样的分隔符要在表头之前的一行写明：sep=|"}}},
        {"GBK that holds no header", gbk("学号,名字,性别\r\n" + good),
         {{1, "文件不是UTF-8，按GBK读出的第一行也不是表头：文件也许是别的编码，请另存为UTF-8的CSV"}}},
        {"several problems, each on its line",
         HEADER + good + "x,张三李四王,男,2003,5,60,70,80,90,75\r\n" + "1,张三,男,2003,5,60,70,80,90\r\n" +
             "1,\"张\n三\",男,2003,5,60,70,80,90,75\r\n" + "1,张三,男,2003,5,60,70,80,x,70\r\n",
         {{3, not_an_integer("学号")}, {3, NAME_LIMIT}, {4, field_count(9, 10)}, {7, not_a_score("C语言")}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // With a data file present and --replace given, a refusal can only come from the CSV. The
        // old bytes must still be there afterwards.
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("t.csv", c.csv);
        std::string err;
        // The whole text is compared at once, so a missing problem, an extra one or a changed
        // order fails the case.
        for (const auto& [line, reason] : c.problems)
            err += csv_problem("t.csv", line, reason);
        Result run = run_with_arguments(dir, {"--import-csv", "t.csv", "--replace"});
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", c.csv}}, c.label);
    }
}

// At most 20 problems are listed, then how many more; memory stays bounded whatever the file,
// and the size cap counts the bytes as they come, from a pipe too.
TEST(CsvImport, ProblemsAndMemoryAreBounded)
{
    // Under Wine the process also holds Wine's own libraries: about 17 MiB before the program runs.
    const long peak_memory_limit_kib =
        16 * 1024 + (testing_windows_build() ? 32 * 1024 : 0) + (SANITIZED_BUILD ? SANITIZER_MEMORY_KIB : 0);
    // Each row is the two bytes of x and LF: one field where ten are due. That packs as many bad
    // rows as possible into a file that still passes the size check, since the loop stops before
    // it would go over the cap.
    std::string bad_rows = HEADER;
    while (bad_rows.size() + 2 <= CSV_FILE_CAP)
        bad_rows += "x\n";
    auto listed = [&](const std::string& file) {
        std::string err;
        for (int line = 2; line < 22; ++line)
            err += screens::csv_problem(file, line, screens::field_count(1, 10));
        // Every row has a problem, and the 41st a second one: one row too many.
        std::size_t problems = (bad_rows.size() - HEADER.size()) / 2 + 1;
        // For example, 100 bad rows make 101 problems with the one for too many rows; 20 are
        // listed and 81 are told as a number.
        return err + file + ": 另有" + std::to_string(problems - 20) + "个问题没有列出\n";
    };
    struct Case {
        const char* label;
        std::string file_argument;  // "-" reads the input from standard input
        std::string bytes;
        std::string err;
    };
    // The two files over the cap hold nothing but line ends, so there is no bad row to report, and
    // the size is the single reason expected.
    const Case cases[] = {
        {"1 MiB of bad rows", "t.csv", bad_rows, listed("t.csv")},
        {"the same on standard input", "-", bad_rows, listed("-")},
        {"one byte more than 1 MiB", "t.csv", std::string(CSV_FILE_CAP + 1, '\n'), "t.csv: 文件超过1 MiB，不是一个班的CSV表\n"},
        {"100 MB on standard input", "-", std::string(100'000'000, '\n'), "-: 文件超过1 MiB，不是一个班的CSV表\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        // Only a named file is written to the folder. For "-" the same bytes go to the program's
        // standard input instead.
        bool from_file = c.file_argument != "-";
        if (from_file)
            dir.write("t.csv", c.bytes);
        RunOptions options;
        options.arguments = {"--import-csv", c.file_argument, "--replace"};
        options.measure_memory = true;
        Result run = run_roster(dir, from_file ? "" : c.bytes, options);
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        // The peak is checked for the runs fed through standard input. It must be above zero
        // first, since a run that was not measured would otherwise pass any upper limit.
        if (!from_file) {
            EXPECT_GT(run.peak_memory_kib, 0) << c.label << ": the run was never seen";
            EXPECT_LT(run.peak_memory_kib, peak_memory_limit_kib) << c.label;
        }
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << c.label;
    }
}

// A file at the size cap, of the shapes that would make the most of its bytes: a row of a
// million fields, of quoted empty ones, a field of a million bytes, a header of a million
// columns, GBK that becomes half again as many bytes of UTF-8. The whole run's peak stays a few
// MiB (the program alone takes about 3).
TEST(CsvImport, AFileAtTheCapTakesAFewMiBWhateverItsShape)
{
    // The peaks of this test are taken with GNU time, so without it there is nothing to check, and
    // the test is skipped rather than failed.
    if (!std::filesystem::exists("/usr/bin/time"))
        GTEST_SKIP() << "GNU time (Debian's time) is not installed";
    // Wine's own libraries take about 17 MiB before the program runs.
    const long peak_memory_limit_kib =
        8 * 1024 + (testing_windows_build() ? 32 * 1024 : 0) + (SANITIZED_BUILD ? SANITIZER_MEMORY_KIB : 0);
    // Repeats piece between start and end for as long as the whole stays within the cap, so the
    // result is less than one piece short of it. The piece must not be empty, or the loop would
    // not end.
    auto filled = [](std::string start, std::string_view piece, std::string end = {}) {
        while (start.size() + piece.size() + end.size() <= CSV_FILE_CAP)
            start += piece;
        return start + end;
    };
    struct Case {
        const char* label;
        std::string csv;
    };
    // The GBK case is filled first and converted afterwards: 张三 with its comma takes 7 bytes in
    // UTF-8 and 5 in GBK, so that file is about 5/7 of the cap, and its text grows back to the cap
    // when it is decoded.
    const Case cases[] = {
        {"commas after the header", filled(HEADER, ",")},
        {"quoted empty fields after the header", filled(HEADER, "\"\",")},
        {"fields of one byte after the header", filled(HEADER, "x,")},
        {"a header of a million columns", filled("学号,姓名,性别", ",")},
        {"a name of a million bytes", filled(HEADER + "1,\"", "x", "\",男,2003,5,60,70,80,90,75\r\n")},
        {"a name of doubled quotes", filled(HEADER + "1,\"", "\"\"", "\",男,2003,5,60,70,80,90,75\r\n")},
        {"GBK names in every field", gbk(filled(HEADER, "张三,"))},
        {"empty rows", filled(HEADER, ",\n")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The peak is written to a folder of its own, so the measuring leaves no file in the
        // folder the program works in.
        TempDir measure;
        dir.write("t.csv", c.csv);
        RunOptions options;
        options.arguments = {"--import-csv", "t.csv"};
        options.peak_memory_file = measure.file("peak");
        Result run = run_roster(dir, "", options);
        // Whether a shape is accepted or refused does not matter here; what is said about bad rows
        // is checked by the tests above. This one asks only for a proper exit status and a bounded
        // peak.
        EXPECT_NE(run.status, -1) << c.label;
        EXPECT_GT(run.exit_peak_memory_kib, 0) << c.label << ": no peak reported";
        EXPECT_LT(run.exit_peak_memory_kib, peak_memory_limit_kib) << c.label;
    }
}

// The CSV file "-" is standard input, and a FIFO is read as its writer writes it: neither is a
// regular file, and neither needs to be.
TEST(CsvImport, StandardInputIsTheFileDash)
{
    // The input is GBK on purpose: the encoding has to be told from bytes that arrive once and
    // cannot be read again from the start.
    TempDir dir;
    RunOptions options;
    options.arguments = {"--import-csv", "-"};
    Result run = run_roster(dir, gbk(HEADER + ZHANG_ROW), options);
    EXPECT_EQ(run.out, screens::imported(1, "GBK"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // The data file is the only one expected, so "-" must not turn up as a file name either.
    expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}}, "from standard input");
}

// The header and the row come 100 ms apart, so the first read may bring less than the file. The
// import has to go on until the writer closes its end; stopping at the first short read would lose
// the row.
TEST(CsvImport, AFifoIsReadAsItsWriterWritesIt)
{
    TempDir dir;
    // An assertion, not an expectation: without the FIFO the writer would create an ordinary file
    // of that name, and the test would no longer be about a FIFO.
    ASSERT_EQ(mkfifo(dir.file("t.csv").c_str(), 0600), 0);
    // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs its
    // own thread while this one starts the program. The stream closes at the end of the lambda,
    // which gives the reader its end of file.
    std::thread writer([&] {
        std::ofstream fifo(dir.file("t.csv"), std::ios::binary);
        fifo << HEADER;
        // Without the flush the header could stay in the stream's buffer during the pause and go
        // out together with the row.
        fifo.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fifo << ZHANG_ROW;
    });
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
    // A std::thread that is still joinable when it is destroyed ends the whole test program, so
    // the join comes before the checks.
    writer.join();
    EXPECT_EQ(run.out, screens::imported(1));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

// Three runs in one folder, in an order that matters: the first two must leave the data file
// alone, and the last replaces it. The CSV holds another student than the data file, so a
// replacement can be told from a file left as it was.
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

    // A CSV that is not there is what to mend first: --replace would not help.
    Result missing = run_with_arguments(dir, {"--import-csv", "nofile"});
    EXPECT_EQ(missing.err, screens::file_failure("无法读取CSV文件", "nofile", screens::NO_SUCH_FILE));
    EXPECT_EQ(missing.status, 1);

    // Here --replace stands before the file name, while other tests put it after: both orders are
    // taken.
    Result done = run_with_arguments(dir, {"--import-csv", "--replace", "t.csv"});
    EXPECT_EQ(done.out, screens::imported(1));
    EXPECT_EQ(done.status, 0);
    expect_folder(dir, {{"Kavrel.dat", data_file({li()})}, {"t.csv", csv}}, "with --replace");
}

// The save is the menus' atomic save: on failure the data file keeps its bytes and nothing is
// left beside it; the message, which names the file and the cause, goes to standard error.
TEST(CsvImport, AFailedSaveIsToldAndLeavesTheDataFileAsItWas)
{
    // Both failures below start from a CSV that is in order, so the save is the only step that can
    // go wrong.
    const std::string csv = HEADER + ZHANG_ROW;
    {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({li()}));
        dir.write("t.csv", csv);
        RunOptions options;
        options.arguments = {"--import-csv", "t.csv", "--replace"};
        // Four bytes are less than a data file with one record needs, so the write fails on the
        // way, as it would on a full disk.
        options.file_size_limit = 4;
        Result run = run_roster(dir, "", options);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, screens::file_failure("无法保存", "Kavrel.dat",
                                                 screens::past_size_limit(testing_windows_build())));
        EXPECT_EQ(run.status, 1);
        expect_folder(dir, {{"Kavrel.dat", data_file({li()})}, {"t.csv", csv}}, "a full disk");
    }
    TempDir dir;
    // A folder under the data file's name lets the import get as far as the save, which then
    // cannot put a file in its place, even with --replace.
    std::filesystem::create_directory(dir.file("Kavrel.dat"));
    dir.write("t.csv", csv);
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv", "--replace"});
    EXPECT_EQ(run.err, screens::file_failure("无法保存", "Kavrel.dat", screens::A_FOLDER));
    EXPECT_EQ(run.status, 1);
    // Nothing may be written into that folder, and the list of names after this shows that no
    // half-finished file stays beside it.
    EXPECT_TRUE(dir.names("Kavrel.dat").empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "t.csv"}));
}

// The file name is not ASCII and has to appear unchanged in the message. The empty folder
// afterwards shows that neither a data file nor the missing CSV was created.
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
    // These options serve all three runs: the locale stays GBK, and only the arguments are
    // exchanged between them.
    RunOptions options;
    options.locale = GBK_LOCALE;
    options.arguments = {"--export-csv"};
    // The CSV to import is the program's own export, so this also checks the way round: what is
    // exported under a GBK locale imports to the same data file.
    const std::string csv = run_roster(dir, "", options).out;
    EXPECT_EQ(csv, HEADER + ZHANG_ROW);

    dir.write("t.csv", csv);
    options.arguments = {"--import-csv", "t.csv", "--replace"};
    Result run = run_roster(dir, "", options);
    // Compared as hex, because GBK bytes would be unreadable in a failure message on a UTF-8
    // terminal.
    EXPECT_EQ(hex(run.out), hex(gbk(screens::imported(1))));
    expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"t.csv", csv}}, "imported on a GBK console");

    // The same run again with a name of 10 GBK bytes, to check the encoding of a refusal on
    // standard error after that of a success on standard output.
    dir.write("t.csv", HEADER + "1,张三李四王,男,2003,5,60,70,80,90,75\r\n");
    run = run_roster(dir, "", options);
    EXPECT_EQ(hex(run.err), hex(gbk(screens::csv_problem("t.csv", 2, screens::NAME_LIMIT))));
    EXPECT_EQ(run.status, 1);
}

}  // namespace
