// Maintenance entries 1 to 3: which record modify and delete act on, where an insert puts its
// record, which endings pause, and what the data file holds afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Every name has 4 bytes and every gender 2, so a slot written over by the form keeps no
// leftover bytes behind the text and the file can be compared with freshly made records.
const StudentRecord X = make_record(1, "张三", "男", 2003, 5, {80, 80, 80, 80});
const StudentRecord Y = make_record(2, "李四", "女", 2004, 6, {70, 70, 70, 70});
const StudentRecord Z = make_record(3, "王五", "男", 2003, 7, {90, 90, 90, 90});

// The record typed into the form below, and its average: 78.125.
const char* const NEW_RECORD_INPUT = "9 新生 女 2004 6\n90 85 77.5 60\n";
const StudentRecord NEW = make_record(9, "新生", "女", 2004, 6, {90, 85, 77.5, 60});

// What each maintenance step prints after its menu entry, up to the redrawn menu.
const std::string MODIFIED = MODIFY_PROMPT + MODIFY_FORM + MODIFY_DONE + PAUSE + MAINTENANCE_MENU;
const std::string MODIFY_NOT_FOUND = MODIFY_PROMPT + NOT_FOUND + PAUSE + MAINTENANCE_MENU;
const std::string DELETED = DELETE_PROMPT + DELETE_DONE + MAINTENANCE_MENU;
const std::string DELETE_NOT_FOUND = DELETE_PROMPT + NOT_FOUND + PAUSE + MAINTENANCE_MENU;
const std::string INSERTED = INSERT_PROMPT + INSERT_FORM + INSERT_DONE + PAUSE + MAINTENANCE_MENU;
const std::string ASK_WHOLE_NUMBER = "请输入一个整数\n";
const std::string POSITION_FROM_ONE = "位置从1开始，请重新输入\n";

// Runs the maintenance menu with these steps and leaves through both menus.
Result run_maintenance(const TempDir& dir, const std::string& steps, const RunOptions& options = {})
{
    return run_roster(dir, "7\n" + steps + "0\n0\n", options);
}

std::string screens_of(const std::string& steps_output)
{
    return MAIN_MENU + MAINTENANCE_MENU + steps_output + MAIN_MENU;
}

TEST(Insert, PositionDecidesTheSlot)
{
    struct Case {
        const char* label;
        const char* position;
        std::string asked_again;
        std::vector<StudentRecord> after;
    } cases[] = {
        {"1: before the first", "1\n", "", {NEW, X, Y, Z}},
        {"2", "2\n", "", {X, NEW, Y, Z}},
        {"3", "3\n", "", {X, Y, NEW, Z}},
        {"4: after the last", "4\n", "", {X, Y, Z, NEW}},
        {"5: past the end appends", "5\n", "", {X, Y, Z, NEW}},
        {"100: past the end appends", "100\n", "", {X, Y, Z, NEW}},
        {"0, -1 and a letter are asked again", "0\n-1\nq\n2\n", POSITION_FROM_ONE + POSITION_FROM_ONE + ASK_WHOLE_NUMBER,
         {X, NEW, Y, Z}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({X, Y, Z}));
        Result run = run_maintenance(dir, std::string("3\n") + c.position + NEW_RECORD_INPUT);
        std::string expected = INSERT_PROMPT + c.asked_again + INSERT_FORM + INSERT_DONE + PAUSE + MAINTENANCE_MENU;
        EXPECT_EQ(run.out, screens_of(expected)) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file(c.after))) << c.label;
    }
}

TEST(Insert, IntoAnEmptyRosterStoresTheOnlyRecord)
{
    for (const char* position : {"1\n", "7\n"}) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({}));
        Result run = run_maintenance(dir, std::string("3\n") + position + NEW_RECORD_INPUT);
        EXPECT_EQ(run.out, screens_of(INSERTED)) << position;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({NEW}))) << position;
    }
}

TEST(Insert, FullRosterIsRefusedBeforeAnyQuestion)
{
    const std::vector<StudentRecord> full = numbered_records(40);
    TempDir dir;
    dir.write("Kavrel.dat", data_file(full));
    // Were the position asked for, the 0 meant for the menu would be taken as one.
    Result run = run_maintenance(dir, "3\n");
    EXPECT_EQ(run.out, screens_of("学生信息已满40条，不能插入！\n" + PAUSE + MAINTENANCE_MENU));
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file(full)));
}

