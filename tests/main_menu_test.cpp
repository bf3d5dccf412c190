// The main loop and the maintenance menu, driven through the real binary.
#include <gtest/gtest.h>

#include "harness.h"

using namespace harness;

namespace {

TEST(MainMenu, DrawsTheMenuAndLeavesWithZero)
{
    TempDir dir;
    Result run = run_roster(dir, "0\n");
    EXPECT_EQ(run.out, MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(dir.names().empty());
}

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

TEST(MainMenu, MaintenanceMenuComesBackToTheMainMenu)
{
    TempDir dir;
    Result run = run_roster(dir, "7\n4\n5\n6\n7\nq\n0\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU + MAINTENANCE_MENU +
                           MAINTENANCE_MENU + MAINTENANCE_MENU + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
