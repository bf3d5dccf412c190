// What the tests share: temporary folders, runs of the real roster binary with piped input,
// and GBK fixtures written from readable UTF-8. The program's texts are in screens.h.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

#include "roster/student_record.h"

namespace harness {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;  // "" when missing
    bool exists(const std::string& name) const;
    // Every entry of the folder, or of a folder in it, hidden ones too, in sorted order.
    std::vector<std::string> names(const std::string& subfolder = "") const;

private:
    std::string path_;
};

struct RunOptions {
    std::vector<std::string> arguments;       // after the program's name; none starts the menus
    std::string locale = "C.UTF-8";           // LC_ALL of the run; C.UTF-8 means a UTF-8 console
    std::string locale_folder;                // LOCPATH of the run; "" is the test build's own (TEST_LOCALES)
    std::vector<std::string> extra_env;       // "NAME=value"
    rlim_t file_size_limit = RLIM_INFINITY;   // RLIMIT_FSIZE, with SIGXFSZ ignored
    bool as_unprivileged_user = false;        // drop to nobody when run as root
    int timeout_seconds = 30;
    std::chrono::microseconds kill_after{0};  // when set, SIGKILL this long after the start
    std::function<void(pid_t)> on_start;      // called with the run's process id once it is started
    bool measure_memory = false;              // sets peak_memory_kib
    // Sets exit_peak_memory_kib: the program runs as the child of GNU time, whose report of
    // the child's peak (its rusage, after exec from the small time process, not from a copy
    // of the test) is written to this file.
    std::string peak_memory_file;
    // Standard output: "" the pipe that Result::out reads; "closed" none at all; otherwise the
    // path of a file it is opened on for writing (/dev/full).
    std::string standard_output;
    bool close_standard_input = false;        // started with standard input closed
    // A pipe that has not yet sent the rest of its answers: when hold_until is set, the input
    // stops after its first hold_input_at bytes until the output holds hold_until; then
    // while_held runs, and the rest of the input follows.
    std::size_t hold_input_at = 0;
    std::string hold_until;
    std::function<void()> while_held;
};

struct Result {
    std::string out;   // everything written to standard output
    std::string err;
    int status = -1;   // exit status, or -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    // The program's peak resident memory, as last seen while it ran. Taken from the process
    // after its exec: the rusage of the child would count the copy of the test that fork made.
    long peak_memory_kib = 0;
    long exit_peak_memory_kib = 0;  // with peak_memory_file: the whole run's peak
};

// Runs build/roster in dir with input on a pipe as standard input (closed after it), and
// standard output and error on pipes: neither is a terminal. A sanitizer report on the
// child's standard error throws, so no test passes over one. Several threads may run at once.
Result run_roster(const TempDir& dir, std::string_view input, const RunOptions& options = {});

// Runs build/roster in dir with these arguments and no input at all.
Result run_with_arguments(const TempDir& dir, std::vector<std::string> arguments);

// The start of build/roster, made ready before fork so that the child allocates nothing: its
// arguments (after the program's name), and its whole environment: LC_ALL, LOCPATH (the given
// folder, or the test build's own), PATH, TERM, the sanitizers' options of the test run, and extra_env
// ("NAME=value"). The test run's ROSTER_PROGRAM names another build to run instead
// (roster.exe), and ROSTER_LAUNCHER the path of a command that starts it, given the program
// and its arguments (tests/wine/run-tests sets both to run the tests under Wine).
class RosterStart {
public:
    // wrapper: a program and its words that run the program under test as their own child.
    RosterStart(const std::string& locale, const std::string& term, const std::vector<std::string>& extra_env,
                const std::vector<std::string>& arguments = {}, const std::string& locale_folder = "",
                const std::vector<std::string>& wrapper = {});
    // For a forked child, after it has set up its standard streams: closes every other
    // inherited descriptor and replaces the process by build/roster.
    [[noreturn]] void exec() const;

private:
    std::vector<std::string> env_;
    std::vector<char*> envp_;
    std::vector<std::string> arguments_;
    std::vector<std::string> wrapper_;
    std::string program_;
    std::vector<char*> argv_;
};

// Whether the program under test is the Windows build (ROSTER_PROGRAM names roster.exe), for
// the few rules that differ by design between the two systems.
bool testing_windows_build();

// A GBK console's locale: its name says GBK, so no such locale need be installed.
inline const std::string GBK_LOCALE = "zh_CN.GBK";

// The test build's own locale folder, every run's LOCPATH unless a test names another, so no
// locale of the machine's takes part. It holds a locale named zh_CN (no codeset in its name)
// with the GBK character map, built with localedef, for the one path that loads a locale.
inline const std::string TEST_LOCALES = ROSTER_TEST_LOCPATH;
inline const std::string LOADED_GBK_LOCALE = "zh_CN";
bool loaded_gbk_locale_built();
inline const std::string NO_LOADED_GBK_LOCALE =
    "the build made no " + LOADED_GBK_LOCALE + " locale: it needs localedef and Debian's locales package "
    "(the zh_CN source and the GBK character map)";

// Conversions between the tests' UTF-8 literals and the program's GBK bytes.
std::string gbk(std::string_view utf8);
std::string utf8(std::string_view gbk);

// The whole text converted by iconv from a fresh state, the reference for the program's own
// conversions; nothing when iconv refuses any of it. Each converter is opened once and kept.
std::optional<std::string> iconv_whole(const char* to, const char* from, std::string_view text);

// A record as the record form would store it into a zero slot: texts given in UTF-8, the
// average the float nearest the scores' exact mean, worked out apart from the program's rule
// (with_average gives another).
StudentRecord make_record(std::int32_t number, std::string_view name, std::string_view gender, std::int32_t birth_year,
                          std::int32_t birth_month, std::array<float, 4> scores);
StudentRecord with_average(StudentRecord record, float average);

// The bytes of a data file holding these records; count defaults to their number.
std::string data_file(const std::vector<StudentRecord>& records);
std::string data_file(std::int32_t count, const std::vector<StudentRecord>& records);
// The records of a data file's content (which must be well formed).
std::vector<StudentRecord> records_of(const std::string& file_bytes);

std::string hex(std::string_view bytes);  // "01 00 00 00 ..." for readable failures

}  // namespace harness
