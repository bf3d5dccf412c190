// Typed text and the console's character set: UTF-8 names stored and measured as GBK, a GBK
// console's bytes kept unchanged, and lines that cannot become GBK text refused and typed again.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Three records whose names take 4, 9 and 2 GBK bytes (6, 13 and 2 in UTF-8), then a listing.
const std::string SESSION = "1\n1\n" + ZHANG_SAN +
                            "c\n1002 欧阳小明A 女 2004 12\n60 70 80 90\n"
                            "c\n1003 Li 男女 2001 1\n50 60 70 80\nn\nn\n2\n0\n";
const std::string SESSION_SCREENS =
    MAIN_MENU + START + form(1) + CONTINUE + form(2) + CONTINUE + form(3) + CONTINUE + rename_question() + MAIN_MENU +
    LISTING_HEADER + listed_zhang(1) +
    "2    1002  欧阳小明A女   2004-12 60.0 70.0 80.0 90.0 75.0 \n"
    "3    1003  Li     男女  2001-1 50.0 60.0 70.0 80.0 65.0 \n" +
    PAUSE + MAIN_MENU;
const std::string SESSION_FILE = data_file({zhang(), make_record(1002, "欧阳小明A", "女", 2004, 12, {60, 70, 80, 90}),
                                            make_record(1003, "Li", "男女", 2001, 1, {50, 60, 70, 80})});

TEST(EntryCharset, NamesTypedInUtf8AreStoredAsGbkAndTheTableCountsGbkBytes)
{
    TempDir dir;
    Result run = run_roster(dir, SESSION);
    EXPECT_EQ(run.out, SESSION_SCREENS);
    expect_folder(dir, {{"Kavrel.dat", SESSION_FILE}}, "UTF-8 console");
}

TEST(EntryCharset, GbkConsoleTypesTheSameFileAndSeesGbkBytesUnchanged)
{
    TempDir dir;
    RunOptions gbk_console;
    gbk_console.locale = GBK_LOCALE;
    Result run = run_roster(dir, gbk(SESSION), gbk_console);
    EXPECT_EQ(hex(run.out), hex(gbk(SESSION_SCREENS)));
    expect_folder(dir, {{"Kavrel.dat", SESSION_FILE}}, "GBK console");
}

const std::string ENTERED = ZHANG_SAN + "n\nn\n";
const std::string ENTERED_SCREENS = form(1) + CONTINUE + rename_question();
const Files ZHANG_SAVED = {{"Kavrel.dat", data_file({zhang()})}};
// A refused fields line is typed again, and 张三 is then entered and saved.
const std::string REFUSED_FIELDS = START + fields_prompt(1) + LINE_REFUSED + scores_prompt(1) + CONTINUE + rename_question();

TEST(EntryCharset, Utf8ConsoleRefusesALineThatCannotBecomeGbk)
{
    DialogueCase cases[] = {
        {"a UTF-8 sequence cut short", "1\n1\n1001 张\xe4\xb8 男 2003 5\n" + ENTERED, REFUSED_FIELDS, ZHANG_SAVED},
        {"a lone continuation byte", "1\n1\n1001 \x80 男 2003 5\n" + ENTERED, REFUSED_FIELDS, ZHANG_SAVED},
        {"an encoded surrogate", "1\n1\n1001 \xed\xa0\x80 男 2003 5\n" + ENTERED, REFUSED_FIELDS, ZHANG_SAVED},
        {"an overlong encoding", "1\n1\n1001 \xc0\xaf 男 2003 5\n" + ENTERED, REFUSED_FIELDS, ZHANG_SAVED},
        {"an emoji, which GBK cannot store", "1\n1\n1001 张😀 男 2003 5\n" + ENTERED, REFUSED_FIELDS, ZHANG_SAVED},
        {"a private-use character, which only Windows maps to GBK", "1\n1\n1001 张\xee\x80\x80 男 2003 5\n" + ENTERED,
         REFUSED_FIELDS, ZHANG_SAVED},
        {"a refused scores line keeps the fields already read",
         "1\n1\n" + ZHANG_SAN_FIELDS + "85.5 90 78 \xff\n" + ZHANG_SAN_SCORES + "n\nn\n",
         START + form(1) + LINE_REFUSED + CONTINUE + rename_question(), ZHANG_SAVED},
        {"a refused line at the first question", "1\n\xff 1\n1\n" + ENTERED, START + LINE_REFUSED + ENTERED_SCREENS,
         ZHANG_SAVED},
        {"a refused new file name", "1\n1\n" + ZHANG_SAN + "n\ny\n名😀.dat\n名单.dat\n",
         START + ENTERED_SCREENS + NEW_NAME + LINE_REFUSED, {{"名单.dat", data_file({zhang()})}}},
    };
    for (const DialogueCase& c : cases)
        expect_dialogue(c);
}

