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

// LibreOffice with a profile of its own in the folder, so no other LibreOffice and no user's
// settings count; and its CSV filter that writes numbers in full.
const std::string SOFFICE = "soffice -env:UserInstallation=file://$PWD/profile --headless ";
const std::string LIBREOFFICE_CSV = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false";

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

// Texts that a spreadsheet would take for a formula after trimming blanks, or for an error.
std::vector<StudentRecord> marked_roster()
{
    return {
        make_record(2001, " =NOW()", "#N/A", 2000, 1, {1, 2, 3, 4}),
        make_record(2002, "#DIV/0!", "#REF!", 2000, 2, {1, 2, 3, 4}),
        make_record(2003, "#VALUE!", "#NUM!", 2000, 3, {1, 2, 3, 4}),
        make_record(2004, "#NAME?", " +1", 2000, 4, {1, 2, 3, 4}),
        make_record(2005, "#NULL!", " @A", 2000, 5, {1, 2, 3, 4}),
        make_record(2006, "  -x", "#n/a", 2000, 6, {1, 2, 3, 4}),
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

// Exports the roster, lets convert turn roster.csv into back.csv, imports that, and compares.
void expect_round_trip(const std::vector<StudentRecord>& roster, const std::function<bool(const TempDir&)>& convert,
                       Changes changes)
{
    TempDir from;
    const std::string original = data_file(roster);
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
    EXPECT_EQ(imported.out, screens::imported(static_cast<int>(roster.size())));
    EXPECT_EQ(hex(to.read("Kavrel.dat")), hex(data_file(as_given_back(roster, changes))))
        << work.read("back.csv");
}

TEST(CsvSpreadsheet, GnumericGivesBackTheRosterButForWhatReadmeLists)
{
    if (!have_command("ssconvert"))
        GTEST_SKIP() << "ssconvert (Debian's gnumeric) is not installed";
    for (const auto& roster : {fixture_roster(), marked_roster()})
        expect_round_trip(
            roster,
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
    // Read as it stands, and with "trim spaces" (the eleventh option).
    for (const char* filter : {"CSV:44,34,76,1", "CSV:44,34,76,1,,0,false,true,false,false,true"})
        for (const auto& roster : {fixture_roster(), marked_roster()})
            expect_round_trip(
                roster,
                [&](const TempDir& dir) {
                    return run_tool(dir, SOFFICE + "--infilter=" + filter + " --convert-to ods roster.csv") &&
                           run_tool(dir, SOFFICE + "--convert-to '" + LIBREOFFICE_CSV + "' --outdir out roster.ods") &&
                           run_tool(dir, "mv out/roster.csv back.csv");
                },
                {.drops_text_mark = false, .drops_tab = true});
}

// The marked texts read by each program: text cells, not one formula or error among them.
TEST(CsvSpreadsheet, MarkedTextsBecomeNeitherFormulasNorErrors)
{
    if (!have_command("ssconvert") || !have_command("soffice"))
        GTEST_SKIP() << "ssconvert (Debian's gnumeric) or soffice (libreoffice-calc-nogui) is not installed";
    TempDir dir;
    dir.write("Kavrel.dat", data_file(marked_roster()));
    Result exported = run_with_arguments(dir, {"--export-csv", "--output", "roster.csv"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(run_tool(dir, "ssconvert --import-encoding=UTF-8 roster.csv roster.gnumeric && sh -c 'zcat roster.gnumeric > gnumeric.xml'"))
        << dir.read("tool.log");
    ASSERT_TRUE(run_tool(dir, SOFFICE + "--infilter=CSV:44,34,76,1,,0,false,true,false,false,true --convert-to ods roster.csv"
                                       " && python3 -c 'import zipfile; open(\"libreoffice.xml\", \"wb\").write("
                                       "zipfile.ZipFile(\"roster.ods\").read(\"content.xml\"))'"))
        << dir.read("tool.log");
    // gnumeric: an error cell has ValueType 50, a formula cell no ValueType and text from '='.
    const std::string gnumeric = dir.read("gnumeric.xml");
    EXPECT_EQ(gnumeric.find("ValueType=\"50\""), std::string::npos) << gnumeric;
    EXPECT_EQ(gnumeric.find("\">="), std::string::npos) << gnumeric;
    EXPECT_NE(gnumeric.find(" =NOW()"), std::string::npos) << gnumeric;
    // LibreOffice: a formula cell has table:formula, an error one the value type "error".
    const std::string libreoffice = dir.read("libreoffice.xml");
    EXPECT_EQ(libreoffice.find("table:formula"), std::string::npos) << libreoffice;
    EXPECT_EQ(libreoffice.find("value-type=\"error\""), std::string::npos) << libreoffice;
    EXPECT_NE(libreoffice.find("&apos; =NOW()"), std::string::npos) << libreoffice;
}

// A teacher's edit: the export opened in LibreOffice, one score changed (in the sheet's own
// file, as a script can change it), saved as CSV and imported. The score is in place, the
// stale 平均 is not a refusal: the average is computed again and the rows counted.
TEST(CsvSpreadsheet, AScoreChangedInLibreOfficeIsImportedWithItsAverageComputed)
{
    if (!have_command("soffice") || !have_command("python3"))
        GTEST_SKIP() << "soffice (Debian's libreoffice-calc-nogui) or python3 is not installed";
    const std::vector<StudentRecord> roster = {
        zhang(),                                                    // average 85.5
        make_record(1002, "李四", "女", 2004, 11, {90, 85, 77.5f, 60}),  // 78.125
        wang(),                                                     // 93
        make_record(1004, "赵六", "女", 2003, 7, {61, 72.5f, 83, 94.25f}),  // 77.6875
    };
    std::vector<StudentRecord> edited = roster;
    edited[0] = make_record(1001, "张三", "男", 2003, 5, {95.5f, 90, 78, 88.5f});
    // 张三's 计算机导论 85.5 becomes 95.5; with the format, the 平均 column shows 0.00.
    const std::string edit_sheet = R"(
import re, sys, zipfile
with zipfile.ZipFile("roster.ods") as sheet:
    files = {name: sheet.read(name) for name in sheet.namelist()}
content = files["content.xml"].decode()
old = 'office:value="85.5" calcext:value-type="float"><text:p>85.5</text:p>'
assert old in content
content = content.replace(old, old.replace("85.5", "95.5"), 1)
if sys.argv[1] == "0.00":
    content = content.replace("</office:automatic-styles>",
        '<number:number-style style:name="N2"><number:number number:decimal-places="2" '
        'number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>'
        '<style:style style:name="average" style:family="table-cell" style:parent-style-name="Default" '
        'style:data-style-name="N2"/></office:automatic-styles>', 1)
    def format_last(row):
        cells = row.group(0).split("<table:table-cell ")
        cells[10] = 'table:style-name="average" ' + cells[10]
        return "<table:table-cell ".join(cells)
    content = re.sub(r"<table:table-row .*?</table:table-row>", format_last, content)
files["content.xml"] = content.encode()
with zipfile.ZipFile("roster.ods", "w") as sheet:
    sheet.writestr(zipfile.ZipInfo("mimetype"), files.pop("mimetype"))
    for name, data in files.items():
        sheet.writestr(name, data, zipfile.ZIP_DEFLATED)
)";
    struct Case {
        const char* label;
        const char* format;
        const char* as_shown;  // the ninth option of the CSV filter
        int recomputed;
    };
    const Case cases[] = {
        {"the score changed", "General", "false", 1},
        {"the score changed, 平均 shown and saved as 0.00", "0.00", "true", 3},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(roster));
        dir.write("edit_sheet.py", edit_sheet);
        ASSERT_EQ(run_with_arguments(dir, {"--export-csv", "--output", "roster.csv"}).status, 0) << c.label;
        std::string to_csv = std::string("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,") + c.as_shown +
                             ",false,false";
        ASSERT_TRUE(run_tool(dir, SOFFICE + "--infilter=CSV:44,34,76,1 --convert-to ods roster.csv") &&
                    run_tool(dir, std::string("python3 edit_sheet.py ") + c.format) &&
                    run_tool(dir, SOFFICE + "--convert-to '" + to_csv + "' --outdir out roster.ods"))
            << c.label << dir.read("tool.log");
        Result imported = run_with_arguments(dir, {"--import-csv", "--replace", "out/roster.csv"});
        EXPECT_EQ(imported.err, "") << c.label << dir.read("out/roster.csv");
        EXPECT_EQ(imported.out, screens::imported_noting(4, {screens::averages_recomputed(c.recomputed)}))
            << c.label << dir.read("out/roster.csv");
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file(edited))) << c.label << dir.read("out/roster.csv");
    }
}

}  // namespace
