// Saves whose file calls fail, stop or stall as a fault plan says: every call of every kind of
// save failed with each error it can give, in process; power cuts at every call of a save in
// the fault build of the binary; a save stalled while it holds the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

#include "console/roster_storage.h"
#include "console/session.h"
#include "harness.h"
#include "platform/fault_plan.h"
#include "roster/roster_file.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

std::string because(int code, const std::string& call);

const std::string DATA_FILE = "Kavrel.dat";

// The saves of the program, each from the state it starts in.
enum class SaveKind { checked, by_intent, create_only, empty_roster };

struct SaveSetup {
    SaveKind kind;
    const char* label;
    SaveRule rule;
};

const SaveSetup SAVES[] = {
    {SaveKind::checked, "checked save", SaveRule::if_unchanged},
    {SaveKind::by_intent, "save by intent", SaveRule::replace},
    {SaveKind::create_only, "create-only import", SaveRule::create_only},
    {SaveKind::empty_roster, "empty roster where no file is", SaveRule::create_only},
};

const std::string OLD_FILE = data_file({li(), wang()});
const std::string ZHANG_CSV = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言\n1001,张三,男,2003,5,85.5,90,78,88.5\n";

// Puts the folder and the roster in the save's starting state; gives the bytes the save writes.
std::string prepare(const TempDir& dir, SaveKind kind, Roster& roster)
{
    roster = Roster{};
    if (kind == SaveKind::checked || kind == SaveKind::by_intent)
        dir.write(DATA_FILE, OLD_FILE);
    if (kind == SaveKind::checked) {
        EXPECT_EQ(load_roster(roster, dir.file(DATA_FILE).c_str()).outcome, LoadOutcome::loaded);
        roster.count = 1;  // wang deleted
        return data_file({li()});
    }
    if (kind == SaveKind::empty_roster)
        return data_file({});
    roster.count = 1;
    roster.records[0] = zhang();
    roster.in_use = true;
    return data_file({zhang()});
}

struct Saved {
    SaveReport report;
    std::vector<std::string> calls;
};

Saved save_with_plan(const TempDir& dir, const SaveSetup& save, Roster& roster, const std::string& plan)
{
    std::string error;
    EXPECT_TRUE(set_fault_plan(plan, error)) << plan << ": " << error;
    Saved saved{save_roster(roster, dir.file(DATA_FILE).c_str(), save.rule), fault_call_log()};
    EXPECT_TRUE(set_fault_plan("", error));
    return saved;
}

struct Expected {
    bool saved = false;
    std::string message;  // UTF-8, the failure's lines, or the unconfirmed save's line
};

// The words of an error at a call, and its origin after them, as a cause shows them.
std::string words_of(int code, const std::string& call)
{
    std::string told = because(code, call);
    std::size_t origin = told.find("（" + call);
    return origin == std::string::npos ? told : told.substr(0, origin);
}

std::string because(int code, const std::string& call)
{
    static const std::map<int, std::string> words = {
        {ENOSPC, "磁盘空间不足"}, {EIO, "磁盘读写出错"}, {EACCES, "权限不够"},
        {EPERM, "权限不够"},      {EROFS, "文件或文件系统是只读的"}, {ENOLCK, "系统没有可用的锁"},
        {ESTALE, "网络共享上的文件已失效"},
    };
    auto found = words.find(code);
    if (found == words.end())
        return call + "失败（错误码" + std::to_string(code) + "）";
    return found->second + "（" + call + "，错误码" + std::to_string(code) + "）";
}

std::string cause(const std::string& where, int code, const std::string& call)
{
    return "原因：" + where + "：" + because(code, call) + "\n";
}

