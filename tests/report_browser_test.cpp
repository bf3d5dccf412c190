// The HTML report in a real browser: headless Chromium prints the fixture's page to PDF, and
// poppler's tools read the PDF back: its text must hold the courses and the figures worked out
// by hand, and a CJK font must be embedded in it. Linux only (posix_only); needs Debian's
// chromium, poppler-utils and fonts-wqy-microhei, which .ci/run installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "harness.h"
#include "report_fixture.h"

using namespace harness;

namespace {

bool on_path(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line; its standard output goes to the file out.
bool run(const std::string& command, const std::string& out)
{
    return std::system((command + " >'" + out + "' 2>/dev/null").c_str()) == 0;
}

std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool have_printing_tools()
{
    for (const char* program : {"chromium", "pdftotext", "pdffonts"})
        if (!on_path(program))
            return false;
    return true;
}

// Writes the page of the data file in dir to report.html and prints it with headless Chromium
// to report.pdf on A4, with the browser's own header and footer switched on as its print
// dialog has them unless told otherwise; true when Chromium made the PDF.
bool print_report(const TempDir& dir, const std::vector<std::string>& report_arguments, bool browser_header = true)
{
    RunOptions options;
    options.arguments = {"--report", "--html", "report.html"};
    options.arguments.insert(options.arguments.end(), report_arguments.begin(), report_arguments.end());
    options.extra_env = {"SOURCE_DATE_EPOCH=1798588800"};
    if (run_roster(dir, "", options).status != 0)
        return false;
    // A fresh profile and home in the temporary folder, nothing fetched or updated; as root
    // Chromium runs only without its sandbox.
    std::string home = dir.file("home");
    std::string chromium = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "' XDG_CACHE_HOME='" + home +
                           "' timeout 120 chromium --headless --disable-gpu --no-first-run "
                           "--disable-background-networking --disable-component-update --disable-sync " +
                           std::string(browser_header ? "" : "--no-pdf-header-footer ") + "--user-data-dir='" +
                           dir.file("profile") + "' " +
                           (geteuid() == 0 ? "--no-sandbox " : "") + "--print-to-pdf='" + dir.file("report.pdf") +
                           "' 'file://" + dir.file("report.html") + "'";
    return run(chromium, dir.file("chromium.out"));
}

// The printed text of each page, as pdftotext lays it out.
std::vector<std::string> printed_pages(const TempDir& dir)
{
    if (!run("pdftotext -layout -enc UTF-8 '" + dir.file("report.pdf") + "' -", dir.file("layout.txt")))
        return {};
    std::vector<std::string> pages;
    std::istringstream text(read_whole(dir.file("layout.txt")));
    for (std::string page; std::getline(text, page, '\f');)
        pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();  // after the last form feed
    return pages;
}

// How far down each page its content goes, as a share of the page's height: the lowest word
// that is not in the bottom margin (where the page number stands), from pdftotext's boxes.
std::vector<double> filled_shares(const TempDir& dir)
{
    std::vector<double> shares;
    if (!run("pdftotext -bbox '" + dir.file("report.pdf") + "' -", dir.file("boxes.html")))
        return shares;
    constexpr double BOTTOM_MARGIN = 18 / 25.4 * 72;  // 18 mm in points
    std::istringstream boxes(read_whole(dir.file("boxes.html")));
    double height = 0;
    auto number_after = [](const std::string& line, const std::string& name) {
        std::size_t at = line.find(name + "=\"");
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + name.size() + 2));
    };
    for (std::string line; std::getline(boxes, line);) {
        if (line.find("<page ") != std::string::npos) {
            height = number_after(line, "height");
            shares.push_back(0);
        } else if (line.find("<word ") != std::string::npos && !shares.empty()) {
            double bottom = number_after(line, "yMax");
            if (bottom < height - BOTTOM_MARGIN)
                shares.back() = std::max(shares.back(), bottom / height);
        }
    }
    return shares;
}

// The class of the benchmark: 40 students, their scores spread over every band.
std::vector<StudentRecord> bench_class()
{
    std::vector<StudentRecord> records;
    for (int i = 1; i <= 40; ++i)
        records.push_back(make_record(1000 + i, "学生" + std::to_string(i % 100), i % 2 ? "男" : "女", 2000 + i % 6,
                                      i % 12 + 1,
                                      {static_cast<float>(40 + i) + 0.5f, static_cast<float>(95 - i),
                                       static_cast<float>(50 + i % 30), static_cast<float>(60 + i % 35) + 0.25f}));
    return records;
}

