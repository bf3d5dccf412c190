// roster --report: the class report of the fixture as text, compared whole; the same page as
// HTML, its figures, escaping and charts; classes of every size; the refusal of a file that
// cannot be loaded; the page written atomically; stored text on a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "harness.h"
#include "pty_session.h"
#include "report_fixture.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

// The report of report_fixture.h. Its figures are worked out by hand in class_report_test.cpp:
// means 424.5 / 6 = 70.75 and 78.75 (median of 英语) lie halfway and go up; 高等数学 counts the
// NaN and the inf apart; the ranking shares second place and leaves the NaN and the inf average
// unranked, last; the name 1006 holds a control byte, which passes unchanged off a terminal.
// Under the title, which is the name of the folder that holds the data file unless --title
// gives one, the date of SOURCE_DATE_EPOCH that every run here is given, 2026-12-30.
const std::string FIXTURE_REPORT_BODY =
    "班级成绩分析报告\n"
    "报告日期：2026年12月30日\n"
    "数据文件：Kavrel.dat\n"
    "学生人数：6\n"
    "\n"
    "各科成绩统计\n"
    "项目        计算机导论  高等数学    英语        C语言       平均成绩\n"
    "有效成绩数  6           4           6           6           4\n"
    "无效成绩数  0           2           0           0           2\n"
    "平均分      70.8        76.1        78.9        83.5        77.7\n"
    "中位数      70.0        75.0        78.8        85.0        78.1\n"
    "最高分      90.0        85.0        89.5        100.0       79.6\n"
    "最低分      45.0        69.5        70.0        60.0        75.0\n"
    "标准差      17.0        6.6         5.8         13.3        1.7\n"
    "及格率      66.7%       100.0%      100.0%      100.0%      100.0%\n"
    "优秀率      33.3%       0.0%        0.0%        50.0%       0.0%\n"
    "无效成绩指不是数字（nan）或无穷大（inf）的成绩，不计入其他各项统计。\n"
    "\n"
    "最高分和最低分的学生\n"
    "计算机导论  最高 90.0   张三、王五\n"
    "            最低 45.0   赵六\n"
    "高等数学    最高 85.0   张三\n"
    "            最低 69.5   <b>&\n"
    "英语        最高 89.5   <b>&\n"
    "            最低 70.0   王五\n"
    "C语言       最高 100.0  <b>&\n"
    "            最低 60.0   张三\n"
    "平均成绩    最高 79.6   <b>&\n"
    "            最低 75.0   李四\n"
    "\n"
    "分数段人数\n"
    "不及格：低于60分；及格：60-69分；中等：70-79分；良好：80-89分；优秀：90分及以上\n"
    "计算机导论\n"
    "  不及格    2  ##\n"
    "  及格      1  #\n"
    "  中等      0\n"
    "  良好      1  #\n"
    "  优秀      2  ##\n"
    "高等数学\n"
    "  不及格    0\n"
    "  及格      1  #\n"
    "  中等      1  #\n"
    "  良好      2  ##\n"
    "  优秀      0\n"
    "英语\n"
    "  不及格    0\n"
    "  及格      0\n"
    "  中等      3  ###\n"
    "  良好      3  ###\n"
    "  优秀      0\n"
    "C语言\n"
    "  不及格    0\n"
    "  及格      1  #\n"
    "  中等      1  #\n"
    "  良好      1  #\n"
    "  优秀      3  ###\n"
    "平均成绩\n"
    "  不及格    0\n"
    "  及格      0\n"
    "  中等      4  ####\n"
    "  良好      0\n"
    "  优秀      0\n"
    "\n"
    "学生成绩（按平均成绩排名）\n"
    "学号    姓名       性别  计算机导论  高等数学  英语    C语言   平均成绩  名次\n"
    "1003    <b>&       男    59.5        69.5      89.5    100.0   79.6      1\n"
    "1001    张三       男    90.0        85.0      77.5    60.0    78.1      2\n"
    "1006    A\x01" "B        女    80.0        80.0      76.3    76.3    78.1      2\n"
    "1002    李四       女    60.0        70.0      80.0    90.0    75.0      4\n"
    "1004    王五       女    90.0        nan       70.0    80.0    nan       不排名\n"
    "1005    赵六             45.0        inf       80.0    95.0    inf       不排名\n"
    "平均成绩无效的学生不排名，按名单顺序列在最后。\n"
    "\n"
    "各性别平均成绩\n"
    "性别    人数    平均成绩    无效成绩数\n"
    "男      2       78.9        0\n"
    "女      3       76.6        1\n"
    "（空）  1       —          1\n";