TEST(EntryCharset, GbkConsoleRefusesBytesThatAreNoGbkCharacter)
{
    const std::string entered = gbk(ENTERED);
    DialogueCase cases[] = {
        {"a byte that begins no GBK character", "1\n1\n1001 \xff\xff " + gbk("男") + " 2003 5\n" + entered,
         REFUSED_FIELDS, ZHANG_SAVED},
        {"a lead byte without its second byte", "1\n1\n1001 " + gbk("张") + "\xc4\n" + entered, REFUSED_FIELDS, ZHANG_SAVED},
        {"a lead byte followed by a byte that cannot end it", "1\n1\n1001 \xc4\x20 " + gbk("男") + " 2003 5\n" + entered,
         REFUSED_FIELDS, ZHANG_SAVED},
        {"a user-defined pair, which only Windows maps to a character", "1\n1\n1001 \xaa\xa1 " + gbk("男") + " 2003 5\n" + entered,
         REFUSED_FIELDS, ZHANG_SAVED},
    };
    RunOptions gbk_console;
    gbk_console.locale = GBK_LOCALE;
    for (const DialogueCase& c : cases)
        expect_dialogue(c, gbk_console);
}

}  // namespace

// Which locale variable names the console's set: LC_ALL, then LC_CTYPE, then LANG, the first
// that is set and not empty; a UTF-8, C or POSIX name means a UTF-8 console whatever the
// variables after it say.
TEST(EntryCharset, TheFirstLocaleVariableSetNamesTheConsolesSet)
{
    const std::string gbk_name = "LC_CTYPE=" + GBK_LOCALE;
    // A locale that names no codeset: the C locale's console is UTF-8 on POSIX, while the
    // Windows build, off a console, passes GBK bytes unchanged, the program's own.
    const bool no_codeset_gbk = testing_windows_build();
    struct Case {
        const char* label;
        std::string lc_all;
        std::vector<std::string> more;
        bool gbk;
    } cases[] = {
        {"LC_ALL names GBK", GBK_LOCALE, {"LANG=C.UTF-8"}, true},
        {"an empty LC_ALL, LC_CTYPE names GBK", "", {gbk_name, "LANG=C.UTF-8"}, true},
        {"only LANG names GBK", "", {"LANG=" + GBK_LOCALE}, true},
        {"LC_ALL's UTF-8 before LC_CTYPE's GBK", "C.UTF-8", {gbk_name}, false},
        {"LC_ALL's UTF-8 in other letters", "C.utf8", {gbk_name}, false},
        {"LC_ALL names C", "C", {gbk_name}, no_codeset_gbk},
        {"LC_ALL names POSIX", "POSIX", {gbk_name}, no_codeset_gbk},
        {"LC_CTYPE's UTF-8 with a modifier before LANG's GBK", "", {"LC_CTYPE=zh_CN.UTF-8@x", "LANG=" + GBK_LOCALE}, false},
        {"no variable set", "", {}, no_codeset_gbk},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunOptions options;
        options.locale = c.lc_all;
        options.extra_env = c.more;
        Result run = run_roster(dir, "0\n", options);
        EXPECT_EQ(hex(run.out), hex(c.gbk ? gbk(MAIN_MENU) : MAIN_MENU)) << c.label;
    }
}

