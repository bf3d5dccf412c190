// Several runs saving in one folder at once: every read of the data file finds one whole
// roster, no run fails because another was saving, and nothing but the data file is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const std::string DATA_FILE = "Kavrel.dat";

// Maintenance insert of a record with this number at the front of the roster, then back to
// the main menu; the insert saves the data file.
std::string insert_step(int number)
{
    return "7\n3\n1\n" + std::to_string(number) + " 同伴 女 2004 6\n70 80 90 60\n0\n";
}

std::string delete_step(int number)
{
    return "7\n2\n" + std::to_string(number) + "\n0\n";
}

// What no run may print while others save beside it: a failed save or a refused load. Gives
// the failure that the run told, or "".
std::string failure_told(const Result& run)
{
    for (const std::string& failure : {CANNOT_OPEN, NOT_WRITTEN, std::string("已损坏")})
        if (run.out.find(failure) != std::string::npos)
            return failure;
    return run.status == 0 ? "" : "exit status " + std::to_string(run.status);
}

int count_of(const std::string& text, const std::string& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// A whole roster: a count of 0 to 40 and exactly that many records.
bool is_whole_roster(const std::string& bytes)
{
    if (bytes.size() < 4)
        return false;
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    return count >= 0 && count <= 40 && bytes.size() == 4 + sizeof(StudentRecord) * static_cast<std::size_t>(count);
}

TEST(Company, RunsSavingAtOnceLeaveAWholeRosterAtEveryRead)
{
    constexpr int RUNS = 4;
    constexpr int SESSIONS = 50;
    TempDir dir;
    dir.write(DATA_FILE, data_file({zhang(), li(), wang()}));
    std::atomic<int> running{RUNS};
    std::atomic<int> saves{0};
    std::vector<std::string> failures(RUNS);
    std::vector<std::thread> runs;
    for (int r = 0; r < RUNS; ++r)
        runs.emplace_back([&, r] {
            std::string& failed = failures[static_cast<std::size_t>(r)];
            for (int s = 0; s < SESSIONS; ++s) {
                int number = 5000 + 100 * r + s;
                Result run = run_roster(dir, insert_step(number) + delete_step(number) + "0\n");
                saves += count_of(run.out, INSERT_DONE) + count_of(run.out, DELETE_DONE);
                std::string failure = failure_told(run);
                if (!failure.empty())
                    failed += "session " + std::to_string(s) + ": " + failure + "\n";
            }
            --running;
        });
    int reads = 0;
    int bad = 0;
    std::string first_bad;
    while (running > 0) {
        std::string bytes = dir.read(DATA_FILE);
        ++reads;
        if (!is_whole_roster(bytes) && bad++ == 0)
            first_bad = hex(bytes);
    }
    for (std::thread& run : runs)
        run.join();
    for (std::size_t r = 0; r < failures.size(); ++r)
        EXPECT_EQ(failures[r], "") << "run " << r;
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first: " << first_bad;
    EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE});
    EXPECT_TRUE(is_whole_roster(dir.read(DATA_FILE)));
    RecordProperty("runs", RUNS * SESSIONS);
    RecordProperty("saves", saves);
    RecordProperty("reads", reads);
    RecordProperty("bad_reads", bad);
    std::printf("%d runs, %d at a time: %d saves, %d reads of the data file, %d bad\n", RUNS * SESSIONS, RUNS,
                saves.load(), reads, bad);
}

