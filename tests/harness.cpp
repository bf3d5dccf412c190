// The shared test fixtures and the runner of the real binary.
#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <fstream>
#include <iconv.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace harness {

TempDir::TempDir()
{
    // mkdtemp writes the chosen name over the X's in place, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/roster-test-XXXXXX";
    if (mkdtemp(name) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = name;
    chmod(name, 0777);  // an unprivileged run must be able to work in it too
}

TempDir::~TempDir()
{
    // The error_code overloads report failure without throwing, which a destructor must not do.
    // The owner's rights come back first, because entries cannot be removed from a folder its
    // owner may not write to or search.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, std::string_view bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    // For a missing file this inserts nothing and only marks content as failed, so str() still
    // gives the empty string the header promises.
    content << in.rdbuf();
    return content.str();
}

bool TempDir::exists(const std::string& name) const
{
    struct stat status;
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return lstat(file(name).c_str(), &status) == 0;
}

std::vector<std::string> TempDir::names(const std::string& subfolder) const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(subfolder.empty() ? path_ : file(subfolder)))
        found.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no defined order; sorting lets a test compare the list
    // with a fixed one.
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// Runs in the forked child, and its order matters: standard_output is opened before chdir, so a
// relative path there is taken from the test's folder, and the change of user comes last, after
// the steps done with the test's own rights. Failures leave through _exit, which runs none of the
// exit handlers copied from the test process; 126 means the setup failed, 127 that exec did.
[[noreturn]] void run_child(const TempDir& dir, const RunOptions& options, const RosterStart& start, int in, int out,
                            int err)
{
    // The pipes are close-on-exec, but dup2 clears that flag on the copies, so descriptors 0 to 2
    // survive into the program.
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (options.close_standard_input)
        close(STDIN_FILENO);
    if (options.standard_output == "closed") {
        close(STDOUT_FILENO);
    } else if (!options.standard_output.empty()) {
        int file = open(options.standard_output.c_str(), O_WRONLY | O_CLOEXEC);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
            _exit(126);
    }
    if (chdir(dir.path().c_str()) != 0)
        _exit(126);
    if (options.file_size_limit != RLIM_INFINITY) {
        rlimit limit{options.file_size_limit, options.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal stays ignored across exec, so a write past the limit fails with EFBIG
        // in the program and does not kill it.
        signal(SIGXFSZ, SIG_IGN);
    }
    if (options.as_unprivileged_user && geteuid() == 0) {
        // Groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(126);
    }
    start.exec();
}

// The high-water mark of the resident memory of the process, once it runs build/roster (or,
// under Wine, roster.exe); it only grows, so the last reading is the peak so far.
void note_peak_memory(pid_t child, long& peak_kib)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    bool is_roster = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Name:", 0) == 0)
            is_roster = line == "Name:\troster" || line == "Name:\troster.exe";
        // The Name line stands above this one in the file, so is_roster is already settled here.
        // The offset 6 skips "VmHWM:", and atol passes over the blanks and stops at the unit:
        // "VmHWM:    3456 kB" gives 3456.
        if (is_roster && line.rfind("VmHWM:", 0) == 0)
            peak_kib = std::max(peak_kib, std::atol(line.c_str() + 6));
    }
}

}  // namespace

