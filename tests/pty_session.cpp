// The pseudo-terminal runner and the small terminal screen model the terminal tests read.
#include "pty_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/ioctl.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>

namespace harness {

namespace {

constexpr int KEY_GAP_MS = 30;
constexpr int ARRIVAL_BOUND_MS = 2000;

// The part of a shell that matters here: the program in a process group of its own, in the
// terminal's foreground; a stop is waited over, and the program's end becomes this process's.
[[noreturn]] void run_as_job(const RosterStart& start)
{
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);  // a group not yet in the foreground may still take it
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        start.exec();
    }
    setpgid(job, job);
    int status = 0;
    while (waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
    }
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

[[noreturn]] void run_child(const TempDir& dir, const PtyOptions& options, const RosterStart& start, int slave)
{
    if (login_tty(slave) != 0 || chdir(dir.path().c_str()) != 0)
        _exit(126);
    if (!options.error_file.empty()) {
        int error = open(options.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error < 0 || dup2(error, STDERR_FILENO) < 0)
            _exit(126);
        close(error);
    }
    if (!options.input_file.empty()) {
        int input = open(options.input_file.c_str(), O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0)
            _exit(126);
        close(input);
    }
    if (options.file_size_limit != RLIM_INFINITY) {
        rlimit limit{options.file_size_limit, options.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    }
    rlimit no_core{0, 0};  // a run that aborts leaves no core file behind
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.job_control)
        run_as_job(start);
    start.exec();
}

}  // namespace

PtySession::PtySession(const TempDir& dir, const PtyOptions& options)
{
    winsize size{};
    size.ws_col = options.columns;
    size.ws_row = options.rows;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    if (!options.control_characters.empty()) {
        termios settings{};
        tcgetattr(slave_, &settings);
        for (auto [index, character] : options.control_characters)
            settings.c_cc[index] = character;
        tcsetattr(slave_, TCSANOW, &settings);
    }
    tcgetattr(slave_, &original_);
    std::vector<std::string> environment = {"INPUTRC=/dev/null"};
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    const RosterStart start(options.locale, options.term, environment, options.arguments);
    child_ = fork();
    if (child_ == 0)
        run_child(dir, options, start, slave_);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession()
{
    pid_t job = foreground_job();
    if (running() && job > 0 && job != child_)
        kill(-job, SIGKILL);
    if (running()) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
}

namespace {

// What /proc says of a process: the call it is blocked in (the first field of
// /proc/PID/syscall is its number, the second its first argument), its state, and the bytes
// its reads have taken (rchar of /proc/PID/io). Empty where the files cannot be read.
std::string proc_field(pid_t pid, const std::string& file, const std::string& key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (key.empty() || line.starts_with(key))
            return key.empty() ? line : line.substr(key.size());
    return {};
}

// The letter of the process's state in /proc/PID/stat: S asleep, R running or ready to run,
// T stopped, t held by a tracer, D in a wait that no signal ends; 0 where it cannot be read.
char process_state(pid_t pid)
{
    std::string line = proc_field(pid, "stat", "");
    std::size_t end_of_name = line.rfind(')');  // the state follows the name, which ends in the last ')'
    return end_of_name != std::string::npos && end_of_name + 2 < line.size() ? line[end_of_name + 2] : '\0';
}

bool is_stopped(pid_t pid)
{
    return process_state(pid) == 'T';
}

long bytes_read(pid_t pid)
{
    std::string rchar = proc_field(pid, "io", "rchar:");
    return rchar.empty() ? -1 : std::stol(rchar);
}

}  // namespace

// Whether the process is blocked waiting for its terminal's input: asleep in a read of
// standard input, or in poll and its kin (the key wait is a ppoll). /proc names the call of a
// process that is not asleep in it too: one that has taken its key and is kept off the
// processors on its way back (a loaded machine), or that a key has woken; that one is busy.
// Unknown (nullopt) where /proc does not say.
std::optional<bool> waits_for_input(pid_t pid)
{
#if defined(__x86_64__)
    std::istringstream call(proc_field(pid, "syscall", ""));
    std::string number, first, second, third;
    if (!(call >> number))
        return std::nullopt;
    call >> first >> second >> third;
    bool waiting_call;
    if (number == "0") {  // read
        waiting_call = first == "0x0";
    } else if (number == "7") {  // poll, but not a look that does not wait (a timeout of 0)
        waiting_call = third != "0x0";
    } else {
        const char* const WAITS[] = {"23", "270", "271"};  // select, pselect6, ppoll
        waiting_call = std::find(std::begin(WAITS), std::end(WAITS), number) != std::end(WAITS);
    }
    return waiting_call && process_state(pid) == 'S';
#else
    (void)pid;
    return std::nullopt;
#endif
}

bool PtySession::settle(int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        while (read_available(0)) {
        }
        pid_t program = foreground_job();
        std::optional<bool> waiting = waits_for_input(program);
        if (!waiting) {
            idle(KEY_GAP_MS);  // no way to see the program wait: a moment stands in for it
            return running();
        }
        int unread = 0;
        if (*waiting && ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0) {
            while (read_available(0)) {
            }
            return true;
        }
        if (!running() || is_stopped(program) || std::chrono::steady_clock::now() >= deadline)
            return false;
        read_available(1);
    }
}

