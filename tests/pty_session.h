// The real roster binary on a real pseudo-terminal: keys go in at the master side, what the
// program writes is gathered and can be read as bytes or as the screen a terminal would show.
// Every wait is bounded, so a program that hangs fails the test instead of stopping it.
#pragma once

#include <optional>

#include <string>
#include <string_view>
#include <sys/resource.h>
#include <utility>
#include <sys/types.h>
#include <termios.h>
#include <vector>

#include "harness.h"

namespace harness {

// Keys as a terminal of type xterm sends them.
namespace keys {
inline constexpr std::string_view ENTER = "\r";
inline constexpr std::string_view LEFT = "\x1b[D";
inline constexpr std::string_view RIGHT = "\x1b[C";
inline constexpr std::string_view UP = "\x1b[A";
inline constexpr std::string_view DOWN = "\x1b[B";
inline constexpr std::string_view HOME = "\x1b[H";
inline constexpr std::string_view END = "\x1b[F";
inline constexpr std::string_view BACKSPACE = "\x7f";
inline constexpr std::string_view DELETE = "\x1b[3~";
inline constexpr std::string_view CTRL_C = "\x03";
inline constexpr std::string_view CTRL_D = "\x04";
}  // namespace keys

struct PtyOptions {
    std::string locale = "C.UTF-8";  // LC_ALL of the run
    std::string term = "xterm";
    unsigned short columns = 100;
    unsigned short rows = 40;
    // The program runs as a job of its own under a stand-in for the shell, as in a terminal
    // with job control, so that Ctrl-Z stops it; the session's exit status is the job's.
    bool job_control = false;
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE, with SIGXFSZ ignored
    // A file of the run's folder to be standard input in place of the terminal, which then
    // has only the output.
    std::string input_file;
    // A file of the run's folder that standard error is written to in place of the terminal.
    std::string error_file;
    std::vector<std::string> arguments;      // after the program's name; none starts the menus
    // More of the run's environment, as NAME=VALUE; a fault plan (ROSTER_FAULTS) runs the
    // fault build.
    std::vector<std::string> environment;
    // The terminal's own editing characters set as stty would (VERASE '#', ...), before the
    // program starts.
    std::vector<std::pair<int, cc_t>> control_characters;
};

class PtySession {
public:
    // Starts build/roster in dir on a fresh pseudo-terminal, as its standard input, output and
    // error and its controlling terminal.
    explicit PtySession(const TempDir& dir, const PtyOptions& options = {});
    ~PtySession();  // kills the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Sends bytes as typed keys once the program has taken the ones before (settle): a
    // terminal's keys arrive one press at a time.
    void send(std::string_view keys);

    // Waits until the program has read every byte sent and waits for more, blocked reading
    // its terminal, with what it wrote meanwhile gathered; false when it ended or the timeout
    // ran out. Where the program's waiting cannot be seen, waits a moment instead.
    bool settle(int timeout_ms = 5000);

    // Waits until text appears in the output after the previous match; false after the
    // timeout. Each match moves on, so waiting twice for a menu waits for two menus.
    bool wait_for(std::string_view text, int timeout_ms = 5000);

    // Changes the terminal's width, as a window does, and waits (bounded) until the program
    // has drawn again for it: cleared to the screen's end and gone back to reading keys.
    // False when it did not.
    bool resize(unsigned short columns);
    // Changes the terminal's width and goes on at once, without waiting for the program.
    bool change_width(unsigned short columns);

    // Gathers output for a while, for the checks that nothing more comes.
    void idle(int milliseconds);

    // Waits for the program to end; false when it still runs after the timeout.
    bool wait_for_exit(int timeout_ms = 5000);
    bool running();
    // The process group in the terminal's foreground: the program's, once it runs.
    pid_t foreground_job() const;
    // Whether that job is stopped; waits up to the timeout for it to be so.
    bool wait_for_stop(int timeout_ms = 2000);
    int status() const { return status_; }  // exit status, -1 while running or after a signal
    // The program's peak resident memory so far (VmHWM) in KiB, while it runs; -1 when unknown.
    long peak_memory_kib() const;
    int signal() const { return signal_; }  // the signal that ended it, or 0

    // Everything the program has written so far.
    const std::string& output() const { return output_; }
    // The terminal's settings as the pseudo-terminal had them before the program started,
    // and as they are now.
    const termios& original_settings() const { return original_; }
    termios settings() const;

private:
    bool read_available(int timeout_ms);
    void wait_for_arrival(long read_before, std::size_t output_before);
    void wait_for_room();

    int master_ = -1;
    int slave_ = -1;  // kept open, so that the settings can be read after the program ends
    pid_t child_ = -1;
    termios original_{};
    std::string output_;
    std::size_t matched_ = 0;
    int status_ = -1;
    int signal_ = 0;
};

bool same_settings(const termios& a, const termios& b);
std::string describe_settings(const termios& settings);  // for readable failures

// Whether the process is blocked waiting for its terminal's input (a read of standard input,
// or poll and its kin with a wait); nullopt where /proc does not say.
std::optional<bool> waits_for_input(pid_t pid);

// What a terminal would show after the given UTF-8 output: the rows of the screen, each
// without its trailing blanks. Knows the control sequences that the program and the line
// editor send to an xterm; anything else lands in unknown_sequences. Characters take the
// columns that the C library's wcwidth gives under C.UTF-8; a mark of no width joins the
// character before it. Like xterm, it keeps which rows the text ran on from by wrapping, so
// lines() gives what copying the screen gives.
class Screen {
public:
    Screen(int columns, int rows);
    void feed(std::string_view bytes);
    std::string row(int index) const;
    std::vector<std::string> rows() const;
    // The rows joined where the terminal wrapped, not where a line end came.
    std::vector<std::string> lines() const;
    const std::string& unknown_sequences() const { return unknown_; }
    // The window's width changed, as xterm takes it: every row stays where it is, cut at the
    // new width or with blanks after it, and the cursor stays on its row.
    void resize(int columns);

private:
    void put(const std::string& character, int width);
    void control(char byte);
    void escape_sequence(std::string_view parameters, char final_byte);
    void line_feed();
    void unwrap_from(int row);
    // The cursor's arithmetic is in ints; these index the rows and cells by them.
    static std::size_t count(int n) { return static_cast<std::size_t>(n); }
    std::vector<std::string>& cells_of(int row) { return cells_[count(row)]; }
    const std::vector<std::string>& cells_of(int row) const { return cells_[count(row)]; }
    std::string& cell(int row, int column) { return cells_of(row)[count(column)]; }
    std::vector<bool>::reference wrapped_at(int row) { return wrapped_[count(row)]; }
    bool wrapped_at(int row) const { return wrapped_[count(row)]; }

    int columns_;
    int rows_count_;
    std::vector<std::vector<std::string>> cells_;  // "" marks the right half of a wide character
    std::vector<bool> wrapped_;                    // the text ran on from this row to the next
    int row_ = 0;
    int column_ = 0;  // columns_ once a row is full: the next character wraps
    std::string unknown_;
};

}  // namespace harness
