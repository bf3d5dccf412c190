// The CSV round trip through real spreadsheet programs: a roster exported, opened by gnumeric's
// ssconvert or by LibreOffice as a spreadsheet file, saved again as CSV and imported gives back
// the data file, except for exactly what README says a spreadsheet changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

constexpr int TOOL_SECONDS = 180;

bool have_command(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in the folder with a UTF-8 locale of the C library's own, the folder as
// home, and a time bound; its output goes to tool.log there. Gives whether it succeeded.
bool run_tool(const TempDir& dir, const std::string& command)
{
    std::string line = "cd '" + dir.path() + "' && HOME='" + dir.path() + "' LC_ALL=C.UTF-8 timeout " +
                       std::to_string(TOOL_SECONDS) + " " + command + " >>tool.log 2>&1";
    return std::system(line.c_str()) == 0;
}

// Names and genders that a spreadsheet would evaluate or convert, Chinese texts, texts that
// begin with the text mark, a tab; scores at the edges of float32.
std::vector<StudentRecord> fixture_roster()
{
    const float largest = std::numeric_limits<float>::max();
    const float smallest_subnormal = std::numeric_limits<float>::denorm_min();
    return {
        make_record(1001, "张三", "男", 2003, 5, {85.25f, 0.1f, -0.0f, largest}),
        make_record(1002, "=1+1", "女", 2004, 11, {smallest_subnormal, 60, 70, 80}),
        make_record(1003, "+1", "0012", -2147483647 - 1, 2147483647, {0.1f, 0.2f, 0.3f, 99.99f}),
        make_record(1004, "1e5", "1/2", 2001, 12, {1e-45f, 3.4028235e38f, 1, 2}),
        make_record(1005, "=HYPER", "-1", 2002, 1, {100, 100, 100, 100}),
        make_record(1006, "0012", "@", 2000, 2, {59.5f, 60.5f, 61.5f, 62.5f}),
        make_record(1007, "1/2", "+", 2000, 3, {1, 2, 3, 4}),
        make_record(1008, "欧阳小明", "女", 2000, 4, {88, 77, 66, 55}),
        make_record(1009, "'引号", "'", 2000, 5, {1, 1, 1, 1}),
        make_record(1010, "制\t表", "男", 2000, 6, {-0.0f, -0.0f, -0.0f, -0.0f}),
    };
}

void drop_first_byte(char* text, std::size_t size)
{
    std::memmove(text, text + 1, size - 1);
    text[size - 1] = '\0';
}

void remove_byte(char* text, std::size_t size, char byte)
{
    while (char* found = static_cast<char*>(std::memchr(text, byte, std::strlen(text))))
        drop_first_byte(found, size - static_cast<std::size_t>(found - text));
}

// What README says a spreadsheet changes: -0.0 comes back as 0 (both programs write it "0"); a
// text that begins with the text mark loses it where the program drops the mark on reading;
// LibreOffice drops the tab.
struct Changes {
    bool drops_text_mark;
    bool drops_tab;
};

std::vector<StudentRecord> as_given_back(std::vector<StudentRecord> records, Changes changes)
{
    for (StudentRecord& record : records) {
        for (float* value : {&record.scores[0], &record.scores[1], &record.scores[2], &record.scores[3], &record.average})
            if (*value == 0 && std::signbit(*value))
                *value = 0;
        if (changes.drops_text_mark && record.name[0] == '\'')
            drop_first_byte(record.name, NAME_SIZE);
        if (changes.drops_text_mark && record.gender[0] == '\'')
            drop_first_byte(record.gender, GENDER_SIZE);
        if (changes.drops_tab)
            remove_byte(record.name, NAME_SIZE, '\t');
    }
    return records;
}

// Exports the fixture, lets convert turn roster.csv into back.csv, imports that, and compares.
void expect_round_trip(const std::function<bool(const TempDir&)>& convert, Changes changes)
{
    TempDir from;
    const std::string original = data_file(fixture_roster());
    from.write("Kavrel.dat", original);
    Result exported = run_with_arguments(from, {"--export-csv"});
    ASSERT_EQ(exported.status, 0) << exported.err;

    TempDir work;
    work.write("roster.csv", exported.out);
    ASSERT_TRUE(convert(work)) << work.read("tool.log");
    ASSERT_TRUE(work.exists("back.csv")) << work.read("tool.log");

    TempDir to;
    to.write("back.csv", work.read("back.csv"));
    Result imported = run_with_arguments(to, {"--import-csv", "back.csv"});
    EXPECT_EQ(imported.err, "") << work.read("back.csv");
    EXPECT_EQ(imported.out, screens::imported(10));
    EXPECT_EQ(hex(to.read("Kavrel.dat")), hex(data_file(as_given_back(fixture_roster(), changes))))
        << work.read("back.csv");
}

TEST(CsvSpreadsheet, GnumericGivesBackTheRosterButForWhatReadmeLists)
{
    if (!have_command("ssconvert"))
        GTEST_SKIP() << "ssconvert (Debian's gnumeric) is not installed";
    expect_round_trip(
        [](const TempDir& dir) {
            return run_tool(dir, "ssconvert --import-encoding=UTF-8 roster.csv roster.gnumeric") &&
                   run_tool(dir, "ssconvert roster.gnumeric back.csv");
        },
        {.drops_text_mark = true, .drops_tab = false});
}

TEST(CsvSpreadsheet, LibreOfficeGivesBackTheRosterButForWhatReadmeLists)
{
    if (!have_command("soffice"))
        GTEST_SKIP() << "soffice (Debian's libreoffice-calc-nogui) is not installed";
    // A profile of its own in the folder, so no other LibreOffice and no user's settings count.
    const std::string soffice = "soffice -env:UserInstallation=file://$PWD/profile --headless ";
    expect_round_trip(
        [&](const TempDir& dir) {
            return run_tool(dir, soffice + "--infilter=CSV:44,34,76,1 --convert-to ods roster.csv") &&
                   run_tool(dir, soffice +
                                     "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false' "
                                     "--outdir out roster.ods") &&
                   run_tool(dir, "mv out/roster.csv back.csv");
        },
        {.drops_text_mark = false, .drops_tab = true});
}

}  // namespace