const std::string FIXTURE_FILE = data_file(report_class_records());

// 2026-12-30 00:00 UTC.
const char* const FIXED_DATE = "SOURCE_DATE_EPOCH=1798588800";

// The report of the fixture in the folder dir, whose name is its title.
std::string fixture_report(const TempDir& dir)
{
    return std::filesystem::path(dir.path()).filename().string() + "\n" + FIXTURE_REPORT_BODY;
}

Result report_of(const TempDir& dir, std::vector<std::string> arguments = {"--report"}, const std::string& locale = "C.UTF-8")
{
    RunOptions options;
    options.arguments = std::move(arguments);
    options.locale = locale;
    options.extra_env = {FIXED_DATE};
    return run_roster(dir, "", options);
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::size_t occurrences(const std::string& text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(Report, TheTextReportOfTheClassWhole)
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    Result run = report_of(dir);
    EXPECT_EQ(run.out, fixture_report(dir));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    expect_folder(dir, {{"Kavrel.dat", FIXTURE_FILE}}, "the report only reads");
}

TEST(Report, OnAGbkConsoleTheReportIsGbk)
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    EXPECT_EQ(hex(report_of(dir, {"--report"}, GBK_LOCALE).out), hex(gbk(fixture_report(dir))));
}

// The command line as getopt_long reads it: a prefix, the =FILE forms, the file anywhere.
TEST(Report, TheReportsWordsAsGetoptLongReadsThem)
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--repo"}, {"--report=Kavrel.dat"}, {"Kavrel.dat", "--report"}}) {
        Result run = report_of(dir, arguments);
        EXPECT_EQ(run.out, fixture_report(dir)) << arguments[0];
        EXPECT_EQ(run.status, 0) << arguments[0];
    }
    std::string page = report_of(dir, {"--report", "--html", "-"}).out;
    EXPECT_EQ(report_of(dir, {"--html=-", "--report"}).out, page);
    EXPECT_EQ(report_of(dir, {"--report", "--ht", "-"}).out, page);
}

TEST(Report, AnotherDataFileIsReportedByItsName)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    dir.write("二班.dat", FIXTURE_FILE);
    std::string expected = fixture_report(dir);
    expected.replace(expected.find("Kavrel.dat"), 10, "二班.dat");
    EXPECT_EQ(report_of(dir, {"--report", "二班.dat"}).out, expected);
}

// The heading: the title given, else the name of the folder that holds the data file; on the
// console what GBK cannot hold shows as '?', on the page it shows whole.
TEST(Report, TheHeadingIsTheTitleAboveTheReportsNameAndDate)
{
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string locale;
        std::string text_heading;  // the text's first lines, in the console's set
        std::string page_heading;  // the page's <h1> and what follows it
    };
    const std::string under = "班级成绩分析报告\n报告日期：2026年12月30日\n";
    const Case cases[] = {
        {"the data file's folder", {"--report", "三年二班/Kavrel.dat"}, "C.UTF-8", "三年二班\n" + under,
         "<h1>三年二班</h1>\n<p class=\"subtitle\">班级成绩分析报告</p>"},
        {"the folder of a path through .. and a link", {"--report", "link/../三年二班/./Kavrel.dat"}, "C.UTF-8",
         "三年二班\n" + under, "<h1>三年二班</h1>"},
        {"--title", {"--report", "--title", "高一（3）班 期末", "三年二班/Kavrel.dat"}, "C.UTF-8",
         "高一（3）班 期末\n" + under, "<h1>高一（3）班 期末</h1>"},
        {"--title=TITLE, markup in it", {"--title=<i>&", "--report", "三年二班/Kavrel.dat"}, "C.UTF-8",
         "<i>&\n" + under, "<title>&lt;i&gt;&amp;</title>"},
        {"what GBK cannot hold", {"--report", "--title", "一班\xF0\x9F\x98\x80", "三年二班/Kavrel.dat"}, "C.UTF-8",
         "一班?\n" + under, "<h1>一班\xF0\x9F\x98\x80</h1>"},
        {"a GBK console", {"--report", "--title", gbk("一班")}, GBK_LOCALE, gbk("一班\n" + under),
         "<h1>一班</h1>"},
        {"a title longer than the report's lines", {"--report", "--title", std::string(20000, 'x')}, "C.UTF-8",
         std::string(20000, 'x') + "\n" + under, "<h1>" + std::string(20000, 'x') + "</h1>"},
        {"an empty title: the report's name alone", {"--report", "--title", "", "三年二班/Kavrel.dat"}, "C.UTF-8", under,
         "<h1>班级成绩分析报告</h1>\n\n<p>"},
    };
    for (const Case& c : cases) {
        // Wine reads the words it is started with in the set of its own Unix locale: GBK bytes
        // given to it there never reach roster.exe as the words of a GBK console.
        if (testing_windows_build() && c.locale == GBK_LOCALE)
            continue;
        TempDir dir;
        std::filesystem::create_directory(dir.file("三年二班"));
        std::filesystem::create_directory_symlink("三年二班", dir.file("link"));
        dir.write("三年二班/Kavrel.dat", FIXTURE_FILE);
        dir.write("Kavrel.dat", FIXTURE_FILE);
        Result text = report_of(dir, c.arguments, c.locale);
        EXPECT_EQ(text.status, 0) << c.label;
        EXPECT_TRUE(text.out.starts_with(c.text_heading)) << c.label << ":\n" << text.out.substr(0, 200);
        std::vector<std::string> page_arguments = c.arguments;
        page_arguments.insert(page_arguments.end(), {"--html", "-"});
        std::string page = report_of(dir, page_arguments, c.locale).out;
        EXPECT_TRUE(contains(page, c.page_heading)) << c.label << ":\n" << page.substr(0, 3000);
    }
}

