// Two runs sharing one class file: an operation's save never undoes a change that another run
// saved after this operation loaded the file; the data file counts as the data file under any
// name that reaches it; an import without --replace never replaces one.
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const std::string DATA_FILE = "Kavrel.dat";

// Five records, so that the election has its candidates.
std::vector<StudentRecord> start_roster()
{
    return {zhang(), li(), wang(), make_record(1004, "赵六", "女", 2003, 3, {70, 75, 80, 85}),
            make_record(1005, "钱七", "男", 2004, 8, {55, 65, 75, 85})};
}

// The other run: an insert of 7002 at the front, saved while the first run waits.
const std::string OTHER_INSERT = "7\n3\n1\n7002 同伴 女 2004 6\n70 80 90 60\n0\n0\n";

// An operation that loads the data file, typed in two parts: the first ends where the
// operation has loaded the file and waits for an answer (its question, `loaded`, is shown).
struct HeldOperation {
    const char* label;
    std::string before;
    std::string loaded;
    std::string rest;
    std::string done;                         // its success message, where it has one
    std::string file_shown = "Kavrel.dat";    // the name its messages give the data file
};

std::vector<HeldOperation> held_operations()
{
    const std::string appended = "7003 新生 女 2004 9\n66 77 88 99\n";
    std::vector<HeldOperation> operations = {
        {"modify", "7\n1\n", MODIFY_PROMPT, "1001\n1001 张三 男 2003 6\n85.5 90 78 88.5\n0\n0\n", MODIFY_DONE},
        {"delete", "7\n2\n", DELETE_PROMPT, "1002\n0\n0\n", DELETE_DONE},
        {"insert", "7\n3\n", INSERT_PROMPT, "2\n7001 同伴 女 2004 6\n70 80 90 60\n0\n0\n", INSERT_DONE},
        {"entry that appends", "1\n2\n", fields_prompt(6), appended + "n\nn\n0\n", ""},
        {"entry that appends, renamed ./Kavrel.dat", "1\n2\n", fields_prompt(6), appended + "n\ny\n./Kavrel.dat\n0\n",
         "", "./Kavrel.dat"},
        {"sort saved to the data file", "4\n", SORT_QUESTION, "1\n0\n", ""},
        {"sort saved as ./Kavrel.dat", "4\n", SORT_QUESTION, "2\n./Kavrel.dat\n0\n", "", "./Kavrel.dat"},
        {"sort inside the election", "6\n", SORT_QUESTION, "1\n", ""},
    };
    if (testing_windows_build())  // one file under any case of its name
        operations.push_back({"sort saved as kavrel.DAT", "4\n", SORT_QUESTION, "2\nkavrel.DAT\n0\n", "", "kavrel.DAT"});
    return operations;
}

// Runs the operation with its input held after the load; while it is held, the other run (if
// any) inserts and saves. Gives the held run, and the file as the other run left it.
Result run_held(const TempDir& dir, const HeldOperation& operation, bool other_saves, std::string& after_other)
{
    RunOptions options;
    options.hold_input_at = operation.before.size();
    options.hold_until = operation.loaded;
    options.while_held = [&] {
        if (!other_saves)
            return;
        Result other = run_roster(dir, OTHER_INSERT);
        EXPECT_NE(other.out.find(INSERT_DONE), std::string::npos) << operation.label << ": the other run\n" << other.out;
        after_other = dir.read(DATA_FILE);
    };
    return run_roster(dir, operation.before + operation.rest, options);
}

TEST(SharedFile, AChangeThatAnotherRunSavedMeanwhileIsNeverUndone)
{
    for (const HeldOperation& operation : held_operations()) {
        TempDir dir;
        dir.write(DATA_FILE, data_file(start_roster()));
        std::string after_other;
        Result run = run_held(dir, operation, true, after_other);
        EXPECT_NE(run.out.find(changed_meanwhile(operation.file_shown) + PAUSE), std::string::npos)
            << operation.label << "\n" << run.out;
        if (!operation.done.empty()) {
            EXPECT_EQ(run.out.find(operation.done), std::string::npos) << operation.label;
        }
        EXPECT_EQ(run.status, 0) << operation.label;
        EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(after_other)) << operation.label << ": the other run's insert stays";
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << operation.label;
    }
}