// envp_ and argv_ hold pointers into the strings of env_, wrapper_, program_ and arguments_. Each
// string must therefore have its final value and place before its pointer is taken, and must not
// change afterwards; a copy of the object would still point into the one it was copied from.
RosterStart::RosterStart(const std::string& locale, const std::string& term, const std::vector<std::string>& extra_env,
                         const std::vector<std::string>& arguments, const std::string& locale_folder,
                         const std::vector<std::string>& wrapper)
    : env_{"LC_ALL=" + locale, "LOCPATH=" + (locale_folder.empty() ? TEST_LOCALES : locale_folder), "PATH=/usr/bin:/bin",
           "TERM=" + term},
      arguments_(arguments), wrapper_(wrapper)
{
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = getenv(name))
            env_.push_back(std::string(name) + "=" + value);
    // Must come before the pointers are gathered: growing env_ later could move its strings and
    // leave envp_ dangling.
    env_.insert(env_.end(), extra_env.begin(), extra_env.end());
    for (std::string& entry : env_)
        envp_.push_back(entry.data());
    envp_.push_back(nullptr);
    // The command line is built from the outside in: wrapper, launcher, program, arguments.
    // Whichever of them comes first is what exec() starts.
    for (std::string& word : wrapper_)
        argv_.push_back(word.data());
    if (const char* launcher = getenv("ROSTER_LAUNCHER"); launcher != nullptr && *launcher != '\0')
        argv_.push_back(const_cast<char*>(launcher));
    // A variable set to nothing counts as unset, here as for the launcher above.
    const char* given = getenv("ROSTER_PROGRAM");
    program_ = given == nullptr || *given == '\0' ? ROSTER_BINARY : given;
    // A run given a fault plan is a run of the fault build: under Wine roster-faults.exe,
    // which the Windows build makes beside roster.exe.
    for (const std::string& entry : extra_env)
        if (entry.starts_with("ROSTER_FAULTS=") || entry.starts_with("ROSTER_FAULT_LOG="))
            program_ = program_.ends_with("roster.exe") ? program_.substr(0, program_.size() - 4) + "-faults.exe"
                                                        : std::string(ROSTER_FAULTS_BINARY);
    argv_.push_back(program_.data());
    for (std::string& argument : arguments_)
        argv_.push_back(argument.data());
    argv_.push_back(nullptr);
}

void RosterStart::exec() const
{
    for (int fd = 3; fd < 256; ++fd)
        close(fd);
    // execve searches no PATH, so the first word must be a path. It returns only on failure, which
    // makes the next line the report that nothing was started.
    execve(argv_[0], argv_.data(), envp_.data());
    _exit(127);
}

Result run_with_arguments(const TempDir& dir, std::vector<std::string> arguments)
{
    RunOptions options;
    options.arguments = std::move(arguments);
    return run_roster(dir, "", options);
}

