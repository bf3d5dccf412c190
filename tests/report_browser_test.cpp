// The HTML report in a real browser: headless Chromium prints the fixture's page to PDF, and
// poppler's tools read the PDF back: its text must hold the courses and the figures worked out
// by hand, and a CJK font must be embedded in it. Linux only (posix_only); needs Debian's
// chromium, poppler-utils and fonts-wqy-microhei, which .ci/run installs.
#include <gtest/gtest.h>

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

TEST(ReportInBrowser, ChromiumPrintsThePageWithItsFiguresAndAnEmbeddedChineseFont)
{
    for (const char* program : {"chromium", "pdftotext", "pdffonts"})
        if (!on_path(program))
            GTEST_SKIP() << program << " is not installed (.ci/run installs chromium and poppler-utils)";
    TempDir dir;
    dir.write("Kavrel.dat", data_file(report_class_records()));
    RunOptions options;
    options.arguments = {"--report", "--html", "report.html"};
    ASSERT_EQ(run_roster(dir, "", options).status, 0);

    // A fresh profile and home in the temporary folder, nothing fetched or updated; as root Chromium
    // runs only without its sandbox.
    std::string home = dir.file("home");
    std::string chromium = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "' XDG_CACHE_HOME='" + home +
                           "' timeout 120 chromium --headless --disable-gpu --no-first-run "
                           "--disable-background-networking --disable-component-update --disable-sync "
                           "--no-pdf-header-footer --user-data-dir='" + dir.file("profile") + "' " +
                           (geteuid() == 0 ? "--no-sandbox " : "") + "--print-to-pdf='" + dir.file("report.pdf") +
                           "' 'file://" + dir.file("report.html") + "'";
    ASSERT_TRUE(run(chromium, dir.file("chromium.out")));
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