// Held the same way with no other run in between, each operation is what it is alone: the
// same transcript and the same file as a run whose input came all at once.
TEST(SharedFile, WithNoChangeInBetweenEachOperationSavesAsAlone)
{
    for (const HeldOperation& operation : held_operations()) {
        TempDir held_dir;
        TempDir alone_dir;
        held_dir.write(DATA_FILE, data_file(start_roster()));
        alone_dir.write(DATA_FILE, data_file(start_roster()));
        std::string unused;
        Result held = run_held(held_dir, operation, false, unused);
        Result alone = run_roster(alone_dir, operation.before + operation.rest);
        EXPECT_EQ(held.out, alone.out) << operation.label;
        EXPECT_EQ(held.out.find("已被另一个程序修改"), std::string::npos) << operation.label;
        if (!operation.done.empty()) {
            EXPECT_NE(held.out.find(operation.done), std::string::npos) << operation.label;
        }
        EXPECT_NE(hex(held_dir.read(DATA_FILE)), hex(data_file(start_roster()))) << operation.label << ": saved";
        EXPECT_EQ(hex(held_dir.read(DATA_FILE)), hex(alone_dir.read(DATA_FILE))) << operation.label;
        EXPECT_EQ(held_dir.names(), std::vector<std::string>{DATA_FILE}) << operation.label;
    }
}

// The refused modify, screen by screen; the roster stays in memory, and main menu 3 then
// saves it over the other change on purpose.
TEST(SharedFile, ARefusedModifyIsToldAndMainMenuThreeSavesItOnPurpose)
{
    TempDir dir;
    dir.write(DATA_FILE, data_file({zhang(), li()}));
    RunOptions options;
    options.hold_input_at = 4;
    options.hold_until = MODIFY_PROMPT;
    options.while_held = [&] { run_roster(dir, OTHER_INSERT); };
    Result run = run_roster(dir, "7\n1\n1001\n1001 张三 男 2003 6\n85.5 90 78 88.5\n0\n3\n0\n", options);
    EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + MODIFY_PROMPT + MODIFY_FORM + CHANGED_MEANWHILE + PAUSE +
                           MAINTENANCE_MENU + MAIN_MENU + MAIN_MENU);
    StudentRecord modified = make_record(1001, "张三", "男", 2003, 6, {85.5f, 90, 78, 88.5f});
    EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({modified, li()})));
}

// A symbolic link to the data file typed as the new name is the data file: the save checks.
// A hard link is the data file while it is one: the save goes to the data file.
TEST(SharedFile, ALinkToTheDataFileTypedAsTheNewNameIsTheDataFile)
{
    TempDir dir;
    dir.write(DATA_FILE, data_file(start_roster()));
    ASSERT_EQ(symlink(DATA_FILE.c_str(), dir.file("soft.dat").c_str()), 0);
    std::string after_other;
    Result run = run_held(dir, {"sort as a symbolic link", "4\n", SORT_QUESTION, "2\nsoft.dat\n0\n", ""}, true,
                          after_other);
    EXPECT_NE(run.out.find(changed_meanwhile("soft.dat") + PAUSE), std::string::npos) << run.out;
    EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(after_other));

    TempDir linked;
    linked.write(DATA_FILE, data_file({li(), wang()}));
    ASSERT_EQ(link(linked.file(DATA_FILE).c_str(), linked.file("hard.dat").c_str()), 0);
    Result sorted = run_roster(linked, "4\n2\nhard.dat\n0\n");
    EXPECT_EQ(sorted.out.find("已被另一个程序修改"), std::string::npos);
    EXPECT_EQ(hex(linked.read(DATA_FILE)), hex(data_file({wang(), li()})));
    EXPECT_EQ(hex(linked.read("hard.dat")), hex(data_file({li(), wang()}))) << "the other link keeps the former file";
}

