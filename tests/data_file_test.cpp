// The data file through the real binary: the bytes a save writes, what a load takes from a
// file and what it ignores, and the files it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Fills the bytes after a text's zero byte, which a save must carry through unchanged.
template <std::size_t N>
void fill_after_text(char (&field)[N], std::string_view junk)
{
    std::size_t start = std::strlen(field) + 1;
    ASSERT_LE(start + junk.size(), N);
    std::memcpy(field + start, junk.data(), junk.size());
}

StudentRecord with_junk(StudentRecord record, std::string_view name_junk, std::string_view gender_junk)
{
    fill_after_text(record.name, name_junk);
    fill_after_text(record.gender, gender_junk);
    return record;
}

TEST(DataFile, OneEnteredRecordIsWrittenByteForByte)
{
    TempDir dir;
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}) + "0\n");
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1) + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

TEST(DataFile, SavingFewerRecordsShortensTheFile)
{
    TempDir dir;
    Result three = run_roster(dir, new_roster_input({TYPED_ZHANG, TYPED_LI, TYPED_WANG}) + "0\n");
    EXPECT_EQ(three.out, MAIN_MENU + new_roster_screen(3) + MAIN_MENU);
    std::string saved = dir.read("Kavrel.dat");
    EXPECT_EQ(saved.size(), 148u);
    EXPECT_EQ(hex(saved), hex(data_file({zhang(), li(), wang()})));

    Result two = run_roster(dir, new_roster_input({TYPED_WANG, TYPED_LI}) + "0\n");
    EXPECT_EQ(two.out, MAIN_MENU + new_roster_screen(2) + MAIN_MENU);
    saved = dir.read("Kavrel.dat");
    EXPECT_EQ(saved.size(), 100u);
    EXPECT_EQ(hex(saved), hex(data_file({wang(), li()})));
}

// Entry 2 loads, entry 3 writes what was loaded: the records come back byte for byte, the
// bytes after the texts' zero bytes included, and nothing beyond the records is written.
TEST(DataFile, LoadThenSaveKeepsTheRecordsAndDropsWhatFollowsThem)
{
    StudentRecord a = with_junk(zhang(), "\x01\x7f\xff\x20\x41", "\x99\x01\x07");
    StudentRecord b = with_junk(li(), "\xaa\xbb\xcc\xdd\xee", "\xff\xfe\xfd");
    StudentRecord c = with_junk(wang(), "\x08\x09\x0a\x0d", "\x55\x55\x55");
    struct Case {
        const char* label;
        std::string stored;
        std::string listing;
        std::string saved;
    } cases[] = {
        {"records alone", data_file({a, b, c}), listed_zhang(1) + listed_li(2) + listed_wang(3), data_file({a, b, c})},
        {"text after the records", data_file({a, b}) + "left over", listed_zhang(1) + listed_li(2), data_file({a, b})},
        {"a whole record beyond the count", data_file(2, {a, b, c}), listed_zhang(1) + listed_li(2), data_file({a, b})},
        {"an empty roster with bytes after its count", data_file({}) + "xyz\n", "", std::string(4, '\0')},
    };
    for (const Case& row : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", row.stored);
        Result run = run_roster(dir, "2\n3\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + LISTING_HEADER + row.listing + PAUSE + MAIN_MENU + MAIN_MENU) << row.label;
        EXPECT_EQ(run.status, 0) << row.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(row.saved)) << row.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << row.label;
    }
}

// The roster entered and saved elsewhere is still in memory after loading an empty data
// file, so the listing shows it and entry 3 writes it into that file.
TEST(DataFile, EmptyFileLeavesTheRosterAsItWas)
{
    TempDir dir;
    dir.write("Kavrel.dat", "");
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}, "other.dat") + "2\n3\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1, true) + MAIN_MENU + LISTING_HEADER + listed_zhang(1) + PAUSE +
                           MAIN_MENU + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(hex(dir.read("other.dat")), hex(ZHANG_FILE));
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

// Three records entered and saved elsewhere, then a data file of one record loaded: the
// slots behind it still hold entered records, and the save must not write them.
TEST(DataFile, SaveWritesOnlyTheRecordsTheLastLoadCounted)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li()}) + "tail");
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG, TYPED_WANG, TYPED_LI}, "big.dat") + "2\n3\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(3, true) + MAIN_MENU + LISTING_HEADER + listed_li(1) + PAUSE +
                           MAIN_MENU + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("big.dat")), hex(data_file({zhang(), wang(), li()})));
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({li()})));
}

TEST(DataFile, FileThatCannotBeOpenedEndsTheProgram)
{
    for (bool directory : {false, true}) {
        const char* label = directory ? "a directory named Kavrel.dat" : "no data file";
        TempDir dir;
        if (directory)
            std::filesystem::create_directory(dir.file("Kavrel.dat"));
        Result run = run_roster(dir, "2\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + CANNOT_OPEN) << label;
        EXPECT_EQ(run.status, 1) << label;
        EXPECT_EQ(dir.names().size(), directory ? 1u : 0u) << label;
    }
}

TEST(DataFile, DamagedFilesAreRefusedAndLeftAlone)
{
    const std::string prefix = "数据文件Kavrel.dat已损坏：";
    const std::string bad_count = "不在0到40之间\n";
    std::vector<StudentRecord> forty_one(41, zhang());
    std::string one_short = data_file({zhang()});
    one_short.pop_back();
    struct Case {
        const char* label;
        std::string stored;
        std::string message;
    } cases[] = {
        {"1 byte", "\x01", "只有1个字节，不足以存放记录数\n"},
        {"2 bytes", std::string("\x01\x00", 2), "只有2个字节，不足以存放记录数\n"},
        {"3 bytes", std::string("\x00\x00\x00", 3), "只有3个字节，不足以存放记录数\n"},
        {"count -1", data_file(-1, {zhang()}), "记录数-1" + bad_count},
        {"count 41 with 41 records", data_file(forty_one), "记录数41" + bad_count},
        {"count INT32_MAX", data_file(INT32_MAX, {zhang()}), "记录数2147483647" + bad_count},
        {"count 3 with 2 whole records", data_file(3, {zhang(), li()}), "记录数为3，记录却不完整\n"},
        {"count 1 with 47 record bytes", one_short, "记录数为1，记录却不完整\n"},
    };
    for (const Case& row : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", row.stored);
        Result run = run_roster(dir, "2\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + prefix + row.message) << row.label;
        EXPECT_EQ(run.status, 1) << row.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(row.stored)) << row.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << row.label;
    }
}

}  // namespace