// Workers that insert and delete at script speed, each operation one run of the program. A
// worker reads each run's output before it chooses its next operation: it keeps at most 5 of
// its own numbers alive, and deletes only a number whose insert it saw reported done. Every
// run reports its success or that its save was refused because another run changed the file;
// at the end the file holds exactly the inserts reported done whose delete was not. Meanwhile
// a reader finds a whole roster at every read, and nothing but the data file is left.
// Workers that each insert and delete records of their own, in runs of roster one after
// another, all in one folder; every change a run reported done is in the file at the end.
// folder_mode, when set, is the folder's mode, and the runs are those of its owner, nobody.
void expect_no_change_lost(int operations_each, mode_t folder_mode = 0)
{
    constexpr int WORKERS = 8;
    const int OPERATIONS_EACH = operations_each;
    constexpr std::size_t MAX_ALIVE = 5;  // 8 workers, at most 39 records: never a full roster
    TempDir dir;
    dir.write(DATA_FILE, data_file({}));
    RunOptions options;
    if (folder_mode != 0) {
        ASSERT_EQ(geteuid(), 0u) << "the runs take on nobody, who owns the folder";
        ASSERT_EQ(chown(dir.file(DATA_FILE).c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), folder_mode), 0);
        options.as_unprivileged_user = true;
    }
    std::vector<std::vector<int>> alive(WORKERS);
    std::vector<std::string> failures(WORKERS);
    std::atomic<int> running{WORKERS};
    std::atomic<int> inserts_done{0};
    std::atomic<int> deletes_done{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w)
        workers.emplace_back([&, w] {
            unsigned seed = 12345u + static_cast<unsigned>(w);
            int next_number = 100000 * (w + 1);
            for (int op = 0; op < OPERATIONS_EACH; ++op) {
                seed = seed * 1103515245u + 12345u;
                std::vector<int>& mine = alive[static_cast<std::size_t>(w)];
                bool insert = mine.empty() || (mine.size() < MAX_ALIVE && (seed >> 16) % 2 == 0);
                std::size_t chosen = mine.empty() ? 0 : (seed >> 8) % mine.size();
                int number = insert ? ++next_number : mine[chosen];
                Result run = run_roster(dir, (insert ? insert_step(number) : delete_step(number)) + "0\n", options);
                bool done = run.out.find(insert ? INSERT_DONE : DELETE_DONE) != std::string::npos;
                bool told_changed = run.out.find(CHANGED_MEANWHILE) != std::string::npos;
                if (done == told_changed || run.status != 0) {
                    failures[static_cast<std::size_t>(w)] += (insert ? "insert " : "delete ") + std::to_string(number) + ": " + run.out + "\n";
                    continue;
                }
                refused += told_changed;
                if (done && insert) {
                    mine.push_back(number);
                    ++inserts_done;
                } else if (done) {
                    mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(chosen));
                    ++deletes_done;
                }
            }
            --running;
        });
    int reads = 0;
    int torn = 0;
    // The reader leaves the workers most of a small machine's processors: a pause after every
    // tenth read.
    while (running > 0) {
        torn += !is_whole_roster(dir.read(DATA_FILE));
        if (++reads % 10 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (std::thread& worker : workers)
        worker.join();
    for (std::size_t w = 0; w < failures.size(); ++w)
        EXPECT_EQ(failures[w], "") << "worker " << w;
    std::vector<int> expected;
    for (const std::vector<int>& mine : alive)
        expected.insert(expected.end(), mine.begin(), mine.end());
    std::vector<int> found;
    const std::string final_bytes = dir.read(DATA_FILE);
    ASSERT_TRUE(is_whole_roster(final_bytes));
    for (const StudentRecord& record : records_of(final_bytes))
        found.push_back(record.number);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    std::vector<int> lost;
    std::set_symmetric_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(lost));
    EXPECT_EQ(found, expected) << "the file holds exactly the reported inserts less the reported deletes";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE});
    testing::Test::RecordProperty("runs", WORKERS * OPERATIONS_EACH);
    testing::Test::RecordProperty("refused_saves", refused);
    testing::Test::RecordProperty("lost_updates", static_cast<int>(lost.size()));
    std::printf("%d runs by %d workers: %d inserts and %d deletes reported done, %d saves refused, "
                "%zu lost updates; %d reads of the data file, %d torn\n",
                WORKERS * OPERATIONS_EACH, WORKERS, inserts_done.load(), deletes_done.load(), refused.load(),
                lost.size(), reads, torn);
}