// Another program holds a lock past the bound while a checked save (delete) and a save by intent
// (main menu 3) run: a save's own lock, as a stalled save holds it, refuses both as busy; a
// read lock over the whole file refuses both and says so; shared flocks on the file and its
// folder, which any reader may take, block no save.
TEST(SharedFile, ALockHeldPastTheBoundRefusesEverySave)
{
    const std::string start = data_file({zhang(), li()});
    const std::string refused_delete = MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT;
    struct Case {
        const char* label;
        std::function<void(const std::string&, std::vector<int>&)> hold;
        std::string refusal;  // "" when both saves go through
    } cases[] = {
        {"the lock of a stalled save",
         [](const std::string& dir, std::vector<int>& held) {
             int fd = open((dir + "/Kavrel.dat").c_str(), O_RDWR | O_CLOEXEC);
             struct flock range{};
             range.l_type = F_WRLCK;
             range.l_whence = SEEK_SET;
             range.l_start = 1LL << 30;
             range.l_len = 1;
             ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &range), 0);
             held.push_back(fd);
         },
         busy_saving("Kavrel.dat")},
        {"a read lock over the whole file",
         [](const std::string& dir, std::vector<int>& held) {
             int fd = open((dir + "/Kavrel.dat").c_str(), O_RDONLY | O_CLOEXEC);
             struct flock range{};
             range.l_type = F_RDLCK;
             range.l_whence = SEEK_SET;
             ASSERT_EQ(fcntl(fd, F_SETLK, &range), 0);
             held.push_back(fd);
         },
         read_locked("Kavrel.dat")},
        {"a reader's shared flock on the file and on the folder",
         [](const std::string& dir, std::vector<int>& held) {
             for (const std::string& path : {dir + "/Kavrel.dat", dir}) {
                 int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                 ASSERT_EQ(flock(fd, LOCK_SH), 0);
                 held.push_back(fd);
             }
         },
         ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(DATA_FILE, start);
        std::vector<int> held;
        c.hold(dir.path(), held);
        auto started = std::chrono::steady_clock::now();
        Result run = run_roster(dir, "7\n2\n1002\n0\n3\n0\n");
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        for (int fd : held)
            close(fd);
        if (c.refusal.empty()) {
            EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + DELETE_DONE + MAINTENANCE_MENU + MAIN_MENU +
                                   MAIN_MENU)
                << c.label;
            EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({zhang()}))) << c.label;
        } else {
            EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + c.refusal + PAUSE + MAINTENANCE_MENU +
                                   MAIN_MENU + c.refusal + PAUSE + MAIN_MENU)
                << c.label;
            EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(start)) << c.label << ": no save went on without the lock";
            EXPECT_GE(waited, 2.0) << c.label << ": each save waited its bound of about a second and a half";
        }
        EXPECT_EQ(run.status, 0) << c.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << c.label;
    }
}

// Two imports without --replace into a folder with no data file, started together: one
// creates the file, the other is told that it exists now and replaces nothing.
TEST(SharedFile, TwoImportsStartedTogetherHaveExactlyOneWinner)
{
    const int trials = testing_windows_build() ? 10 : 100;
    const std::string header = CSV_HEADER;
    const std::string csvs[2] = {header + "1002,李四,女,2004,11,60,70,80,90,75\r\n",
                                 header + "1003,Wang,男,2002,1,98,96,90,88,93\r\n"};
    const std::string files[2] = {data_file({li()}), data_file({wang()})};
    int told_meanwhile = 0;
    int one_winner = 0;
    for (int trial = 0; trial < trials; ++trial) {
        TempDir dir;
        dir.write("a.csv", csvs[0]);
        dir.write("b.csv", csvs[1]);
        std::atomic<int> ready{0};
        Result runs[2];
        std::thread importers[2];
        for (int i = 0; i < 2; ++i)
            importers[i] = std::thread([&, i] {
                ++ready;
                while (ready < 2) {
                }
                runs[i] = run_with_arguments(dir, {"--import-csv", i == 0 ? "a.csv" : "b.csv"});
            });
        for (std::thread& importer : importers)
            importer.join();
        int winners = 0;
        for (int i = 0; i < 2; ++i) {
            if (runs[i].status == 0) {
                ++winners;
                EXPECT_EQ(runs[i].out, imported(1)) << "trial " << trial;
                EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(files[i])) << "trial " << trial;
                continue;
            }
            EXPECT_EQ(runs[i].status, 1) << "trial " << trial;
            EXPECT_EQ(runs[i].out, "") << "trial " << trial;
            EXPECT_TRUE(runs[i].err == WOULD_REPLACE || runs[i].err == CREATED_MEANWHILE)
                << "trial " << trial << ": " << runs[i].err;
            told_meanwhile += runs[i].err == CREATED_MEANWHILE;
        }
        EXPECT_EQ(winners, 1) << "trial " << trial;
        one_winner += winners == 1;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{DATA_FILE, "a.csv", "b.csv"})) << "trial " << trial;
    }
    std::printf("%d import races: %d with exactly one winner; %d losers found the file made during their own import\n",
                trials, one_winner, told_meanwhile);
}

}  // namespace