// What a save does when the use of the call at this line of a clean save's log fails with
// code. after_move: the line comes after the move into place. second_open: the open of the
// data file for the comparison, after the one for the lock.
Expected expected_of(const std::string& line, int code, bool after_move, bool second_open)
{
    const std::string name = line.substr(0, line.find(' '));
    const std::string shown = "Kavrel.dat";
    const bool temporary = line.find(".saving") != std::string::npos;
    if (code == EINTR || name == "opendir" || name == "readdir" || name == "flock" || name == "close")
        return {true, ""};  // made again; or the sweep and the temporary's own lock, which a save does without
    if (after_move) {
        if (name == "fsync_folder")
            return {true, "注意：文件" + shown + "已保存，但系统未能确认它已写到磁盘上：" + words_of(code, "fsync") + "\n"};
        return {true, ""};  // the folder that cannot be opened is synced with its file system
    }
    if (name == "open" && temporary)
        return {false, "cannot open file\n" + cause(folder_of_file(shown), code, "open")};
    if (name == "write" || name == "fsync")
        return {false, not_written(shown) + cause(temporary_file_of(shown), code, name)};
    if (name == "lock") {
        if (code == EAGAIN || code == EACCES || code == ESTALE)
            return {true, ""};  // held for a moment, or a stale handle opened again
        return {false, "保存失败：文件" + shown + "未能加锁，这次的修改没有保存\n" + cause(named_file(shown), code, "fcntl")};
    }
    if (name == "open" && !second_open)
        return {false, "保存失败：文件" + shown + "未能加锁，这次的修改没有保存\n" + cause(named_file(shown), code, "open")};
    if (name == "open" || name == "read")
        return {false, "保存失败：文件" + shown + "未能读出以作比较，这次的修改没有保存\n" +
                           cause(named_file(shown), code, name)};
    if (name == "rename" || name == "renameat2") {
        bool folder = code == EACCES || code == EPERM || code == EROFS;
        return {false, "保存失败：文件" + shown + "未能替换，原有内容保持不变\n" +
                           cause(folder ? folder_of_file(shown) : named_file(shown), code, name)};
    }
    ADD_FAILURE() << "a call the table does not know: " << line;
    return {};
}

// Every call that each kind of save makes, failed at its use with every error it can give:
// a save that fails leaves the old file byte for byte (or none), no temporary file, the roster
// as it was, and tells its message and cause; one that goes on puts the new file in place.
TEST(FaultPlan, EveryCallOfEverySaveFailedWithEachError)
{
    const int errors[] = {ENOSPC, EIO, EACCES, EPERM, EROFS, ENOLCK, EAGAIN, EINTR, ESTALE};
    const std::map<int, std::string> error_names = {{ENOSPC, "ENOSPC"}, {EIO, "EIO"},       {EACCES, "EACCES"},
                                                    {EPERM, "EPERM"},   {EROFS, "EROFS"},   {ENOLCK, "ENOLCK"},
                                                    {EAGAIN, "EAGAIN"}, {EINTR, "EINTR"},   {ESTALE, "ESTALE"}};
    Session session;
    int cases = 0;
    for (const SaveSetup& save : SAVES) {
        std::vector<std::string> clean;
        {
            TempDir dir;
            Roster roster;
            prepare(dir, save.kind, roster);
            Saved saved = save_with_plan(dir, save, roster, "nosync");
            ASSERT_EQ(saved.report.outcome, SaveOutcome::saved) << save.label;
            clean = saved.calls;
        }
        std::map<std::string, int> uses;
        bool after_move = false;
        int data_file_opens = 0;
        for (const std::string& line : clean) {
            const std::string name = line.substr(0, line.find(' '));
            int use = ++uses[name];
            bool data_file_open = name == "open" && line.ends_with("/" + DATA_FILE);
            data_file_opens += data_file_open;
            for (int code : errors) {
                std::string label = std::string(save.label) + ", " + name + ":" + std::to_string(use) + " (" + line +
                                    ") failing with " + error_names.at(code);
                TempDir dir;
                Roster roster;
                std::string new_file = prepare(dir, save.kind, roster);
                std::string roster_before = encode_roster(roster);
                Saved saved = save_with_plan(dir, save, roster,
                                             "nosync," + name + ":" + std::to_string(use) + "=" + error_names.at(code));
                Expected expected = expected_of(line, code, after_move, data_file_open && data_file_opens == 2);
                ++cases;
                const bool had_file = save.kind == SaveKind::checked || save.kind == SaveKind::by_intent;
                if (expected.saved) {
                    EXPECT_EQ(saved.report.outcome, SaveOutcome::saved) << label;
                    EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(new_file)) << label;
                    EXPECT_EQ(utf8(describe_unconfirmed_save(session, DATA_FILE.c_str(), saved.report)),
                              expected.message)
                        << label;
                } else {
                    EXPECT_NE(saved.report.outcome, SaveOutcome::saved) << label;
                    EXPECT_EQ(utf8(describe_save_failure(session, DATA_FILE.c_str(), saved.report)), expected.message)
                        << label;
                    if (had_file)
                        EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(OLD_FILE)) << label;
                    else
                        EXPECT_FALSE(dir.exists(DATA_FILE)) << label;
                    EXPECT_EQ(encode_roster(roster), roster_before) << label << ": the roster is kept";
                }
                std::vector<std::string> left = dir.names();
                EXPECT_EQ(left, (dir.exists(DATA_FILE) ? std::vector<std::string>{DATA_FILE} : std::vector<std::string>{}))
                    << label << ": no temporary file is left";
            }
            after_move = after_move || name == "rename" || name == "renameat2";
        }
    }
    std::printf("%d failed calls\n", cases);
}