// No class is too small or too large: every section is there and every figure is sound.
TEST(Report, ClassesOfEverySizeGiveASoundReport)
{
    std::vector<StudentRecord> forty = numbered_records(40);  // 60 70 80 90, average 75 each
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"an empty roster",
         data_file({}),
         {"学生人数：0\n",
          "有效成绩数  0           0           0           0           0\n",
          "平均分      —          —          —          —          —\n",
          "及格率      —          —          —          —          —\n",
          "计算机导论  最高 —\n            最低 —\n",
          "  不及格    0\n",
          "学生成绩（按平均成绩排名）\n（没有学生）\n\n各性别平均成绩\n（没有学生）\n"}},
        {"a data file of 0 bytes: the empty roster of the start", "", {"学生人数：0\n", "（没有学生）\n"}},
        {"one record",
         ZHANG_FILE,
         {"学生人数：1\n",
          "平均分      85.5        90.0        78.0        88.5        85.5\n",
          "标准差      0.0         0.0         0.0         0.0         0.0\n",
          "优秀率      0.0%        100.0%      0.0%        0.0%        0.0%\n",
          "计算机导论  最高 85.5   张三\n            最低 85.5   张三\n",
          "1001    张三       男    85.5        90.0      78.0    88.5    85.5      1\n",
          "男      1       85.5        0\n"}},
        {"wide figures: one blank at least before the next column or name",
         data_file({make_record(1001, "张三", "男", 2003, 5, {12345, 1234567936, 78, 60})}),
         {"最高分      12345.0     1234567936.0 78.0        60.0        ",
          "计算机导论  最高 12345.0 张三\n",
          "高等数学    最高 1234567936.0 张三\n"}},
        {"forty records",
         data_file(forty),
         {"学生人数：40\n",
          "有效成绩数  40          40          40          40          40\n",
          "平均分      60.0        70.0        80.0        90.0        75.0\n",
          "优秀率      0.0%        0.0%        0.0%        100.0%      0.0%\n",
          "  中等     40  " + std::string(40, '#') + "\n",
          "1001    学生       女    60.0        70.0      80.0    90.0    75.0      1\n1002 ",
          "1040    学生       女    60.0        70.0      80.0    90.0    75.0      1\n",
          "女      40      75.0        0\n"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", c.file);
        Result run = report_of(dir);
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(contains(run.out, line)) << c.label << ": " << line << "in\n" << run.out;
    }
}

TEST(Report, AFileThatCannotBeLoadedIsRefusedAsTheExportRefusesIt)
{
    struct Case {
        const char* label;
        Files files;
        std::string err;
    };
    const Case cases[] = {
        {"no data file", {}, screens::file_failure("无法读取数据文件", "Kavrel.dat", screens::NO_SUCH_FILE)},
        {"a count of 41", {{"Kavrel.dat", data_file(41, {})}}, "数据文件Kavrel.dat已损坏：记录数41不在0到40之间\n"},
        {"a file of 2 bytes", {{"Kavrel.dat", std::string("\x01\x00", 2)}},
         "数据文件Kavrel.dat已损坏：只有2个字节，不足以存放记录数\n"},
        {"a record cut short", {{"Kavrel.dat", ZHANG_FILE.substr(0, 40)}},
         "数据文件Kavrel.dat已损坏：记录数为1，记录却不完整\n"},
    };
    for (const Case& c : cases)
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--report"}, {"--report", "--html", "report.html"}}) {
            TempDir dir;
            for (const auto& [name, bytes] : c.files)
                dir.write(name, bytes);
            Result run = report_of(dir, arguments);
            EXPECT_EQ(run.out, "") << c.label << " " << arguments.size();
            EXPECT_EQ(run.err, c.err) << c.label << " " << arguments.size();
            EXPECT_EQ(run.status, 1) << c.label << " " << arguments.size();
            expect_folder(dir, c.files, c.label);
        }
}

