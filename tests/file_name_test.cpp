// File names as each system takes them: the names Windows would change or read as a device are
// refused there as a file that cannot be created, a name that differs from the data file's in
// case alone is the data file on Windows, and paths over 260 characters work on both.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

struct NameCase {
    const char* label;
    std::string typed_name;  // at the rename question, after a new roster of 张三
    Files linux_folder;      // the folder afterwards, with Kavrel.dat holding 李四 before
    Files windows_folder;    // empty: the save was refused
};

const std::string LI_FILE = data_file({li()});

TEST(FileNames, NamesWindowsWouldChangeAreRefusedThereAsAFileThatCannotBeCreated)
{
    const NameCase cases[] = {
        {"a trailing dot, which Windows drops", "名单.", {{"名单.", ZHANG_FILE}}, {}},
        {"a trailing space, which Windows drops", "名单 ", {{"名单 ", ZHANG_FILE}}, {}},
        {"a device's name", "CON", {{"CON", ZHANG_FILE}}, {}},
        {"a device's name with an extension", "aux.dat", {{"aux.dat", ZHANG_FILE}}, {}},
        {"a character names may not hold", "a<b>.dat", {{"a<b>.dat", ZHANG_FILE}}, {}},
        {"the data file's name in other case", "kavrel.DAT", {{"kavrel.DAT", ZHANG_FILE}},
         {{"Kavrel.dat", ZHANG_FILE}}},
    };
    const bool windows = testing_windows_build();
    for (const NameCase& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", LI_FILE);
        Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}, c.typed_name) + "0\n");
        Files folder = windows ? c.windows_folder : c.linux_folder;
        bool refused = folder.empty();
        // Refused only on Windows, as a name it does not allow, before any call is made.
        std::string after_save =
            refused ? CANNOT_OPEN + "原因：Windows不允许这样的文件名（windows_path）\n" + PAUSE + MAIN_MENU : MAIN_MENU;
        EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1, true) + after_save) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        if (folder.size() == 1 && folder[0].first != "Kavrel.dat")
            folder.push_back({"Kavrel.dat", LI_FILE});  // another name leaves the data file alone
        if (refused)
            folder.push_back({"Kavrel.dat", LI_FILE});
        expect_folder(dir, folder, c.label);
    }
}

// A folder inside dir whose absolute path is longer than Windows' 260 characters.
std::string long_folder(const TempDir& dir)
{
    std::string folder = dir.path();
    while (folder.size() <= 300)
        folder += "/" + std::string(60, 'f');
    std::filesystem::create_directories(folder);
    return folder;
}

const std::string ZHANG_CSV = CSV_HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n";

TEST(FileNames, CommandLineFilesBeyond260CharactersAreReadAndWritten)
{
    TempDir dir;
    const std::string folder = long_folder(dir);
    const std::string relative = folder.substr(dir.path().size() + 1);
    dir.write(relative + "/Kavrel.dat", ZHANG_FILE);
    Result exported = run_with_arguments(dir, {"--export-csv", folder + "/Kavrel.dat"});
    EXPECT_EQ(exported.out, ZHANG_CSV);
    EXPECT_EQ(exported.status, 0);

    dir.write(relative + "/成绩.csv", ZHANG_CSV);
    Result imported = run_with_arguments(dir, {"--import-csv", folder + "/成绩.csv"});
    EXPECT_EQ(imported.out, screens::imported(1));
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

TEST(FileNames, CommandLineNamesOutsideGbkOpenTheirFileAndShowQuestionMarksInMessages)
{
    // The output is UTF-8 here: Wine carries a word that is not ASCII from the Unix command
    // line only under a UTF-8 locale, which names the program's set too.
    for (const std::string name : {"Jörg.dat", "한국.dat"}) {
        TempDir dir;
        dir.write(name, ZHANG_FILE);
        Result exported = run_with_arguments(dir, {"--export-csv", name});
        EXPECT_EQ(exported.out, ZHANG_CSV) << name;
        EXPECT_EQ(exported.status, 0) << name;

        dir.write(name, data_file(41, {}));
        Result damaged = run_with_arguments(dir, {"--export-csv", name});
        const std::string shown = name == "Jörg.dat" ? "J?rg.dat" : "??.dat";
        EXPECT_EQ(damaged.err, "数据文件" + shown + "已损坏：记录数41不在0到40之间\n") << name;
        EXPECT_EQ(damaged.status, 1) << name;
    }
}

// A name Windows does not allow, given on the command line, is told as such there, whether the
// program's own check refused it (the last part of the name) or Windows did (a folder's part);
// on Linux the same names are files like any other.
TEST(FileNames, CommandLineNamesWindowsDoesNotAllowAreToldSo)
{
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        const char* what;  // the message's start
        std::string name;  // the name it shows
        std::string linux_out;
    };
    const std::string not_allowed = "Windows不允许这样的文件名";
    const Case cases[] = {
        {"a device's name as the data file", {"--export-csv", "aux.dat"}, "无法读取数据文件", "aux.dat", ZHANG_CSV},
        {"a trailing dot as the output", {"--export-csv", "--output", "名单."}, "无法写入", "名单.", ""},
        {"a character names may not hold in the CSV's name", {"--import-csv", "a<b>.csv", "--replace"},
         "无法读取CSV文件", "a<b>.csv", screens::imported(1)},
        {"a device's name as the page", {"--report", "--html", "con.html"}, "无法写入", "con.html", ""},
    };
    const bool windows = testing_windows_build();
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("aux.dat", ZHANG_FILE);
        dir.write("a<b>.csv", ZHANG_CSV);
        Result run = run_with_arguments(dir, c.arguments);
        EXPECT_EQ(run.err, windows ? file_failure(c.what, c.name, not_allowed) : "") << c.label;
        EXPECT_EQ(run.status, windows ? 1 : 0) << c.label;
        if (!windows) {
            EXPECT_EQ(run.out, c.linux_out) << c.label;
        }
    }
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    Result run = run_with_arguments(dir, {"--export-csv", "--output", "a|b/out.csv"});
    EXPECT_EQ(run.err, file_failure("无法写入", "a|b/out.csv", windows ? not_allowed : screens::NO_SUCH_FILE))
        << "a folder's name that Windows refuses";
    EXPECT_EQ(run.status, 1);
}

}  // namespace