// A plan that keeps no log fails the same calls as the same plan that does, and logs none;
// each plan counts afresh whatever the plans before it named.
TEST(FaultPlan, APlanWithoutTheLogFailsTheSameCallsAndLogsNone)
{
    const char* const plans[] = {"nosync", "nosync,write=ENOSPC", "nosync,rename=EIO", "nosync", "nosync,*:3=EACCES"};
    for (const char* plan : plans) {
        TempDir logged_dir;
        TempDir quiet_dir;
        Roster logged_roster;
        Roster quiet_roster;
        prepare(logged_dir, SaveKind::checked, logged_roster);
        prepare(quiet_dir, SaveKind::checked, quiet_roster);
        Saved logged = save_with_plan(logged_dir, SAVES[0], logged_roster, plan);
        Saved quiet = save_with_plan(quiet_dir, SAVES[0], quiet_roster, std::string(plan) + ",nolog");
        EXPECT_EQ(quiet.report.outcome, logged.report.outcome) << plan;
        EXPECT_EQ(hex(quiet_dir.read(DATA_FILE)), hex(logged_dir.read(DATA_FILE))) << plan;
        EXPECT_FALSE(logged.calls.empty()) << plan;
        EXPECT_TRUE(quiet.calls.empty()) << plan;
    }
}

// Another save holds the lock at every try past the bound: every save that finds a file is
// refused as busy, never as a change, and nothing is written.
TEST(FaultPlan, ALockBusyAtEveryTryRefusesEverySave)
{
    Session session;
    for (const SaveSetup& save : {SAVES[0], SAVES[1]}) {
        TempDir dir;
        Roster roster;
        prepare(dir, save.kind, roster);
        Saved saved = save_with_plan(dir, save, roster, "nosync,lock:1+=EAGAIN");
        EXPECT_EQ(saved.report.outcome, SaveOutcome::busy) << save.label;
        EXPECT_EQ(utf8(describe_save_failure(session, DATA_FILE.c_str(), saved.report)), busy_saving("Kavrel.dat"))
            << save.label;
        EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(OLD_FILE)) << save.label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{DATA_FILE}) << save.label;
    }
}