TEST(Company, ManyRunsLoseNoChangeTheyReportedDone)
{
    expect_no_change_lost(128);
}

// A folder that its users may write and search but not read (mode 0333): the lock is the data
// file's, which they may open, so no change is lost there either.
TEST(Company, ManyRunsInAFolderTheyMayNotListLoseNothing)
{
    expect_no_change_lost(32, 0333);
}

// Waits for a file other than the data file to appear in the watched folder; its name, or ""
// after the timeout.
std::string wait_for_new_file(int watch, int timeout_ms)
{
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0)
        return "";
    alignas(inotify_event) char events[4096];
    ssize_t length = read(watch, events, sizeof events);
    for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && event->name != DATA_FILE)
            return event->name;
        at += sizeof(inotify_event) + event->len;
    }
    return "";
}

// One run is stopped while its save's temporary file exists; another run saves meanwhile,
// then the first goes on. The first loaded the file before the other saved, so its save would
// undo the other's insert: it is refused and told, the other's insert is what the file holds,
// and no temporary file is left.
TEST(Company, ARunStoppedInsideItsSaveLosesNothingAndHarmsNoOther)
{
    const std::vector<StudentRecord> start = {zhang(), li()};
    const StudentRecord second = make_record(7002, "同伴", "女", 2004, 6, {70, 80, 90, 60});
    const std::string inserted = MAIN_MENU + MAINTENANCE_MENU + INSERT_PROMPT + INSERT_FORM + INSERT_DONE + PAUSE +
                                 MAINTENANCE_MENU + MAIN_MENU;
    const std::string refused = MAIN_MENU + MAINTENANCE_MENU + INSERT_PROMPT + INSERT_FORM + CHANGED_MEANWHILE + PAUSE +
                                MAINTENANCE_MENU + MAIN_MENU;
    int caught = 0;
    for (int attempt = 0; attempt < 30 && caught == 0; ++attempt) {
        TempDir dir;
        dir.write(DATA_FILE, data_file(start));
        int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
        std::atomic<pid_t> stopped_run{0};
        RunOptions options;
        options.on_start = [&](pid_t pid) { stopped_run = pid; };
        Result first_run;
        std::thread first_thread([&] { first_run = run_roster(dir, insert_step(7001) + "0\n", options); });
        std::string temporary = wait_for_new_file(watch, 5000);
        ASSERT_NE(temporary, "") << "the first run's save made no temporary file";
        kill(stopped_run, SIGSTOP);
        close(watch);
        // Only a stop that came before the rename tests anything; otherwise try again.
        bool inside_save = dir.exists(temporary);
        Result second_run;
        // A stop that landed in the moment the first run holds the save lock, between its check
        // and its rename, makes the second run's save wait out its bound and give up instead:
        // try again, as for a stop outside the save.
        bool stopped_holding_the_lock = false;
        if (inside_save) {
            second_run = run_roster(dir, insert_step(7002) + "0\n");
            stopped_holding_the_lock = second_run.out.find(busy_saving(DATA_FILE)) != std::string::npos;
            if (!stopped_holding_the_lock) {
                EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({second, zhang(), li()})))
                    << "the second run's save is in place while the first is stopped";
            }
        }
        kill(stopped_run, SIGCONT);
        first_thread.join();
        if (!inside_save || stopped_holding_the_lock)
            continue;
        ++caught;
        EXPECT_EQ(second_run.out, inserted);
        EXPECT_EQ(first_run.out, refused);
        EXPECT_EQ(first_run.status, 0);
        EXPECT_EQ(second_run.status, 0);
        EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({second, zhang(), li()})));
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE});
    }
    EXPECT_EQ(caught, 1) << "no stop landed inside a save";
}

}  // namespace