// The fixture's page under a title of its own, the same in every folder.
const char* const PAGE_TITLE = "高一（3）班";

std::string fixture_page()
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    Result run = report_of(dir, {"--report", "--html", "-", "--title", PAGE_TITLE});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    return run.out;
}

// One row of the table of figures: its name, then the five subjects' figures.
std::string figure_row(const std::string& name, const std::vector<std::string>& figures)
{
    std::string row = "<tr><th class=\"name\">" + name + "</th>";
    for (const std::string& figure : figures)
        row += "<td>" + figure + "</td>";
    return row + "</tr>";
}

TEST(ReportHtml, ThePageHoldsTheFiguresWorkedOutByHand)
{
    std::string page = fixture_page();
    const std::string rows[] = {
        figure_row("有效成绩数", {"6", "4", "6", "6", "4"}),
        figure_row("无效成绩数", {"0", "2", "0", "0", "2"}),
        figure_row("平均分", {"70.8", "76.1", "78.9", "83.5", "77.7"}),
        figure_row("中位数", {"70.0", "75.0", "78.8", "85.0", "78.1"}),
        figure_row("最高分", {"90.0", "85.0", "89.5", "100.0", "79.6"}),
        figure_row("最低分", {"45.0", "69.5", "70.0", "60.0", "75.0"}),
        figure_row("标准差", {"17.0", "6.6", "5.8", "13.3", "1.7"}),
        figure_row("及格率", {"66.7%", "100.0%", "100.0%", "100.0%", "100.0%"}),
        figure_row("优秀率", {"33.3%", "0.0%", "0.0%", "50.0%", "0.0%"}),
        figure_row("不及格 低于60分", {"2", "0", "0", "0", "0"}),
        figure_row("优秀 90分及以上", {"2", "0", "0", "3", "0"}),
        // A list of names may break between names, never inside one.
        "<tr><th class=\"name\">计算机导论</th><td>90.0</td><td class=\"list\"><span>张三、</span><span>王五</span></td>"
        "<td>45.0</td><td class=\"list\"><span>赵六</span></td></tr>",
        "<tr><td>1006</td><td class=\"name\">A?B</td><td class=\"name\">女</td><td>80.0</td><td>80.0</td><td>76.3</td>"
        "<td>76.3</td><td>78.1</td><td>2</td></tr>",
        "<tr><td>1005</td><td class=\"name\">赵六</td><td class=\"name\"></td><td>45.0</td><td>inf</td><td>80.0</td>"
        "<td>95.0</td><td>inf</td><td>不排名</td></tr>",
        "<tr><td class=\"name\">（空）</td><td>1</td><td>—</td><td>1</td></tr>",
    };
    for (const std::string& row : rows)
        EXPECT_TRUE(contains(page, row)) << row;
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_TRUE(page.ends_with("</html>\n"));
    EXPECT_TRUE(iconv_whole("UTF-8", "UTF-8", page).has_value()) << "the page is UTF-8";
}