// The terminal hands bytes written to the master side on to its reader a moment later: until
// then the program seems to wait with nothing unread. Something shows that they arrived: the
// program read them, they wait unread, the terminal echoed them or the program answered, or
// the program stopped or ended (Ctrl-Z, Ctrl-C). Bounded, for bytes that show nothing; long
// enough for a program kept off the processors for a while on a loaded machine.
void PtySession::wait_for_arrival(long read_before, std::size_t output_before)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ARRIVAL_BOUND_MS);
    while (std::chrono::steady_clock::now() < deadline) {
        read_available(0);
        pid_t program = foreground_job();
        int unread = 0;
        if (output_.size() > output_before || bytes_read(program) != read_before ||
            (ioctl(slave_, FIONREAD, &unread) == 0 && unread > 0) || !running() || is_stopped(program))
            return;
        read_available(1);
    }
}

// A long paste fills the terminal's input: until the program has read some, what it writes
// is taken, so that it never waits to write while the paste waits for it to read.
void PtySession::wait_for_room()
{
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    if (poll(&fd, 1, 100) > 0 && (fd.revents & POLLIN))
        read_available(0);
}

void PtySession::send(std::string_view keys)
{
    settle();
    const long read_before = bytes_read(foreground_job());
    const std::size_t output_before = output_.size();
    while (!keys.empty()) {
        ssize_t n = write(master_, keys.data(), keys.size());
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            throw std::runtime_error("cannot write to the pseudo-terminal");
        if (n > 0)
            keys.remove_prefix(static_cast<std::size_t>(n));
        else
            wait_for_room();
    }
    wait_for_arrival(read_before, output_before);
}

// What the program wrote reaches the master side a moment after its write returned, handed on
// by the kernel's work queue: poll does not see it yet, but a read waits for that hand-over
// first. So a look that does not wait reads at once, and a program seen waiting for a key has
// had all it wrote before taken.
bool PtySession::read_available(int timeout_ms)
{
    pollfd fd{master_, POLLIN, 0};
    if (timeout_ms > 0 && poll(&fd, 1, timeout_ms) <= 0)
        return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool PtySession::wait_for(std::string_view text, int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        std::size_t found = output_.find(text, matched_);
        if (found != std::string::npos) {
            matched_ = found + text.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        read_available(static_cast<int>(std::min<long>(left.count(), 50)));
    }
}

bool PtySession::change_width(unsigned short columns)
{
    winsize size{};
    ioctl(master_, TIOCGWINSZ, &size);
    size.ws_col = columns;
    return ioctl(master_, TIOCSWINSZ, &size) == 0;  // the terminal's foreground job gets SIGWINCH
}

bool PtySession::resize(unsigned short columns)
{
    const std::size_t before = output_.size();
    if (!change_width(columns))
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    while (std::chrono::steady_clock::now() < deadline) {
        read_available(1);
        bool reading = waits_for_input(foreground_job()).value_or(false);
        if (reading && output_.find("\x1b[J", before) != std::string::npos) {
            while (read_available(0)) {
            }
            return true;
        }
    }
    return false;
}

void PtySession::idle(int milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
        read_available(10);
}

bool PtySession::running()
{
    if (child_ < 0 || status_ >= 0 || signal_ != 0)
        return false;
    int wait_status = 0;
    if (waitpid(child_, &wait_status, WNOHANG) != child_)
        return true;
    if (WIFEXITED(wait_status))
        status_ = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
        signal_ = WTERMSIG(wait_status);
    return false;
}

bool PtySession::wait_for_exit(int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        read_available(10);
    }
    while (read_available(0)) {
    }
    return true;
}

