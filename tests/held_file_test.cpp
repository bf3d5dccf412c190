// The data file held open by another program while the program saves and loads it. On
// Windows a holder's sharing decides what others may do: the program waits a bounded while for
// a holder to let go, then refuses with the file's bytes kept. Under Wine the holder is
// hold_file.exe beside roster.exe; on Linux an open file never stands in the way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Holds a file of dir open from its construction on: under Wine a hold_file.exe that lets
// others share it as sharing says and lets go after milliseconds (or when this object goes);
// on Linux a plain open of it for reading.
class FileHolder {
public:
    FileHolder(const TempDir& dir, const std::string& name, const std::string& sharing, int milliseconds)
    {
        if (!testing_windows_build()) {
            fd_ = open(dir.file(name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0)
                throw std::runtime_error("cannot open " + name);
            return;
        }
        std::string program = getenv("ROSTER_PROGRAM");
        std::string helper = program.substr(0, program.rfind('/') + 1) + "hold_file.exe";
        std::string launcher = getenv("ROSTER_LAUNCHER");
        std::string hold = std::to_string(milliseconds);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        holder_ = fork();
        if (holder_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (chdir(dir.path().c_str()) != 0)
                _exit(126);
            char* const argv[] = {launcher.data(), helper.data(), const_cast<char*>(name.c_str()),
                                  const_cast<char*>(sharing.c_str()), hold.data(), nullptr};
            char path[] = "PATH=/usr/bin:/bin";
            char* const envp[] = {path, nullptr};
            execve(launcher.c_str(), argv, envp);
            _exit(127);
        }
        close(out[1]);
        std::string said;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (said.find("held") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{out[0], POLLIN, 0};
            char buffer[64];
            ssize_t n = poll(&fd, 1, 100) > 0 ? read(out[0], buffer, sizeof buffer) : -1;
            if (n == 0)
                break;
            if (n > 0)
                said.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        if (said.find("held") == std::string::npos)
            throw std::runtime_error("hold_file.exe did not hold " + name);
    }

    ~FileHolder()
    {
        if (fd_ >= 0)
            close(fd_);
        if (holder_ > 0) {
            kill(holder_, SIGKILL);
            waitpid(holder_, nullptr, 0);
        }
    }

    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

private:
    int fd_ = -1;
    pid_t holder_ = -1;
};

constexpr int HELD_LONG_MS = 6000;  // longer than a save's and a load's waits together
constexpr int HELD_SHORT_MS = 300;  // shorter than the program waits for a holder

enum class Save { replaced, cannot_open, not_written };

struct HeldCase {
    const char* label;
    const char* sharing;  // what the holder lets others do: r, w and d
    int hold_ms;
    Save save;            // on Windows; on Linux every save replaces
    bool loads;           // on Windows; on Linux every load reads the file
};

std::ostream& operator<<(std::ostream& out, const HeldCase& c)
{
    return out << c.label;
}

class HeldFile : public testing::TestWithParam<HeldCase> {};

// Kavrel.dat holds 李四 while a holder holds it: a new roster of 张三 is saved over it; then,
// held again, the file is listed. Whatever fails leaves the bytes as they were.
TEST_P(HeldFile, SaveAndLoadWhileAnotherProgramHoldsTheDataFile)
{
    const HeldCase& c = GetParam();
    const bool windows = testing_windows_build();
    const Save save = windows ? c.save : Save::replaced;
    const bool loads = !windows || c.loads;
    TempDir dir;
    const std::string li_file = data_file({li()});
    dir.write("Kavrel.dat", li_file);
    auto expect_holder_still_held = [&](std::chrono::steady_clock::time_point held_since, const char* what) {
        if (c.hold_ms == HELD_LONG_MS) {
            EXPECT_LT(std::chrono::steady_clock::now() - held_since, std::chrono::milliseconds(HELD_LONG_MS))
                << what << ": the holder let go before the program was done, so the row shows nothing";
        }
    };

    std::string now_stored = li_file;
    {
        FileHolder holder(dir, "Kavrel.dat", c.sharing, c.hold_ms);
        auto held_since = std::chrono::steady_clock::now();
        Result saved = run_roster(dir, new_roster_input({TYPED_ZHANG}) + "0\n");
        const std::string after_save =
            save == Save::replaced      ? ""
            : save == Save::cannot_open ? CANNOT_OPEN +
                                              cause_line(named_file("Kavrel.dat"), "文件正被其他程序使用", "CreateFileW", 32) +
                                              PAUSE
                                        : "保存失败：文件Kavrel.dat未能替换，原有内容保持不变\n" +
                                              cause_line(named_file("Kavrel.dat"), "文件正被其他程序使用", "MoveFileExW", 5) + PAUSE;
        EXPECT_EQ(saved.out, MAIN_MENU + new_roster_screen(1) + after_save + MAIN_MENU) << "the save";
        EXPECT_EQ(saved.status, 0) << "the save";
        if (save == Save::replaced)
            now_stored = ZHANG_FILE;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(now_stored)) << "the save";
        expect_holder_still_held(held_since, "the save");
    }
    {
        FileHolder holder(dir, "Kavrel.dat", c.sharing, c.hold_ms);
        auto held_since = std::chrono::steady_clock::now();
        Result loaded = run_roster(dir, "2\n\n0\n");
        if (loads) {
            const std::string listed = save == Save::replaced ? listed_zhang(1) : listed_li(1);
            EXPECT_EQ(loaded.out, MAIN_MENU + LISTING_HEADER + listed + PAUSE + MAIN_MENU) << "the load";
            EXPECT_EQ(loaded.status, 0) << "the load";
        } else {
            EXPECT_EQ(loaded.out, MAIN_MENU + CANNOT_OPEN) << "the load";
            EXPECT_EQ(loaded.status, 1) << "the load";
        }
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(now_stored)) << "the load";
        expect_holder_still_held(held_since, "the load");
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldFile,
    testing::Values(
        // Wine refuses to move a file over one that is open whatever its sharing; Windows may
        // let the move through where the holder shares deleting.
        HeldCase{"a reader that shares everything", "rwd", HELD_LONG_MS, Save::not_written, true},
        HeldCase{"a reader that shares reading and writing", "rw", HELD_LONG_MS, Save::not_written, true},
        HeldCase{"a reader that shares reading only", "r", HELD_LONG_MS, Save::cannot_open, true},
        HeldCase{"a reader that shares reading only, for a moment", "r", HELD_SHORT_MS, Save::replaced, true},
        HeldCase{"a holder that shares nothing", "", HELD_LONG_MS, Save::cannot_open, false},
        HeldCase{"a holder that shares nothing, for a moment", "", HELD_SHORT_MS, Save::replaced, true}),
    [](const testing::TestParamInfo<HeldCase>& held) { return std::to_string(held.index); });

// A save that gives up on a held file says that the file is in use, whichever way Windows
// refused it: the holder below lets the open through, and only the move over it fails.
TEST(HeldFileCause, AnImportOverAHeldFileSaysItIsInUse)
{
    TempDir dir;
    const std::string li_file = data_file({li()});
    dir.write("Kavrel.dat", li_file);
    dir.write("t.csv", CSV_HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n");
    FileHolder holder(dir, "Kavrel.dat", "rwd", HELD_LONG_MS);
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv", "--replace"});
    if (testing_windows_build()) {
        EXPECT_EQ(run.err, file_failure("无法保存", "Kavrel.dat", IN_USE));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(li_file));
    } else {
        EXPECT_EQ(run.out, imported(1));
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "t.csv"}));
}

}  // namespace