// 40 students of one score, the longest names: every highest and lowest lists them all.
std::vector<StudentRecord> tied_class()
{
    std::vector<StudentRecord> records;
    for (int i = 1; i <= 40; ++i)
        records.push_back(make_record(1000 + i, "欧阳名字" + std::to_string(i % 10), "女", 2005, 1, {80, 80, 80, 80}));
    return records;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A class of 40 as a teacher prints it: every page numbered in its margin, the title and the
// date on the first, the students' table going on under its header; no page but the last
// less than half full. 40 students all tied list 40 names for every highest and lowest and
// still fit on four pages, no name and no course name broken inside.
TEST(ReportInBrowser, AClassOfFortyPrintsOnFewPagesEachNumbered)
{
    if (!have_printing_tools())
        GTEST_SKIP() << "chromium or poppler-utils is not installed (.ci/run installs them)";
    struct Case {
        const char* label;
        std::vector<StudentRecord> records;
        std::size_t most_pages;
        bool half_full;  // every page but the last at least half full
    };
    const Case cases[] = {{"the benchmark's class", bench_class(), 3, true}, {"forty tied", tied_class(), 4, false}};
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(c.records));
        ASSERT_TRUE(print_report(dir, {"--title", "三年二班"})) << c.label << ": " << read_whole(dir.file("chromium.out"));
        std::vector<std::string> pages = printed_pages(dir);
        ASSERT_FALSE(pages.empty()) << c.label;
        EXPECT_LE(pages.size(), c.most_pages) << c.label;
        std::string count = std::to_string(pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(occurrences(pages[i], "第" + std::to_string(i + 1) + "页，共" + count + "页"), 1u)
                << c.label << ", page " << i + 1 << ":\n" << pages[i];
        EXPECT_TRUE(pages[0].find("三年二班") < pages[0].find("班级成绩分析报告")) << c.label << ":\n" << pages[0];
        EXPECT_NE(pages[0].find("报告日期：2026年12月30日"), std::string::npos) << c.label;
        // The page's own margins leave no room for the browser's header and footer, which would
        // print the address, the date and the title on every page.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].find("file://"), std::string::npos) << c.label << ", page " << i + 1;
            if (i > 0) {
                EXPECT_EQ(pages[i].find("三年二班"), std::string::npos) << c.label << ", page " << i + 1;
            }
        }
        std::string all;
        for (const std::string& page : pages)
            all += page;
        // The students' table: its header on every page it stands on, a row for each student.
        std::size_t table_pages = 0;
        for (const std::string& page : pages)
            table_pages += page.find("学号") != std::string::npos;
        EXPECT_EQ(occurrences(all, "学号"), table_pages) << c.label;
        for (int number = 1001; number <= 1040; ++number)
            EXPECT_NE(all.find(std::to_string(number)), std::string::npos) << c.label << " " << number;
        // Course names and names whole: a break inside would leave its start at a line's end.
        EXPECT_EQ(occurrences(all, "计算机导"), occurrences(all, "计算机导论")) << c.label;
        EXPECT_EQ(occurrences(all, "欧阳名"), occurrences(all, "欧阳名字")) << c.label;
        if (c.half_full) {
            std::vector<double> shares = filled_shares(dir);
            ASSERT_EQ(shares.size(), pages.size()) << c.label;
            for (std::size_t i = 0; i + 1 < shares.size(); ++i)
                EXPECT_GE(shares[i], 0.5) << c.label << ", page " << i + 1;
        }
    }
}

TEST(ReportInBrowser, ChromiumPrintsThePageWithItsFiguresAndAnEmbeddedChineseFont)
{
    if (!have_printing_tools())
        GTEST_SKIP() << "chromium or poppler-utils is not installed (.ci/run installs them)";
    TempDir dir;
    dir.write("Kavrel.dat", data_file(report_class_records()));
    ASSERT_TRUE(print_report(dir, {}, false)) << read_whole(dir.file("chromium.out"));
    ASSERT_TRUE(run("pdftotext -enc UTF-8 '" + dir.file("report.pdf") + "' -", dir.file("report.txt")));
    ASSERT_TRUE(run("pdffonts '" + dir.file("report.pdf") + "'", dir.file("fonts.txt")));

    std::string text = read_whole(dir.file("report.txt"));
    for (const char* words : {"班级成绩分析报告", "计算机导论", "高等数学", "英语", "C语言", "平均成绩", "标准差", "及格率",
                              "70.8", "76.1", "78.9", "83.5", "77.7", "17.0", "13.3", "66.7%", "33.3%", "<b>&",
                              "张三、王五", "A?B", "不排名", "计算机导论分数段人数"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " is not in the printed page:\n" << text;

    // pdffonts: name, type, encoding, then "yes" when the font is embedded.
    std::istringstream fonts(read_whole(dir.file("fonts.txt")));
    bool embedded_cjk = false;
    for (std::string line; std::getline(fonts, line);) {
        std::istringstream fields(line);
        std::string name, word;
        fields >> name;
        bool cjk = name.find("WenQuanYi") != std::string::npos;
        while (fields >> word)
            if (word == "Identity-H" && fields >> word)
                embedded_cjk = embedded_cjk || (cjk && word == "yes");
    }
    EXPECT_TRUE(embedded_cjk) << read_whole(dir.file("fonts.txt"));
}

}  // namespace