pid_t PtySession::foreground_job() const
{
    return tcgetpgrp(master_);
}

bool PtySession::wait_for_stop(int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!is_stopped(foreground_job())) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        idle(10);
    }
    return true;
}

long PtySession::peak_memory_kib() const
{
    std::ifstream status_file("/proc/" + std::to_string(child_) + "/status");
    for (std::string line; std::getline(status_file, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

termios PtySession::settings() const
{
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

std::string describe_settings(const termios& settings)
{
    char text[128];
    std::snprintf(text, sizeof text, "iflag %x oflag %x cflag %x lflag %x VMIN %d VTIME %d", settings.c_iflag,
                  settings.c_oflag, settings.c_cflag, settings.c_lflag, settings.c_cc[VMIN], settings.c_cc[VTIME]);
    return text;
}

// The screen model.

namespace {

// Columns a character takes, as the C library counts them under C.UTF-8 (a character it
// cannot show takes one).
int display_width(char32_t code_point)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr)
        throw std::runtime_error("the screen model needs the C.UTF-8 locale");
    locale_t before = uselocale(utf8);
    int width = wcwidth(static_cast<wchar_t>(code_point));
    uselocale(before);
    return width < 0 ? 1 : width;
}

// The length of the UTF-8 sequence that starts with this byte.
std::size_t sequence_length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

char32_t decode(std::string_view bytes)
{
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return lead;
    char32_t code_point = lead & (0x3F >> (bytes.size() - 1));
    for (std::size_t i = 1; i < bytes.size(); ++i)
        code_point = (code_point << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return code_point;
}

int parameter(std::string_view parameters, std::size_t index, int fallback)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = parameters.find(';', start);
        if (start == std::string_view::npos)
            return fallback;
        ++start;
    }
    int value = 0;
    bool any = false;
    for (std::size_t i = start; i < parameters.size() && parameters[i] >= '0' && parameters[i] <= '9'; ++i) {
        value = value * 10 + (parameters[i] - '0');
        any = true;
    }
    return any && value > 0 ? value : fallback;
}

}  // namespace

Screen::Screen(int columns, int rows)
    : columns_(columns), rows_count_(rows), cells_(count(rows), std::vector<std::string>(count(columns), " ")),
      wrapped_(count(rows), false)
{
}

void Screen::resize(int columns)
{
    const auto kept = static_cast<std::size_t>(columns);
    for (std::vector<std::string>& row : cells_) {
        if (kept < row.size() && row[kept].empty())
            row[kept - 1] = " ";  // a wide character cut in two
        row.resize(kept, " ");
    }
    columns_ = columns;
    column_ = std::min(column_, columns_ - 1);
}

void Screen::feed(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e))
                ++end;
            if (end == bytes.size())
                return;
            escape_sequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
            i = end + 1;
        } else if (byte < 0x20 || byte == 0x7f) {
            control(static_cast<char>(byte));
            ++i;
        } else {
            std::size_t length = std::min(sequence_length(byte), bytes.size() - i);
            std::string character(bytes.substr(i, length));
            put(character, display_width(decode(character)));
            i += length;
        }
    }
}

