// The main loop and the maintenance menu, driven through the real binary.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// An untouched run draws the menu once and ends with status 0.
TEST(MainMenu, DrawsTheMenuAndLeavesWithZero)
{
    TempDir dir;
    Result run = run_roster(dir, "0\n");
    EXPECT_EQ(run.out, MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    // Leaving must not create a data file; choice 3 in the same empty folder would write one.
    EXPECT_TRUE(dir.names().empty());
}

// The menu is drawn once at the start and once after each refused choice, so 8, 100 and -1 give 1
// + 3 = 4 screens. In "x 1" the 1 goes with its line, or it would count as a choice of its own.
// Empty lines redraw nothing: "+8" gives the second screen and "-0" leaves as 0 does. End of input
// also ends with status 0.
TEST(MainMenu, ChoicesOutsideTheMenuRedrawIt)
{
    struct Case {
        const char* label;
        const char* input;
        int screens;
    } cases[] = {
        {"8, 100 and -1", "8\n100\n-1\n0\n", 4},
        {"letters are thrown away with their line", "abc\nx 1\n0\n", 3},
        {"a number beyond int32", "99999999999\n0\n", 2},
        {"empty lines, blanks and a plus sign before the choice", "\n\n  +8\n-0\n", 2},
        {"end of input", "8\n", 2},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Result run = run_roster(dir, c.input);
        std::string expected;
        for (int i = 0; i < c.screens; ++i)
            expected += MAIN_MENU;
        EXPECT_EQ(run.out, expected) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
    }
}

// The first 7 opens the maintenance menu; 4, 5, 6, 7 and q each only redraw it, giving 1 + 5 = 6
// screens. The first 0 goes back to the main menu and the second ends the run.
TEST(MainMenu, MaintenanceMenuComesBackToTheMainMenu)
{
    TempDir dir;
    Result run = run_roster(dir, "7\n4\n5\n6\n7\nq\n0\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU +
                           MAINTENANCE_MENU + MAINTENANCE_MENU + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
}

// Bytes after the records, which any rewrite of the file would drop.
std::string stored_with_tail()
{
    // Without the tail, saving the same two records again could leave identical bytes and go
    // unnoticed.
    return data_file({zhang(), li()}) + "tail";
}

TEST(MainMenu, SaveBeforeAnythingIsLoadedKeepsTheStoredRoster)
{
    struct Case {
        const char* label;
        bool exists;
        std::string stored;
        std::string saved;
    } cases[] = {
        {"a data file with records", true, stored_with_tail(), stored_with_tail()},
        {"an empty data file", true, "", ""},
        {"no data file: the empty roster is written", false, "", std::string(4, '\0')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // An empty file and a missing one are different cases: the first must stay at 0 bytes, the
        // second becomes a count of 0 in four bytes.
        if (c.exists)
            dir.write("Kavrel.dat", c.stored);
        Result run = run_roster(dir, "3\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + MAIN_MENU) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(c.saved)) << c.label;
        // The save may leave no other file beside the data file.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << c.label;
    }
}

// The cases that list first have a loaded roster in memory, so a save on the way out would have
// records to write and would drop the tail. In the last case the 7 still reaches the main menu
// after the listing, so the pause takes no line of this input.
TEST(MainMenu, LeavingSavesNothing)
{
    const std::string listing = LISTING_HEADER + listed_zhang(1) + listed_li(2) + PAUSE;
    struct Case {
        const char* label;
        const char* input;
        std::string out;
    } cases[] = {
        {"0 at once", "0\n", MAIN_MENU},
        {"0 after a listing", "2\n0\n", MAIN_MENU + listing + MAIN_MENU},
        {"end of input at once", "", MAIN_MENU},
        {"end of input after a listing", "2\n", MAIN_MENU + listing + MAIN_MENU},
        {"end of input at the maintenance menu", "2\n7\n", MAIN_MENU + listing + MAIN_MENU + MAINTENANCE_MENU},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", stored_with_tail());
        Result run = run_roster(dir, c.input);
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(stored_with_tail())) << c.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << c.label;
    }
}

// A dialogue that cannot be shown is not gone on with: the run ends at the first write that
// fails, with status 1 and one line naming the cause, and none of the answers after it is
// taken (here "3", which would have written a new data file).
TEST(MainMenu, ADialogueThatCannotBeShownEndsWithStatus1)
{
    struct Case {
        const char* label;
        std::string standard_output;
        std::string cause;
        // Cases that leave this out run without a size limit. The last one lets the whole main
        // menu through plus 10 bytes, so the write of the maintenance menu is the one that fails.
        rlim_t file_size_limit = RLIM_INFINITY;
    } cases[] = {
        {"a full disk", "/dev/full", DISK_FULL},
        {"a closed standard output", "closed", NOT_OPEN},
        {"a file that takes the main menu, not the next one", "shown", past_size_limit(testing_windows_build()),
         MAIN_MENU.size() + 10},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Made in every case, so the final check of the folder is the same for all three.
        dir.write("shown", "");
        RunOptions options;
        // Only "shown" is turned into a path in the temporary folder; the other values go to the
        // harness as they are.
        options.standard_output = c.standard_output == "shown" ? dir.file("shown") : c.standard_output;
        options.file_size_limit = c.file_size_limit;
        Result run = run_roster(dir, "7\n0\n3\n0\n", options);
        EXPECT_EQ(run.err, output_failure("菜单和提示", c.cause)) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        // No Kavrel.dat here shows that the 3 was never acted on.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"shown"}) << c.label;
    }
}

}  // namespace