namespace {

enum class Console { gbk, utf8, loaded };

struct NamedLocale {
    const char* name;  // LC_ALL of the run; "" sets none
    Console console;   // what a name with a codeset says; loaded: only the locale itself tells
};

// Locale names and the console each gives. A codeset in the name decides on both builds,
// whether that locale is installed or not; the others load the locale on Linux and follow the
// Windows build's own rule off a console (GBK bytes unchanged).
const NamedLocale NAMED_LOCALES[] = {
    {"zh_CN.GBK", Console::gbk},       {"zh_CN.gbk", Console::gbk},     {"zh_CN.GB2312", Console::gbk},
    {"zh_CN.EUC-CN", Console::gbk},    {"zh_CN.eucCN", Console::gbk},   {"zh_CN.GB18030", Console::gbk},
    {"zh_CN.CP936", Console::gbk},     {"zh_CN.GBK@x", Console::gbk},   {"zh_CN.UTF-8", Console::utf8},
    {"zh_CN.utf8", Console::utf8},     {"en_US.UTF-8@euro", Console::utf8},
    {"zh_CN.gb_18030", Console::gbk},  {"zh_CN.GB180300", Console::utf8}, {"zh_CN.xGBK", Console::utf8},
    {"en_US.ISO-8859-1", Console::utf8}, {"C", Console::loaded},        {"POSIX", Console::loaded},
    {"zh_CN", Console::loaded},        {"", Console::loaded},
};

// The console a name gives when loading decides: Windows off a console passes GBK; Linux loads
// the locale, which only the test build's zh_CN (GBK character map) makes GBK.
bool gbk_when_loaded(const std::string& name, bool zh_cn_installed)
{
    return testing_windows_build() || (zh_cn_installed && name == LOADED_GBK_LOCALE);
}

void expect_named_consoles(const std::string& locale_folder, bool zh_cn_installed)
{
    for (const NamedLocale& l : NAMED_LOCALES) {
        TempDir dir;
        RunOptions options;
        options.locale = l.name;
        options.locale_folder = locale_folder;
        const bool gbk_console =
            l.console == Console::loaded ? gbk_when_loaded(l.name, zh_cn_installed) : l.console == Console::gbk;
        Result run = run_roster(dir, "0\n", options);
        EXPECT_EQ(hex(run.out), hex(gbk_console ? gbk(MAIN_MENU) : MAIN_MENU))
            << "LC_ALL=" << l.name << ", LOCPATH=" << locale_folder;
        EXPECT_EQ(run.status, 0) << l.name;
    }
}

}  // namespace

TEST(EntryCharset, TheLocalesNameDecidesWithNoLocaleInstalled)
{
    TempDir empty_locales;
    expect_named_consoles(empty_locales.path(), false);
}

TEST(EntryCharset, ANameWithoutCodesetLoadsTheLocale)
{
    if (!loaded_gbk_locale_built())
        GTEST_SKIP() << NO_LOADED_GBK_LOCALE;
    expect_named_consoles(TEST_LOCALES, true);
}

// The tests' own locale folder is for the program alone: under Wine, Wine itself would load a
// locale from it and name files on disk in that locale's set. A file name typed at the rename
// question lands on disk the same whichever folder the run is given.
TEST(EntryCharset, TheTestsLocaleFolderLeavesNamesOnDiskAsTheyAre)
{
    TempDir empty_locales;
    for (const std::string& locale : {std::string("C.UTF-8"), GBK_LOCALE}) {
        std::string (*encode)(std::string_view) = locale == GBK_LOCALE ? gbk : [](std::string_view s) {
            return std::string(s);
        };
        const std::string input = encode("1\n1\n" + ZHANG_SAN + "n\ny\n名单.dat\n0\n");
        std::vector<std::string> names[2];
        std::string outs[2];
        for (int i = 0; i < 2; ++i) {
            TempDir dir;
            RunOptions options;
            options.locale = locale;
            options.locale_folder = i == 0 ? empty_locales.path() : TEST_LOCALES;
            Result run = run_roster(dir, input, options);
            names[i] = dir.names();
            outs[i] = run.out;
        }
        EXPECT_EQ(names[0], names[1]) << locale;
        EXPECT_EQ(hex(outs[0]), hex(outs[1])) << locale;
        if (!testing_windows_build()) {
            EXPECT_EQ(names[0], std::vector<std::string>{encode("名单.dat")}) << locale;
        }
    }
}