void Screen::put(const std::string& character, int width)
{
    if (width == 0) {  // a combining mark: part of the character before it
        int column = std::min(column_, columns_) - 1;
        while (column > 0 && cell(row_, column).empty())
            --column;
        if (column >= 0)
            cell(row_, column) += character;
        return;
    }
    if (column_ + width > columns_) {
        wrapped_at(row_) = true;
        column_ = 0;
        line_feed();
    }
    cell(row_, column_) = character;
    if (width == 2)
        cell(row_, column_ + 1) = "";
    column_ += width;
}

void Screen::line_feed()
{
    if (row_ + 1 < rows_count_) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(count(columns_), " ");
    wrapped_.erase(wrapped_.begin());
    wrapped_.push_back(false);
}

// Erasing to the end of a row ends what ran on from it.
void Screen::unwrap_from(int row)
{
    for (int r = row; r < rows_count_; ++r)
        wrapped_at(r) = false;
}

void Screen::control(char byte)
{
    switch (byte) {
    case '\r': column_ = 0; break;
    case '\n':
    case '\v':
    case '\f': line_feed(); break;
    case '\b': column_ = std::max(0, std::min(column_, columns_ - 1) - 1); break;
    case '\a':
    case '\0': break;  // NUL: the padding that slow terminals' descriptions ask for
    case '\t': column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8); break;
    default: unknown_ += "^" + std::to_string(static_cast<int>(byte)) + " ";
    }
}

void Screen::escape_sequence(std::string_view parameters, char final_byte)
{
    int n = parameter(parameters, 0, 1);
    std::vector<std::string>& line = cells_of(row_);
    if (final_byte != 'H' && final_byte != 'm')
        column_ = std::min(column_, columns_ - 1);  // as xterm: a full row's cursor is on its last column
    switch (final_byte) {
    case 'H':
        row_ = std::min(rows_count_, n) - 1;
        column_ = std::min(columns_, parameter(parameters, 1, 1)) - 1;
        break;
    case 'J':
        if (parameter(parameters, 0, 0) == 2) {
            for (auto& each : cells_)
                each.assign(count(columns_), " ");
            unwrap_from(0);
        } else if (parameter(parameters, 0, 0) == 0) {
            std::fill(line.begin() + column_, line.end(), " ");
            for (int r = row_ + 1; r < rows_count_; ++r)
                cells_of(r).assign(count(columns_), " ");
            unwrap_from(row_);
        }
        break;
    case 'K':
        std::fill(line.begin() + column_, line.end(), " ");
        wrapped_at(row_) = false;
        break;
    case 'A': row_ = std::max(0, row_ - n); break;
    case 'B': row_ = std::min(rows_count_ - 1, row_ + n); break;
    case 'C': column_ = std::min(columns_ - 1, column_ + n); break;
    case 'D': column_ = std::max(0, column_ - n); break;
    case '@':
        line.insert(line.begin() + column_, count(n), " ");
        line.resize(count(columns_));
        break;
    case 'P':
        line.erase(line.begin() + column_, line.begin() + std::min(columns_, column_ + n));
        line.resize(count(columns_), " ");
        break;
    case 'm': break;
    default: unknown_ += "CSI " + std::string(parameters) + final_byte + " ";
    }
}

std::string Screen::row(int index) const
{
    std::string text;
    for (const std::string& each : cells_of(index))
        text += each;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> Screen::rows() const
{
    std::vector<std::string> all;
    for (int i = 0; i < rows_count_; ++i)
        all.push_back(row(i));
    return all;
}

std::vector<std::string> Screen::lines() const
{
    std::vector<std::string> all;
    std::string joined;
    for (int i = 0; i < rows_count_; ++i) {
        for (const std::string& each : cells_of(i))
            joined += each;
        if (!wrapped_at(i)) {
            all.push_back(joined.substr(0, joined.find_last_not_of(' ') + 1));
            joined.clear();
        }
    }
    return all;
}

}  // namespace harness