// Prepares the start, forks, then serves all three pipes from one poll loop, so neither side can
// block on a full pipe while the other waits. The loop ends when both outputs reach their end or
// the time runs out; only then is the child reaped and its status read.
Result run_roster(const TempDir& dir, std::string_view input, const RunOptions& options)
{
    std::vector<std::string> wrapper;
    // GNU time writes this file from inside dir, while the test reads it back from its own folder,
    // so the path should be absolute.
    if (!options.peak_memory_file.empty())
        wrapper = {"/usr/bin/time", "--quiet", "--format=%M", "--output=" + options.peak_memory_file};
    const RosterStart roster_start(options.locale, "xterm", options.extra_env, options.arguments, options.locale_folder,
                                   wrapper);
    int in[2], out[2], err[2];
    // pipe2 sets the flag as it creates the pipe. Set afterwards, it could come too late for a
    // child forked by another thread, which would then hold a write end and delay the end of file
    // here.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child == 0)
        run_child(dir, options, roster_start, in[0], out[1], err[1]);
    // The child may not have reached exec yet, so the process can still be a copy of the test when
    // this is called.
    if (options.on_start)
        options.on_start(child);
    // Reading sees end of file only when every write end is closed, the parent's copies included;
    // without these closes the loop would wait until the deadline.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A program that ends before taking all its input makes write fail with EPIPE; the signal
    // would otherwise end the test process. The setting holds for the whole process and stays
    // after the run.
    signal(SIGPIPE, SIG_IGN);
    // The input goes in as the pipe takes it, so the loop also reads the output and watches the
    // program's memory while a long input is still being written.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    Result result;
    std::size_t written = 0;
    // No write will happen to reach the close further down, so the pipe is closed here and the
    // program reads end of file at once.
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    Clock::time_point deadline = start + std::chrono::seconds(options.timeout_seconds);
    // Without kill_after the kill time is the deadline itself, so one check in the loop serves
    // both the planned kill and the timeout.
    Clock::time_point kill_time = options.kill_after.count() > 0 ? start + options.kill_after : deadline;
    bool killed = false;
    bool holding = !options.hold_until.empty();
    while (out[0] >= 0 || err[0] >= 0) {
        // With 10 bytes of input and hold_input_at 4, writing stops at 4 while held. The input
        // slot below then gets descriptor -1, which ppoll skips; a writable pipe with nothing to
        // send would make the loop spin.
        const std::size_t sendable = holding ? std::min(options.hold_input_at, input.size()) : input.size();
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {written < sendable ? in[1] : -1, POLLOUT, 0}};
        Clock::time_point now = Clock::now();
        if (!killed && now >= kill_time) {
            // Killed at the chosen moment: the pipes close and the loop ends as the child goes.
            kill(child, SIGKILL);
            killed = true;
            if (now >= deadline) {
                result.timed_out = true;
                break;
            }
            continue;
        }
        auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::min(kill_time, deadline) - now);
        // The nanosecond part must stay below one second: 2500000000 ns becomes 2 s and 500000000
        // ns.
        timespec timeout{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
        // After the kill its time lies in the past and wait would be negative, which ppoll
        // rejects; a fixed 0.1 s is used while the pipes drain.
        if (killed)
            timeout = {0, 100000000};
        ppoll(fds, 3, &timeout, nullptr);
        if (options.measure_memory)
            note_peak_memory(child, result.peak_memory_kib);
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out[0] : err[0];
            // revents start at 0, so an interrupted ppoll counts as nothing ready. A hang-up can
            // come with data still in the pipe, so it too leads to a read; the descriptor is
            // closed only when read returns no more.
            if (fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0)
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                else {
                    close(fd);
                    fd = -1;
                }
            }
        }
        // Searches the whole output so far, as the awaited text may arrive split over two reads.
        // sendable was fixed at the top of the round, so the rest of the input goes out from the
        // next round on, after while_held has returned.
        if (holding && result.out.find(options.hold_until) != std::string::npos) {
            if (options.while_held)
                options.while_held();
            holding = false;
        }
        if (in[1] >= 0 && fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in[1], input.data() + written, sendable - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // A full pipe or an interruption is tried again in a later round; another error, such
            // as EPIPE, drops the rest of the input. The test for the end uses input.size(), not
            // sendable, so a held pipe stays open.
            bool full = n < 0 && (errno == EAGAIN || errno == EINTR);
            if ((n < 0 && !full) || written == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    // Closing the input before waitpid matters: a program that has closed its outputs but still
    // reads would otherwise never see end of file, and the wait would not return.
    for (int fd : {in[1], out[0], err[0]})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    // Read after waitpid, since GNU time writes its report once the program has ended.
    if (!options.peak_memory_file.empty())
        std::ifstream(options.peak_memory_file) >> result.exit_peak_memory_kib;
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    // The report is searched for as text, because the undefined behaviour sanitizer can print one
    // and let the program go on to a normal exit status.
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (result.err.find(report) != std::string::npos)
            throw std::runtime_error("sanitizer report from roster:\n" + result.err);
    return result;
}

bool testing_windows_build()
{
    const char* program = getenv("ROSTER_PROGRAM");
    return program != nullptr && std::string_view(program).ends_with(".exe");
}

bool loaded_gbk_locale_built()
{
    struct stat status;
    return stat((TEST_LOCALES + "/" + LOADED_GBK_LOCALE + "/LC_CTYPE").c_str(), &status) == 0;
}

namespace {

std::string convert(const char* to, const char* from, std::string_view text)
{
    std::optional<std::string> converted = iconv_whole(to, from, text);
    if (!converted)
        throw std::runtime_error(std::string("cannot convert test text: ") + std::string(text));
    return *converted;
}

template <std::size_t N>
void put_text(char (&field)[N], std::string_view utf8_text)
{
    // The limit counts GBK bytes plus the closing zero: 张三 takes 4 bytes, not the 6 of UTF-8, and
    // needs a field of at least 5. Bytes after the zero keep what the record held.
    std::string bytes = gbk(utf8_text);
    if (bytes.size() >= N)
        throw std::runtime_error("fixture text too long");
    std::memcpy(field, bytes.c_str(), bytes.size() + 1);
}

}  // namespace

std::optional<std::string> iconv_whole(const char* to, const char* from, std::string_view text)
{
    // Closed at exit, so the leak check finds nothing of them.
    static struct Opened : std::map<std::pair<std::string, std::string>, iconv_t> {
        ~Opened()
        {
            for (auto& [names, cd] : *this)
                if (cd != reinterpret_cast<iconv_t>(-1))
                    iconv_close(cd);
        }
    } opened;
    // Each pair of names is opened at its first use. A failed open is kept too, so later calls
    // throw without trying again. Map and converters are shared by all calls, which must therefore
    // not overlap.
    auto [entry, added] = opened.try_emplace({to, from});
    if (added)
        entry->second = iconv_open(to, from);
    iconv_t cd = entry->second;
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv has no conversion to ") + to + " from " + from);
    // Puts the converter back to its initial state, so a text refused midway cannot affect the
    // next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes for each input byte and four more, so a short buffer is not mistaken for a
    // refused text. The GBK character 张 gets 12 bytes, uses 3 in UTF-8, and the resize below cuts
    // off the 9 left in dst_left.
    std::string out(text.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(text.data());
    std::size_t src_left = text.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0)
        return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
}

std::string gbk(std::string_view utf8_text)
{
    return convert("GBK", "UTF-8", utf8_text);
}

std::string utf8(std::string_view gbk_text)
{
    return convert("UTF-8", "GBK", gbk_text);
}

// The average a record must be stored with, worked out here apart from the program's rule:
// the float nearest the exact mean of the four scores. Summed in long double (64 significant
// bits), which is exact for scores within 2^38 of each other in magnitude; beside the largest
// float, the smallest ones it drops lie far below half a float's step, so the one rounding to
// float is the exact mean's all the same. Infinities and NaN give what IEEE arithmetic gives.
float expected_average(const std::array<float, 4>& scores)
{
    long double sum = scores[0];  // from the first score, so that four -0 give -0
    for (std::size_t i = 1; i < scores.size(); ++i)
        sum += scores[i];
    // Dividing by 4 only lowers the binary exponent, so the cast is the one rounding: 85.5, 90, 78
    // and 88.5 sum to 342 and give 85.5.
    return static_cast<float>(sum / 4);
}

StudentRecord make_record(std::int32_t number, std::string_view name, std::string_view gender, std::int32_t birth_year,
                          std::int32_t birth_month, std::array<float, 4> scores)
{
    // Starts from zeros because data_file copies the whole struct, including the bytes of each
    // text field past its end; leftovers there would make byte comparisons fail.
    StudentRecord record{};
    record.number = number;
    put_text(record.name, name);
    put_text(record.gender, gender);
    record.birth_year = birth_year;
    record.birth_month = birth_month;
    for (std::size_t i = 0; i < scores.size(); ++i)
        record.scores[i] = scores[i];
    record.average = expected_average(scores);
    return record;
}

StudentRecord with_average(StudentRecord record, float average)
{
    record.average = average;
    return record;
}

std::string data_file(std::int32_t count, const std::vector<StudentRecord>& records)
{
    // The count is written as given, unchecked against the records, so a test can build a damaged
    // file: 41 with no records is just the four bytes 29 00 00 00.
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    for (const StudentRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    return bytes;
}

std::string data_file(const std::vector<StudentRecord>& records)
{
    return data_file(static_cast<std::int32_t>(records.size()), records);
}

std::vector<StudentRecord> records_of(const std::string& file_bytes)
{
    std::int32_t count = 0;
    // Reverses data_file: four bytes of count, then the structs back to back. The content must
    // hold at least that much, as no length is checked. memcpy is used because the string's bytes
    // need not be aligned for a record.
    std::memcpy(&count, file_bytes.data(), 4);
    std::vector<StudentRecord> records(static_cast<std::size_t>(count));  // a file the test wrote or saw saved
    std::memcpy(records.data(), file_bytes.data() + 4, sizeof(StudentRecord) * records.size());
    return records;
}

std::string hex(std::string_view bytes)
{
    std::string text;
    char byte[4];
    for (char c : bytes) {
        // Without the cast a byte such as 0xD5 would be negative where char is signed and print as
        // ffffffd5. The buffer fits two digits, the space and the closing zero.
        std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

}  // namespace harness