TEST(ReportHtml, StoredTextIsEscapedAndNothingComesFromElsewhere)
{
    std::string page = fixture_page();
    // Four highest or lowest scores and one row of the students' table.
    EXPECT_EQ(occurrences(page, "<span>&lt;b&gt;&amp;</span>"), 4u);
    EXPECT_EQ(occurrences(page, "<td class=\"name\">&lt;b&gt;&amp;</td>"), 1u);
    EXPECT_FALSE(contains(page, "<b>")) << "the name is text, not markup";
    EXPECT_TRUE(std::none_of(page.begin(), page.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7f; }))
        << "control bytes show as '?'";
    for (std::string_view outside : {"<script", "src=", "href=", "url(", "@import", "<link", "http", "<img", "<iframe"})
        EXPECT_FALSE(contains(page, outside)) << outside;
    EXPECT_TRUE(contains(page, "@page{size:A4")) << "a print style for A4";
    EXPECT_TRUE(contains(page, "无效成绩指")) << "the fixture has invalid scores";

    // The file name is stored text too; a name that is no GBK text shows '?' for each byte that
    // begins no character, and the page stays UTF-8.
    TempDir dir;
    dir.write("a&b'.dat", FIXTURE_FILE);  // a name Windows can hold too
    EXPECT_TRUE(contains(report_of(dir, {"--report", "--html", "-", "a&b'.dat"}).out, "数据文件：a&amp;b&#39;.dat　"));
    StudentRecord broken = make_record(1, "x", "y", 1, 1, {1, 2, 3, 4});
    std::memcpy(broken.name, "\xff\xd5<\x81", 5);
    dir.write("Kavrel.dat", data_file({broken}));
    std::string broken_page = report_of(dir, {"--report", "--html", "-"}).out;
    EXPECT_TRUE(contains(broken_page, "<td class=\"name\">??&lt;?</td>"));
    EXPECT_TRUE(iconv_whole("UTF-8", "UTF-8", broken_page).has_value());
}

TEST(ReportHtml, WithoutInvalidScoresThereIsNoNoteOnThem)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    Result run = report_of(dir, {"--report", "--html", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(contains(run.out, "无效成绩指")) << run.out;
}

// A chart for each course and one for the average, each bar labelled with its count.
TEST(ReportHtml, EachSubjectHasABarChartOfItsBands)
{
    std::string page = fixture_page();
    EXPECT_EQ(occurrences(page, "<svg "), 5u);
    for (const char* caption : {"计算机导论分数段人数", "高等数学分数段人数", "英语分数段人数", "C语言分数段人数", "平均成绩分数段人数"})
        EXPECT_TRUE(contains(page, std::string("<figcaption>") + caption + "</figcaption>")) << caption;
    // Bands with students: 4 of 计算机导论, 3 of 高等数学, 2 of 英语, 4 of C语言, 1 of the average.
    EXPECT_EQ(occurrences(page, "<rect class=\"bar\""), 14u);
    // Every band of every chart shows its count, the empty ones a 0 on the axis.
    EXPECT_EQ(occurrences(page, " text-anchor=\"middle\">0</text>"), 11u);
    EXPECT_EQ(occurrences(page, " text-anchor=\"middle\">4</text>"), 1u);
    // The average's one bar, 4 students, is the tallest its chart has: the whole height.
    EXPECT_TRUE(contains(page, "<rect class=\"bar\" x=\"133\" y=\"22\" width=\"34\" height=\"138\"/>"));
}

TEST(ReportHtml, TheFileIsWrittenWholeInPlaceOfAnyFormerOne)
{
    std::string page = fixture_page();
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    dir.write("report.html", "an older report");
    Result run = report_of(dir, {"--report", "--html", "report.html", "--title", PAGE_TITLE});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    expect_folder(dir, {{"Kavrel.dat", FIXTURE_FILE}, {"report.html", page}}, "replaced, no temporary file left");

    TempDir other;
    other.write("Kavrel.dat", FIXTURE_FILE);
    EXPECT_EQ(report_of(other, {"--report", "--html", "新报告.html", "--title", PAGE_TITLE}).status, 0);
    EXPECT_EQ(other.read("新报告.html"), page) << "named as typed";
}

TEST(ReportHtml, AFileThatCannotBeWrittenIsRefusedAndNothingIsTouched)
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    std::filesystem::create_directory(dir.file("folder"));
    dir.write("folder/inside", "kept");
    Result run = report_of(dir, {"--report", "--html", "folder"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, screens::file_failure("无法写入", "folder", screens::A_FOLDER));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "folder"}));
    EXPECT_EQ(dir.names("folder"), std::vector<std::string>{"inside"});
    EXPECT_EQ(dir.read("folder/inside"), "kept");
}

// On a terminal no byte of a stored text may act on the screen: the name's control byte shows
// as '?' and keeps its column.
TEST(TerminalReport, ControlBytesOfStoredTextShowAsQuestionMarks)
{
    TempDir dir;
    dir.write("Kavrel.dat", FIXTURE_FILE);
    PtyOptions options;
    options.arguments = {"--report"};
    options.environment = {FIXED_DATE};
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    std::string shown = fixture_report(dir);
    shown.replace(shown.find("A\x01" "B"), 3, "A?B");
    // The terminal turns each line end into CR LF.
    std::string on_terminal;
    for (char c : shown)
        on_terminal += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(session.output(), on_terminal);
}

}  // namespace
