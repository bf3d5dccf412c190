// Lines longer than a terminal's own line limit of 4095 bytes: refused whole and typed again,
// dropped as they arrive, so memory stays bounded whatever their length.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

constexpr long PEAK_MEMORY_LIMIT_KIB = 16 * 1024;
// Under Wine the process also holds Wine's own libraries: about 17 MiB before the program runs.
constexpr long WINE_MEMORY_KIB = 32 * 1024;
constexpr std::size_t HUNDRED_MB = 100'000'000;

// The program's memory is watched while its input is written, so only a run fed a long line
// is sure to be seen; that is also the run where memory could grow.
void expect_bounded_memory(const Result& run, const std::string& label)
{
    EXPECT_GT(run.peak_memory_kib, 0) << label << ": the run was never seen";
    EXPECT_LT(run.peak_memory_kib, PEAK_MEMORY_LIMIT_KIB + (testing_windows_build() ? WINE_MEMORY_KIB : 0)) << label;
}

TEST(LongLine, ALineOverTheLimitIsRefusedWholeAndTheProgramGoesOn)
{
    const std::string listing = LISTING_HEADER + listed_zhang(1) + PAUSE + MAIN_MENU;
    struct Case {
        const char* label;
        std::string line;  // typed at the main menu, before "2" (list) and "0"
        std::string shown;
    } cases[] = {
        {"4095 bytes are a line: a number with 4094 leading zeros chooses 2", std::string(4094, '0') + "2\n",
         listing + listing},
        {"4096 bytes are refused, not cut to a number", std::string(4095, '0') + "2\n", LINE_TOO_LONG + listing},
        {"a line of 100 MB", std::string(HUNDRED_MB, 'x') + "\n", LINE_TOO_LONG + listing},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        RunOptions options;
        options.measure_memory = true;
        Result run = run_roster(dir, c.line + "2\n0\n", options);
        EXPECT_EQ(run.out, MAIN_MENU + c.shown) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        if (c.line.size() >= HUNDRED_MB)
            expect_bounded_memory(run, c.label);
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << c.label;
    }
}

TEST(LongLine, AnOverlongLastLineWithoutANewlineIsRefusedAndInputEnds)
{
    TempDir dir;
    RunOptions options;
    options.measure_memory = true;
    Result run = run_roster(dir, std::string(HUNDRED_MB, '7'), options);
    EXPECT_EQ(run.out, MAIN_MENU + LINE_TOO_LONG);
    EXPECT_EQ(run.status, 0);
    expect_bounded_memory(run, "an unended line of 100 MB");
}

}  // namespace