// A save of the binary told and paused on, or refused on the command line, with the status
// each gives.
TEST(FaultPlan, TheBinaryTellsAFailedCallAndItsCause)
{
    struct Case {
        const char* label;
        std::string plan;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
        std::string err;
        int status;
        std::string file;  // the data file afterwards
    } cases[] = {
        {"a delete whose write fails", "write=ENOSPC", {}, "7\n2\n1003\n0\n0\n",
         MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + NOT_WRITTEN +
             cause_line(temporary_file_of("Kavrel.dat"), "磁盘空间不足", "write", ENOSPC) + PAUSE + MAINTENANCE_MENU +
             MAIN_MENU,
         "", 0, OLD_FILE},
        {"a delete whose folder sync fails", "fsync_folder=EIO", {}, "7\n2\n1003\n0\n0\n",
         MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + DELETE_DONE +
             "注意：文件Kavrel.dat已保存，但系统未能确认它已写到磁盘上：磁盘读写出错\n" + MAINTENANCE_MENU + MAIN_MENU,
         "", 0, data_file({li()})},
        {"a delete whose every kind of call is interrupted once",
         "open=EINTR,read=EINTR,write=EINTR,fsync=EINTR,lock=EINTR,flock=EINTR,rename=EINTR,fsync_folder=EINTR", {}, "7\n2\n1003\n0\n0\n",
         MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + DELETE_DONE + MAINTENANCE_MENU + MAIN_MENU, "", 0,
         data_file({li()})},
        {"an import with --replace whose lock is busy", "lock:1+=EAGAIN",
         {"--import-csv", "class.csv", "--replace"}, "", "",
         "roster: " + busy_saving("Kavrel.dat"), 1, OLD_FILE},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(DATA_FILE, OLD_FILE);
        dir.write("class.csv", ZHANG_CSV);
        RunOptions options;
        options.arguments = c.arguments;
        options.extra_env = {"ROSTER_FAULTS=" + c.plan};
        Result run = run_roster(dir, c.input, options);
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, c.status) << c.label;
        EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(c.file)) << c.label;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{DATA_FILE, "class.csv"})) << c.label;
    }
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The power cut at every call of a save, with what was not synced dropped: the file is the old
// roster or the new one, whole, and the next run's save sweeps what the cut left.
TEST(FaultPlan, APowerCutAtEveryCallLeavesTheOldRosterOrTheNew)
{
    struct Case {
        const char* label;
        bool had_file;
        std::vector<std::string> arguments;
        std::string input;
        std::string new_file;
    } cases[] = {
        {"a checked save (delete)", true, {}, "7\n2\n1003\n0\n0\n", data_file({li()})},
        {"a save by intent (main menu 3)", true, {}, "1\n1\n" + ZHANG_SAN + "n\nn\n3\n0\n", data_file({zhang()})},
        {"a create-only import", false, {"--import-csv", "class.csv"}, "", data_file({zhang()})},
    };
    for (const Case& c : cases) {
        auto start = [&](const TempDir& dir) {
            if (c.had_file)
                dir.write(DATA_FILE, OLD_FILE);
            dir.write("class.csv", ZHANG_CSV);
        };
        std::size_t calls = 0;
        {
            TempDir dir;
            TempDir log;  // outside the folder, whose listing it would lengthen
            start(dir);
            RunOptions options;
            options.arguments = c.arguments;
            options.extra_env = {"ROSTER_FAULT_LOG=" + log.file("calls.log")};
            Result clean = run_roster(dir, c.input, options);
            ASSERT_EQ(hex(dir.read(DATA_FILE)), hex(c.new_file)) << c.label << "\n" << clean.out << clean.err;
            calls = lines_of(log.read("calls.log")).size();
            ASSERT_GT(calls, 5u) << c.label;
        }
        int old_after_cut = 0;
        int new_after_cut = 0;
        for (std::size_t at = 1; at <= calls; ++at) {
            std::string label = std::string(c.label) + ", cut at call " + std::to_string(at);
            TempDir dir;
            start(dir);
            RunOptions options;
            options.arguments = c.arguments;
            options.extra_env = {"ROSTER_FAULTS=*:" + std::to_string(at) + "=stop"};
            Result cut = run_roster(dir, c.input, options);
            EXPECT_EQ(cut.signal, SIGKILL) << label;
            std::string after = dir.read(DATA_FILE);
            if (dir.exists(DATA_FILE))
                EXPECT_TRUE(after == c.new_file || (c.had_file && after == OLD_FILE)) << label << ": " << hex(after);
            else
                EXPECT_FALSE(c.had_file) << label << ": the data file is gone";
            ++(after == c.new_file ? new_after_cut : old_after_cut);
            // The next run saves, and sweeps what the cut left.
            run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\nn\n0\n");
            EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({zhang()}))) << label;
            EXPECT_EQ(dir.names(), (std::vector<std::string>{DATA_FILE, "class.csv"})) << label;
        }
        // Cuts up to the folder's sync (the move included) leave the old roster, cuts after it
        // the new one: both are met.
        EXPECT_GT(old_after_cut, 0) << c.label;
        EXPECT_GT(new_after_cut, 0) << c.label;
    }
}

// Whether the process has stopped (its state in /proc is T).
bool is_stopped(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

// A checked save stalls between its comparison and its move, holding the lock, while saves by
// intent run: each waits out the bound and is refused and told; once the stalled run goes on,
// its save lands, and nothing is lost that was reported saved.
TEST(FaultPlan, AStalledSaveHoldingTheLockRefusesTheSavesByIntentMeanwhile)
{
    TempDir dir;
    dir.write(DATA_FILE, OLD_FILE);
    dir.write("class.csv", ZHANG_CSV);
    std::atomic<pid_t> stalled{0};
    RunOptions options;
    options.extra_env = {"ROSTER_FAULTS=rename=stall"};
    options.on_start = [&](pid_t pid) { stalled = pid; };
    Result stalled_run;
    std::thread stalled_thread([&] { stalled_run = run_roster(dir, "7\n2\n1003\n0\n0\n", options); });
    for (int waited = 0; waited < 10000 && (stalled == 0 || !is_stopped(stalled)); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(stalled != 0 && is_stopped(stalled)) << "the run never reached its move";

    Result import = run_with_arguments(dir, {"--import-csv", "class.csv", "--replace"});
    Result entry = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\nn\n0\n");
    kill(stalled, SIGCONT);
    stalled_thread.join();

    EXPECT_EQ(import.err, "roster: " + busy_saving("Kavrel.dat"));
    EXPECT_EQ(import.status, 1);
    EXPECT_EQ(entry.out, MAIN_MENU + new_roster_screen(1) + busy_saving("Kavrel.dat") + PAUSE + MAIN_MENU);
    EXPECT_EQ(stalled_run.out, MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT + DELETE_DONE + MAINTENANCE_MENU + MAIN_MENU);
    EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(data_file({li()}))) << "the stalled run's save landed, alone";
    EXPECT_EQ(dir.names(), (std::vector<std::string>{DATA_FILE, "class.csv"}));
}

}  // namespace
