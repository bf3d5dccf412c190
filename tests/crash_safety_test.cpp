// Saves under abuse: a session of many saves killed at random moments, and a disk that fills
// at every byte of a save. The data file must always hold one whole roster.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const std::string DATA_FILE = "Kavrel.dat";

// The temporary file a killed save may leave: ".Kavrel.dat.", 16 hex digits, ".saving".
bool is_leftover(const std::string& name)
{
    const std::string prefix = ".Kavrel.dat.";
    const std::string suffix = ".saving";
    return name.size() == prefix.size() + 16 + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16;
}

std::vector<StudentRecord> class_of_six()
{
    return {make_record(1001, "张三", "男", 2003, 5, {85.5f, 90, 78, 88.5f}),
            make_record(1002, "李四", "女", 2004, 1, {60, 61, 59, 70}),
            make_record(1003, "王五", "男", 2002, 12, {95, 99, 97, 90}),
            make_record(1004, "赵六", "女", 2003, 7, {40, 55, 30, 58}),
            make_record(1005, "钱七", "男", 2004, 3, {75, 80, 85, 90}),
            make_record(1006, "孙八", "女", 2003, 9, {88, 66, 77, 99})};
}

// Steps from the main menu back to it, each ending with a save of a roster unlike the last.
std::vector<std::string> session_of_saves()
{
    std::vector<std::string> steps;
    for (int k = 0; k < 4; ++k) {
        std::string number = std::to_string(2000 + k);
        steps.push_back("7\n3\n1\n" + number + " 新生" + std::to_string(k) + " 女 2005 6\n70 71 72 " +
                        std::to_string(50 + 10 * k) + "\n0\n");  // insert in front
        steps.push_back("4\n1\n");                                 // sort, save, list
        steps.push_back("7\n1\n" + number + "\n" + number + " 改名" + std::to_string(k) +
                        " 男 2001 2\n10 20 30 40\n0\n");  // modify it
        steps.push_back("7\n2\n100" + std::to_string(k + 1) + "\n0\n");  // delete an old one
    }
    steps.push_back("1\n1\n3001 新班 男 2006 1\n1 2 3 4\nn\nn\n");  // a new roster of one
    return steps;
}

std::string first_steps(const std::vector<std::string>& steps, std::size_t count)
{
    std::string input;
    for (std::size_t i = 0; i < count; ++i)
        input += steps[i];
    return input;
}

// The file after every prefix of the session: the only contents a kill may leave.
std::vector<std::string> saved_states(const std::vector<std::string>& steps, const std::string& start)
{
    std::vector<std::string> states;
    for (std::size_t i = 0; i <= steps.size(); ++i) {
        TempDir dir;
        dir.write(DATA_FILE, start);
        Result run = run_roster(dir, first_steps(steps, i));
        EXPECT_EQ(run.status, 0) << "prefix of " << i << " steps";
        states.push_back(dir.read(DATA_FILE));
    }
    return states;
}

// A run that lists and saves again; what it prints for each state, from a clean folder.
const std::string LIST_AND_SAVE = "2\n3\n0\n";

TEST(CrashSafety, KilledAtRandomMomentsTheFileIsOneWholeSavedRoster)
{
    const std::string start = data_file(class_of_six());
    const std::vector<std::string> steps = session_of_saves();
    const std::vector<std::string> states = saved_states(steps, start);
    for (std::size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << "step " << i << " must save a different roster";

    std::vector<std::string> clean_outputs;
    for (const std::string& state : states) {
        TempDir dir;
        dir.write(DATA_FILE, state);
        clean_outputs.push_back(run_roster(dir, LIST_AND_SAVE).out);
    }

    const std::string session = first_steps(steps, steps.size());
    auto began = std::chrono::steady_clock::now();
    {
        TempDir dir;
        dir.write(DATA_FILE, start);
        run_roster(dir, session);
    }
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> moment(1, whole.count() + whole.count() / 10);
    int leftovers = 0;
    for (int kill = 0; kill < 300; ++kill) {
        TempDir dir;
        dir.write(DATA_FILE, start);
        RunOptions options;
        options.kill_after = std::chrono::microseconds(moment(random));
        run_roster(dir, session, options);

        std::vector<std::string> names = dir.names();
        for (const std::string& name : names)
            ASSERT_TRUE(name == DATA_FILE || is_leftover(name)) << "kill " << kill << " left " << name;
        std::string left = dir.read(DATA_FILE);
        auto state = std::find(states.begin(), states.end(), left);
        ASSERT_NE(state, states.end()) << "kill " << kill << " after " << options.kill_after.count()
                                       << " us left " << left.size() << " bytes: " << hex(left);
        if (names.size() == 1)
            continue;
        ++leftovers;
        Result later = run_roster(dir, LIST_AND_SAVE);
        EXPECT_EQ(later.out, clean_outputs[static_cast<std::size_t>(state - states.begin())]) << "kill " << kill;
        EXPECT_EQ(later.status, 0) << "kill " << kill;
        EXPECT_EQ(dir.read(DATA_FILE), left) << "kill " << kill;
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << "kill " << kill;
    }
    // Not a requirement on the program, only on the test: some kills must land inside a save.
    RecordProperty("kills_leaving_a_temporary_file", leftovers);
}

TEST(DiskFull, AtEveryByteOfTheSaveTheOldFileStaysAndALaterRunSaves)
{
    const std::string start = data_file(class_of_six());
    const std::string sort_and_save = "4\n1\n";
    std::string sorted;
    {
        TempDir dir;
        dir.write(DATA_FILE, start);
        run_roster(dir, sort_and_save);
        sorted = dir.read(DATA_FILE);
        ASSERT_EQ(sorted.size(), start.size());
        ASSERT_NE(sorted, start);
    }
    const std::string refused = MAIN_MENU + SORT_QUESTION + NOT_WRITTEN + disk_full_cause(DATA_FILE) + PAUSE + MAIN_MENU;
    for (rlim_t limit = 0; limit <= sorted.size(); ++limit) {
        TempDir dir;
        dir.write(DATA_FILE, start);
        RunOptions options;
        options.file_size_limit = limit;
        Result full = run_roster(dir, sort_and_save, options);
        EXPECT_EQ(full.status, 0) << "limit " << limit;
        if (limit == sorted.size()) {
            EXPECT_EQ(dir.read(DATA_FILE), sorted) << "limit " << limit;
            EXPECT_EQ(full.out.substr(0, MAIN_MENU.size() + SORT_QUESTION.size()), MAIN_MENU + SORT_QUESTION);
            continue;
        }
        EXPECT_EQ(full.out, refused) << "limit " << limit;
        EXPECT_EQ(dir.read(DATA_FILE), start) << "limit " << limit;
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << "limit " << limit;

        Result later = run_roster(dir, sort_and_save);
        EXPECT_EQ(later.status, 0) << "limit " << limit;
        EXPECT_EQ(dir.read(DATA_FILE), sorted) << "limit " << limit;
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << "limit " << limit;
    }
}

}  // namespace
