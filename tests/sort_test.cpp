// Main-menu entry 4: the order the sort leaves, seen in the saved data file, and what each
// answer to the save question writes and what the listing after it shows.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <vector>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// P and Q share the average 80, so only their names and numbers tell which of the two comes first
// after a sort; R at 90 and S at 70 lie on either side of them.
const Student P{make_record(1, "张三", "男", 2003, 5, {80, 80, 80, 80}),
                "1     张三   男   2003-5 80.0 80.0 80.0 80.0 80.0 \n"};
const Student Q{make_record(2, "李四", "女", 2004, 6, {80, 80, 80, 80}),
                "2     李四   女   2004-6 80.0 80.0 80.0 80.0 80.0 \n"};
const Student R{make_record(3, "王五", "男", 2003, 7, {90, 90, 90, 90}),
                "3     王五   男   2003-7 90.0 90.0 90.0 90.0 90.0 \n"};
const Student S{make_record(4, "赵六", "女", 2002, 8, {70, 70, 70, 70}),
                "4     赵六   女   2002-8 70.0 70.0 70.0 70.0 70.0 \n"};
// The four scores of 50 would give an average of 50, so with_average puts the NaN in afterwards;
// the row shows it as nan, padded to the width of the other averages.
const Student N{with_average(make_record(5, "钱七", "男", 2003, 9, {50, 50, 50, 50}), std::nanf("")),
                "5     钱七   男   2003-9 50.0 50.0 50.0 50.0 nan  \n"};

// The pause after the table takes no line of the typed input, so the tests supply no answer for
// it.
std::string listing_of(const std::vector<Student>& students)
{
    return table_of(students) + PAUSE;
}

// The expected orders pin an exchange sort that is not stable: with 80, 80, 90, R trades places
// with P, which lands behind Q and gives R, Q, P. A stable sort would give R, P, Q and fail the
// first case.
TEST(Sort, OrdersByAverageHighestFirst)
{
    struct Case {
        const char* label;
        std::vector<Student> stored;
        std::vector<Student> sorted;
    } cases[] = {
        {"80, 80, 90: the first exchange carries the first 80 past the second", {P, Q, R}, {R, Q, P}},
        {"90, 80, 80 stays as it is", {R, P, Q}, {R, P, Q}},
        {"already sorted", {R, P, S}, {R, P, S}},
        {"equal averages keep their order when nothing greater lies behind them", {P, Q}, {P, Q}},
        {"one record", {S}, {S}},
        {"empty roster", {}, {}},
        {"a NaN average in front is never passed by a greater one", {N, S, R}, {N, R, S}},
        {"nothing counts as greater than a NaN average", {S, N, R}, {R, N, S}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", file_of(c.stored));
        // 4 opens the sort, 1 saves to the data file, and 0 leaves from the main menu, which is
        // why that menu is expected twice.
        Result run = run_roster(dir, "4\n1\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + listing_of(c.sorted) + MAIN_MENU) << c.label;
        // Comparing bytes lets the NaN records match, since a NaN compared as a number is unequal
        // even to itself.
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(file_of(c.sorted))) << c.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
    }
}

// Where the data file is not rewritten, the listing must show the stored order P, Q, R, although
// the sort has already run; so it follows the file and not the sorted result.
TEST(Sort, SaveAnswerDecidesWhatIsWrittenAndListed)
{
    const std::vector<Student> stored = {P, Q, R};
    const std::vector<Student> sorted = {R, Q, P};
    struct Case {
        const char* label;
        const char* answer;
        std::string prompts;              // printed between the question and the listing
        std::vector<Student> data_file;   // the data file afterwards, which the listing shows
        const char* other_file;           // a file written besides the data file, if any
    } cases[] = {
        {"1 saves to the data file", "1\n", "", sorted, nullptr},
        {"2 saves under a new name only", "2\nsorted.dat\n", SAVE_AS_PROMPT, stored, "sorted.dat"},
        {"2 with the data file's own name", "2\nKavrel.dat\n", SAVE_AS_PROMPT, sorted, nullptr},
        {"3 saves nothing", "3\n", "", stored, nullptr},
        {"0 saves nothing", "0\n", "", stored, nullptr},
        {"4 saves nothing", "4\n", "", stored, nullptr},
        {"an answer that is no number saves nothing", "x1\n", "", stored, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", file_of(stored));
        // The closing 0 is for the main menu. In the case whose answer is also 0, the first one
        // answers the save question and the second leaves.
        Result run = run_roster(dir, std::string("4\n") + c.answer + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + c.prompts + listing_of(c.data_file) + MAIN_MENU) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(file_of(c.data_file))) << c.label;
        std::vector<std::string> names = {"Kavrel.dat"};
        if (c.other_file) {
            EXPECT_EQ(hex(dir.read(c.other_file)), hex(file_of(sorted))) << c.label;
            // The vectors are compared in order, so the extra name has to follow Kavrel.dat.
            names.push_back(c.other_file);
        }
        EXPECT_EQ(dir.names(), names) << c.label;
    }
}

// The save's own message and pause end the entry: no listing follows a save that failed.
TEST(Sort, FailedSaveEndsTheEntryWithoutListing)
{
    TempDir dir;
    dir.write("Kavrel.dat", file_of({P, Q, R}));
    // The fresh folder has no subfolder named no, so the save cannot open its target; the 0 then
    // reaches the main menu.
    Result run = run_roster(dir, "4\n2\nno/such.dat\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + SAVE_AS_PROMPT + CANNOT_OPEN +
                           no_folder_cause("no/such.dat") + PAUSE + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(file_of({P, Q, R})));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

}  // namespace
