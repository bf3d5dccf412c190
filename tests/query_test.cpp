// Main-menu entry 5: which records each category finds on one small roster, the answers
// that are refused or asked again, and that a query never writes the data file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// One record for each border the categories have: two exact genders, two genders that are
// neither, an average of exactly 60, one of 59.75, one that prints as 60.0 but lies below it,
// and a NaN average.
const Student ROSTER[] = {
    {make_record(1001, "张三", "男", 2003, 5, {85.5, 90, 78, 88.5}),
     "1001  张三   男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"},
    {make_record(1002, "李四", "女", 2004, 11, {60, 60, 60, 60}),
     "1002  李四   女   2004-11 60.0 60.0 60.0 60.0 60.0 \n"},
    {make_record(1003, "王五", "男性", 2003, 1, {59, 60, 60, 60}),
     "1003  王五   男性  2003-1 59.0 60.0 60.0 60.0 59.8 \n"},
    {make_record(1004, "赵六", "F", 2004, 2, {60, 60, 60, 59.9f}),
     "1004  赵六   F    2004-2 60.0 60.0 60.0 59.9 60.0 \n"},
    {with_average(make_record(1005, "钱七", "女", 2003, 7, {50, 50, 50, 50}), std::nanf("")),
     "1005  钱七   女   2003-7 50.0 50.0 50.0 50.0 nan  \n"},
    {make_record(1006, "孙八", "男", 2005, 9, {70, 70, 70, 70}),
     "1006  孙八   男   2005-9 70.0 70.0 70.0 70.0 70.0 \n"},
};

std::string roster_file()
{
    return file_of({std::begin(ROSTER), std::end(ROSTER)});
}

// The table of the given records (1-based places in ROSTER), or the message for none.
std::string found_table(const std::vector<int>& places)
{
    if (places.empty())
        return "没有信息!\n";
    std::vector<Student> found;
    for (int place : places)
        found.push_back(ROSTER[place - 1]);
    return table_of(found);
}

TEST(Query, EachCategoryListsItsRecordsInRosterOrder)
{
    const std::string year_again = "出生年必须是整数，请重新输入\n";
    struct Case {
        const char* label;
        const char* answers;   // after the 5 of the main menu
        std::string prompts;
        std::vector<int> found;
    } cases[] = {
        {"gender 1: exactly 男, not 男性", "1\n1\n", GENDER_PROMPT, {1, 6}},
        {"gender 2: exactly 女, not F", "1\n2\n", GENDER_PROMPT, {2, 5}},
        {"gender 0 means 女", "1\n0\n", GENDER_PROMPT, {2, 5}},
        {"gender 3 means 女", "1\n3\n", GENDER_PROMPT, {2, 5}},
        {"gender -1 means 女", "1\n-1\n", GENDER_PROMPT, {2, 5}},
        {"a gender answer that is no number means 女", "1\nm\n", GENDER_PROMPT, {2, 5}},
        {"birth year 2003", "2\n2003\n", BIRTH_YEAR_PROMPT, {1, 3, 5}},
        {"birth year 2004", "2\n2004\n", BIRTH_YEAR_PROMPT, {2, 4}},
        {"a birth year nobody has", "2\n1999\n", BIRTH_YEAR_PROMPT, {}},
        {"a birth year that is no number is asked again", "2\nabc\n2005\n", BIRTH_YEAR_PROMPT + year_again, {6}},
        {"passed: 60.0 exactly and above", "3\n", "", {1, 2, 6}},
        {"failed: 59.75, the average below 60 that prints 60.0, and NaN", "4\n", "", {3, 4, 5}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", roster_file());
        Result run = run_roster(dir, std::string("5\n") + c.answers + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + QUERY_MENU + c.prompts + found_table(c.found) + PAUSE + MAIN_MENU) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(roster_file())) << c.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << c.label;
    }
}

TEST(Query, CategoryOutsideTheMenuIsAnErrorWithoutPause)
{
    for (const char* answer : {"0", "5", "-1", "x"}) {
        TempDir dir;
        dir.write("Kavrel.dat", roster_file());
        Result run = run_roster(dir, std::string("5\n") + answer + "\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + QUERY_MENU + "输入错误!\n" + MAIN_MENU) << answer;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(roster_file())) << answer;
    }
}

TEST(Query, EmptyRosterHasNothingToShowInAnyCategory)
{
    struct Case {
        const char* answers;
        std::string prompts;
    } cases[] = {
        {"1\n1\n", GENDER_PROMPT},
        {"1\n2\n", GENDER_PROMPT},
        {"2\n2003\n", BIRTH_YEAR_PROMPT},
        {"3\n", ""},
        {"4\n", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({}));
        Result run = run_roster(dir, std::string("5\n") + c.answers + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + QUERY_MENU + c.prompts + "没有信息!\n" + PAUSE + MAIN_MENU) << c.answers;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({}))) << c.answers;
    }
}

// After a query, entry 3 writes back exactly what the query loaded.
TEST(Query, SaveAfterAQueryWritesTheLoadedRoster)
{
    TempDir dir;
    dir.write("Kavrel.dat", roster_file());
    Result run = run_roster(dir, "5\n3\n3\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + QUERY_MENU + found_table({1, 2, 6}) + PAUSE + MAIN_MENU + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(roster_file()));
}

}  // namespace
