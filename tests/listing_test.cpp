// The listing table: the header, rows whose values overrun their columns, the one-decimal
// display of scores with halves away from zero, and listings of empty, full and unchanged rosters.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "console/listing.h"
#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Each value goes straight to format_score, without running the program, and the result is
// compared with its padding: a short text is filled with blanks to five characters, a longer one
// stays whole. Rounding works on the float as stored, not on the decimal written here. 85.25 is
// exact in binary and so a true tie; rounding ties to even would give 85.2 instead of 85.3.
TEST(FormatScore, OneDecimalHalvesAwayFromZeroLeftAlignedInFive)
{
    // (60 + 60 + 60 + 59.9) / 4 is 59.975, taken here as make_record computes it rather than as a
    // literal.
    const float nearest_59_975 = make_record(1, "a", "b", 1, 1, {60, 60, 60, 59.9f}).average;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Whole parts longer than 17 digits are rounded to 17 and filled up with zeros. 2^60 is
    // 1152921504606846976: its first 17 digits round up from ...8469 to ...8470, and two zeros
    // follow. Signs depend on the kind of value: minus zero and minus infinity keep theirs, a
    // not-a-number loses it.
    struct Case {
        const char* label;
        float value;
        const char* shown;
    } cases[] = {
        {"85.25 is a tie that goes up", 85.25f, "85.3 "},
        {"85.75 likewise", 85.75f, "85.8 "},
        {"-0.25 goes away from zero", -0.25f, "-0.3 "},
        {"2.5 needs no rounding", 2.5f, "2.5  "},
        {"the float nearest 59.975 lies below it yet rounds to 60.0", nearest_59_975, "60.0 "},
        {"99.95 is stored as 99.9499969... and rounds down", 99.95f, "99.9 "},
        {"0.05 is stored as 0.0500000007... and rounds up", 0.05f, "0.1  "},
        {"100 fills the field", 100, "100.0"},
        {"a longer value is not cut", 1234.5f, "1234.5"},
        {"zero", 0, "0.0  "},
        {"minus zero keeps its sign", -0.0f, "-0.0 "},
        {"a small negative value that rounds to zero keeps its sign", -0.04f, "-0.0 "},
        {"the last float below 2^24", 16777215, "16777215.0"},
        {"2^24", 16777216, "16777216.0"},
        {"the float nearest 1e17 has 17 digits and shows them all", 1e17f, "99999998430674944.0"},
        {"the next float, past 1e17, is cut to 17 digits", std::nextafter(1e17f, inf), "100000007020609540.0"},
        {"1e20: zeros after the 17th digit", 1e20f, "100000002004087730000.0"},
        {"2^60: the 17th digit rounded up", std::ldexp(1.0f, 60), "1152921504606847000.0"},
        {"the largest float", FLT_MAX, "340282346638528860000000000000000000000.0"},
        {"the most negative float", -FLT_MAX, "-340282346638528860000000000000000000000.0"},
        {"infinity", inf, "inf  "},
        {"minus infinity", -inf, "-inf "},
        {"not a number", nan, "nan  "},
        {"not a number with its sign bit set", -nan, "nan  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_score(c.value), c.shown) << c.label;
}

// A listing of a data file holding these records, from the main menu on.
std::string listing_of(const std::string& rows)
{
    // Fits the input "2\n0\n": the listing ends with its pause, the loop draws the menu again, and
    // 0 leaves from there.
    return MAIN_MENU + LISTING_HEADER + rows + PAUSE + MAIN_MENU;
}

TEST(Listing, TheHeaderAndTheWorkedRowHaveTheirDocumentedWidths)
{
    // Widths count GBK bytes, two for a Chinese character; UTF-8 would give three, so the text is
    // converted before it is measured. The 1 added is the newline.
    EXPECT_EQ(gbk(LISTING_HEADER).size(), 66u + 1);
    TempDir dir;
    dir.write("Kavrel.dat", data_file({zhang()}));
    const std::string row = listed_zhang(1);
    // 5 for the row number, 6 for the student number, 7 for the name, 5 for the gender with its
    // blanks, 7 for "2003-5 " and five scores of 5 make 55.
    EXPECT_EQ(gbk(row).size(), 55u + 1);
    EXPECT_EQ(run_roster(dir, "2\n0\n").out, listing_of(row));
}

// Columns have a least width and no greatest one, so a long value loses nothing and moves what
// follows. A name is padded to 7 bytes: 8 bytes touch the gender, and 9 push it one further. The
// gender is different: even one of 5 bytes keeps two blanks before a four-digit year.
TEST(Listing, RowsWhoseValuesOverrunTheirColumnsPushTheRestRight)
{
    StudentRecord no_zero_byte = zhang();
    // Fills the field to its last byte, so nothing inside it ends the text and the listing has to
    // stop at NAME_SIZE by itself.
    std::memcpy(no_zero_byte.name, "ABCDEFGHIJ", NAME_SIZE);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        StudentRecord record;
        std::string row;
    } cases[] = {
        {"a six-digit number meets the name", make_record(202101, "张三", "男", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    202101张三   男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a seven-digit number", make_record(2021001, "张三", "男", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    2021001张三   男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a name of 9 bytes", make_record(1001, "欧阳小明A", "男", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    1001  欧阳小明A男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a name of 8 bytes", make_record(1001, "欧阳小明", "男", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    1001  欧阳小明男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a gender of 5 bytes", make_record(1001, "张三", "男女B", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    1001  张三   男女B  2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a two-digit month", make_record(1001, "张三", "男", 2003, 12, {85.5f, 90, 78, 88.5f}),
         "1    1001  张三   男   2003-12 85.5 90.0 78.0 88.5 85.5 \n"},
        {"a negative number and a short year", make_record(-7, "张三", "男", 999, 5, {85.5f, 90, 78, 88.5f}),
         "1    -7    张三   男    999-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"an average of 85.25", make_record(1001, "张三", "男", 2003, 5, {85, 90, 78, 88}),
         "1    1001  张三   男   2003-5 85.0 90.0 78.0 88.0 85.3 \n"},
        {"scores of 100 leave no blank between them", make_record(1001, "张三", "男", 2003, 5, {100, 100, 100, 100}),
         "1    1001  张三   男   2003-5 100.0100.0100.0100.0100.0\n"},
        {"values that are not finite", with_average(make_record(1001, "张三", "男", 2003, 5, {inf, -inf, nan, 0}), nan),
         "1    1001  张三   男   2003-5 inf  -inf nan  0.0  nan  \n"},
        {"a stored name without its zero byte is shown up to its width", no_zero_byte,
         "1    1001  ABCDEFGHIJ男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
        {"control bytes in a name and a gender pass unchanged off a terminal",
         make_record(1001, "\x1b]0;XY\x07", "\x1b[2J", 2003, 5, {85.5f, 90, 78, 88.5f}),
         "1    1001  \x1b]0;XY\x07\x1b[2J  2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
    };
    // Each case gets its own folder and a file with one record, so the row number is 1 throughout.
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({c.record}));
        EXPECT_EQ(run_roster(dir, "2\n0\n").out, listing_of(c.row)) << c.label;
    }
}

// The file exists and holds no records; the header and the pause still appear.
TEST(Listing, EmptyRosterShowsTheHeaderAlone)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({}));
    EXPECT_EQ(run_roster(dir, "2\n0\n").out, listing_of(""));
}

TEST(Listing, FullRosterShowsFortyRowsNumberedInOrder)
{
    std::string rows;
    // The months run through 1 + i % 12, so rows 9 to 11 have two-digit months and stand one byte
    // wider, while row 12 is back at month 1. These rows must agree with what numbered_records
    // stores.
    for (int i = 1; i <= 40; ++i)
        rows += row(i, std::to_string(1000 + i) + "  学生   女   2000-" + std::to_string(1 + i % 12) +
                           " 60.0 70.0 80.0 90.0 75.0 \n");
    TempDir dir;
    dir.write("Kavrel.dat", data_file(numbered_records(40)));
    EXPECT_EQ(run_roster(dir, "2\n0\n").out, listing_of(rows));
}

// The second listing must start from the same roster: records loaded again and added to those in
// memory would show as four rows.
TEST(Listing, ListingTwiceShowsTheSameTableAndLeavesTheFile)
{
    const std::string stored = data_file({zhang(), make_record(1002, "李四", "女", 2004, 12, {60, 70, 80, 90})});
    const std::string rows = listed_zhang(1) + row(2, "1002  李四   女   2004-12 60.0 70.0 80.0 90.0 75.0 \n");
    TempDir dir;
    dir.write("Kavrel.dat", stored);
    // The second 2 also shows that the pause takes no line from piped input; otherwise it would be
    // swallowed and one listing would be missing.
    Result run = run_roster(dir, "2\n2\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + LISTING_HEADER + rows + PAUSE + MAIN_MENU + LISTING_HEADER + rows + PAUSE + MAIN_MENU);
    expect_folder(dir, {{"Kavrel.dat", stored}}, "listed twice");
}

}  // namespace
