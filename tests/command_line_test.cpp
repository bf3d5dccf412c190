// The command line: what each argument list prints on standard output and standard error,
// and the exit status; none of them touches the folder.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

struct CommandCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
};

TEST(CommandLine, EachArgumentListGivesItsOutputAndStatus)
{
    const std::string version = std::string("roster ") + ROSTER_VERSION + "\n";
    const CommandCase cases[] = {
        {"no argument: the menus, left with 0", {}, screens::MAIN_MENU, "", 0},
        {"--help", {"--help"}, screens::USAGE, "", 0},
        {"--version", {"--version"}, version, "", 0},
        {"an unknown option", {"-x"}, "", screens::unknown_option("-x") + screens::USAGE, 2},
        {"--help with more", {"--help", "extra"}, "", screens::extra_argument("extra") + screens::USAGE, 2},
        {"--version with an option", {"--version", "--help"}, "", screens::unknown_option("--help") + screens::USAGE, 2},
        {"a name without an option", {"Kavrel.dat"}, "", screens::extra_argument("Kavrel.dat") + screens::USAGE, 2},
        {"an option of the export alone", {"--bom"}, "", screens::unknown_option("--bom") + screens::USAGE, 2},
        {"an option of the import on the export", {"--export-csv", "--replace"}, "",
         screens::unknown_option("--replace") + screens::USAGE, 2},
        {"two files to export", {"--export-csv", "a.dat", "b.dat"}, "", screens::extra_argument("b.dat") + screens::USAGE, 2},
        {"an import without its file", {"--import-csv", "--replace"}, "", screens::IMPORT_NEEDS_FILE + screens::USAGE, 2},
        {"an argument typed in Chinese", {"--帮助"}, "", screens::unknown_option("--帮助") + screens::USAGE, 2},
    };
    for (const CommandCase& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        RunOptions options;
        options.arguments = c.arguments;
        Result run = run_roster(dir, "0\n", options);
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, c.status) << c.label;
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}}, c.label);
    }
}

TEST(CommandLine, UsageOnAGbkConsoleIsGbk)
{
    TempDir dir;
    RunOptions options;
    options.locale = GBK_LOCALE;
    options.arguments = {"--help"};
    EXPECT_EQ(hex(run_roster(dir, "", options).out), hex(gbk(screens::USAGE)));
    options.arguments = {"-x"};
    EXPECT_EQ(hex(run_roster(dir, "", options).err), hex(gbk(screens::unknown_option("-x") + screens::USAGE)));
}

}  // namespace