TEST(ModifyAndDelete, ActOnTheFirstRecordWithTheNumber)
{
    // Two records share the number 5; the one in the lower slot is the one found.
    const StudentRecord first5 = make_record(5, "张三", "男", 2003, 5, {80, 80, 80, 80});
    const StudentRecord other = make_record(7, "李四", "女", 2004, 6, {70, 70, 70, 70});
    const StudentRecord second5 = make_record(5, "王五", "男", 2003, 7, {90, 90, 90, 90});
    const StudentRecord last = make_record(9, "赵六", "女", 2002, 8, {60, 60, 60, 60});
    const std::vector<StudentRecord> stored = {first5, other, second5, last};
    const StudentRecord changed = make_record(8, "周九", "女", 2001, 3, {60, 70, 80, 90});
    const std::string change_input = "8 周九 女 2001 3\n60 70 80 90\n";
    const StudentRecord renumbered = make_record(70, "李四", "女", 2004, 6, {70, 70, 70, 70});
    struct Case {
        const char* label;
        std::string steps;
        std::string printed;
        std::vector<StudentRecord> after;
    } cases[] = {
        {"modify changes the lower of two equal numbers", "1\n5\n" + change_input, MODIFIED,
         {changed, other, second5, last}},
        {"delete removes the lower one and the rest move down", "2\n5\n", DELETED, {other, second5, last}},
        {"a second delete then finds the other", "2\n5\n2\n5\n", DELETED + DELETED, {other, last}},
        {"delete the record in the last slot", "2\n9\n", DELETED, {first5, other, second5}},
        {"a number that is no number is asked again", "2\nx\n7\n", DELETE_PROMPT + ASK_WHOLE_NUMBER + DELETE_DONE +
                                                                       MAINTENANCE_MENU,
         {first5, second5, last}},
        {"modify to a new number: the old one is gone, the new one found",
         "1\n7\n70 李四 女 2004 6\n70 70 70 70\n1\n7\n2\n70\n", MODIFIED + MODIFY_NOT_FOUND + DELETED,
         {first5, second5, last}},
        {"modify to a number another record has: the lower slot is found first",
         "1\n7\n9 李四 女 2004 6\n70 70 70 70\n2\n9\n", MODIFIED + DELETED, {first5, second5, last}},
        {"modify keeps the slot", "1\n7\n70 李四 女 2004 6\n70 70 70 70\n", MODIFIED,
         {first5, renumbered, second5, last}},
        {"numbers nobody has: nothing saved", "1\n42\n2\n-5\n", MODIFY_NOT_FOUND + DELETE_NOT_FOUND, stored},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(stored));
        Result run = run_maintenance(dir, c.steps);
        EXPECT_EQ(run.out, screens_of(c.printed)) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file(c.after))) << c.label;
    }
}

TEST(ModifyAndDelete, EmptyAndSingleRecordRosters)
{
    struct Case {
        const char* label;
        std::vector<StudentRecord> stored;
        const char* steps;
        std::string printed;
        std::string after;
    } cases[] = {
        {"modify in an empty roster", {}, "1\n1\n", MODIFY_NOT_FOUND, "00 00 00 00 "},
        {"delete in an empty roster", {}, "2\n1\n", DELETE_NOT_FOUND, "00 00 00 00 "},
        {"deleting the only record leaves count 0", {X}, "2\n1\n", DELETED, "00 00 00 00 "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(c.stored));
        Result run = run_maintenance(dir, c.steps);
        EXPECT_EQ(run.out, screens_of(c.printed)) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), c.after) << c.label;
    }
}

// The stored average of a record is never trusted once its scores are typed again.
TEST(ModifyAndInsert, ComputeTheAverageFromTheScoresJustTyped)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({with_average(X, 12.5f)}));
    Result run = run_maintenance(dir, "1\n1\n1 张三 男 2003 5\n90 85 77.5 60\n3\n2\n4 李四 女 2004 6\n99.9 88.8 77.7 66.6\n");
    EXPECT_EQ(run.out, screens_of(MODIFIED + INSERTED));
    std::string stored = dir.read("Kavrel.dat");
    ASSERT_EQ(stored.size(), 100u);
    EXPECT_EQ(hex(stored.substr(4 + 44, 4)), "00 40 9c 42 ");   // 78.125
    EXPECT_EQ(hex(stored.substr(52 + 44, 4)), "00 80 a6 42 ");  // 83.25
}

// In a folder where no file can be written, no change claims success: only the save's failure
// is told, with its one pause, and the data file keeps its bytes.
TEST(ModifyDeleteInsert, FailedSaveIsToldOnceWithOnePauseAndNoSuccess)
{
    const std::string failed = CANNOT_OPEN + NOT_WRITABLE + PAUSE + MAINTENANCE_MENU;
    struct Case {
        const char* label;
        std::string steps;
        std::string printed;
    } cases[] = {
        {"modify", "1\n2\n" + std::string(NEW_RECORD_INPUT), MODIFY_PROMPT + MODIFY_FORM + failed},
        {"delete", "2\n2\n", DELETE_PROMPT + failed},
        {"insert", "3\n1\n" + std::string(NEW_RECORD_INPUT), INSERT_PROMPT + INSERT_FORM + failed},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({X, Y, Z}));
        chmod(dir.path().c_str(), 0555);
        RunOptions options;
        options.as_unprivileged_user = true;
        Result run = run_maintenance(dir, c.steps, options);
        EXPECT_EQ(run.out, screens_of(c.printed)) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({X, Y, Z}))) << c.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << c.label;
    }
}

}  // namespace
