// The whole program driven by any bytes on standard input, in a folder that starts with a
// valid data file of six records, its file calls failing where the input's last bytes say: it
// always ends, and every file it leaves there is a whole, valid data file. A '/' in the input
// becomes '_', so every file it writes stays in the folder.
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/input_stream.h"
#include "app/main_menu.h"
#include "fuzz_support.h"
#include "platform/fault_plan.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

namespace {

int folder = -1;      // where the program runs
int fuzzer_home = -1;  // the fuzzer's own working folder, where it keeps its corpus

StudentRecord record(std::int32_t number, const char* name, const char* gender, float score)
{
    StudentRecord made{};
    made.number = number;
    std::strcpy(made.name, name);
    std::strcpy(made.gender, gender);
    made.birth_year = 2003 + number % 3;
    made.birth_month = number % 12 + 1;
    for (int i = 0; i < SCORE_COUNT; ++i)
        made.scores[i] = score + static_cast<float>(i);
    update_average(made);
    return made;
}

std::string starting_file()
{
    const char* male = "\xc4\xd0";    // 男
    const char* female = "\xc5\xae";  // 女
    Roster six{};
    six.count = 6;
    six.records[0] = record(1001, "Zhang", male, 85.5f);
    six.records[1] = record(1002, "Li", female, 59);
    six.records[2] = record(1003, "Wang", male, 95);
    six.records[3] = record(1004, "Zhao", female, 40);
    six.records[4] = record(1005, "Qian", male, 75);
    six.records[5] = record(1006, "Sun", female, 88);
    return encode_roster(six);
}

std::vector<std::string> folder_entries()
{
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

// A save's temporary file is the target's name behind a '.' and before ".saving"; a name of
// that shape that the input itself holds is one the user chose.
bool is_temporary_file(const std::string& name, const std::string& input)
{
    const std::string suffix = ".saving";
    return name.size() > suffix.size() + 1 && name[0] == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           input.find(name) == std::string::npos;
}

// Checks a file the run left; gives its bytes, and its status in status.
std::string check_left_file(const std::string& name, const std::string& input, struct stat& status)
{
    if (lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        fail("the program left something that is not a plain file");
    if (is_temporary_file(name, input))
        fail("a temporary file was left behind");
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || read(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        fail("a file the program left cannot be read");
    close(fd);
    Roster loaded;
    LoadReport check = decode_roster(reinterpret_cast<const unsigned char*>(content.data()), content.size(), loaded);
    if (check.outcome != LoadOutcome::loaded || content.size() != COUNT_SIZE + records_size(loaded.count))
        fail("a file the program left is not a whole, valid data file");
    return content;
}

// Input that ends in FAULT_MARK and three bytes has them taken off and read as a fault for the
// file calls: which call, at which use, fails with which error. Syncs are recorded, not waited for,
// and the calls are counted but not logged: nothing here reads the log.
constexpr std::uint8_t FAULT_MARK = 0xFA;

std::string fault_plan_of(const std::uint8_t* data, std::size_t& size)
{
    static const char* const calls[] = {"open", "read", "write", "fsync", "fsync_folder", "lock",
                                        "flock", "rename", "renameat2", "opendir", "readdir", "unlink"};
    static const char* const errors[] = {"ENOSPC", "EIO", "EACCES", "EPERM", "EROFS", "ENOLCK", "EAGAIN", "EINTR", "ESTALE"};
    if (size < 4 || data[size - 4] != FAULT_MARK)
        return "nosync,nolog";
    const std::uint8_t* fault = data + size - 3;
    size -= 4;
    const std::string call = calls[fault[0] % std::size(calls)];
    const std::string error = errors[fault[2] % std::size(errors)];
    // A fault at every later use too, but for an interruption, which is made again for ever, and
    // the lock, which every save would then wait out for its bound.
    bool onwards = (fault[1] & 0x80) != 0 && error != "EINTR" && call != "lock";
    return "nosync,nolog," + call + ":" + std::to_string(fault[1] % 32 + 1) + (onwards ? "+" : "") + "=" + error;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_up_console();
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/roster-session-fuzz-XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        fail("no folder to run in");
    folder = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    static std::string folder_name = name;
    std::atexit([] {
        if (fchdir(folder) == 0)
            for (const std::string& entry : folder_entries())
                unlink(entry.c_str());
        rmdir(folder_name.c_str());
    });
    fuzzer_home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fuzzer_home < 0)
        fail("no folder to run in");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder is empty here, or holds only the starting data file as it was written, its
    // bytes and its mode: each input's checks remove every other file its run left.
    if (fchdir(folder) != 0)
        fail("cannot enter the run's folder");
    static const std::string start = starting_file();
    static mode_t start_mode = 0;
    static bool start_in_place = false;
    if (!start_in_place) {
        int fd = open(DEFAULT_DATA_FILE, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct stat status;
        if (fd < 0 || write(fd, start.data(), start.size()) != static_cast<ssize_t>(start.size()) ||
            fstat(fd, &status) != 0 || close(fd) != 0)
            fail("the starting data file could not be written");
        start_mode = status.st_mode;
    }

    std::string plan = fault_plan_of(data, size);
    std::string unreadable;
    if (!set_fault_plan(plan, unreadable))
        fail("a fault plan that cannot be read");
    static std::string input;
    input.assign(reinterpret_cast<const char*>(data), size);
    for (char& byte : input)
        if (byte == '/')
            byte = '_';
    feed_standard_input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    // A session as the program starts one. What it learns of the standard streams is the same
    // for every input, so it is asked once.
    static const Session model = fresh_session();
    Session session = model;
    try {
        run_main_menu(session);
    } catch (const ProgramEnd&) {  // standard output that took no more
    }
    set_fault_plan("nosync,nolog", unreadable);
    start_in_place = false;
    for (const std::string& name : folder_entries()) {
        struct stat status;
        std::string content = check_left_file(name, input, status);
        if (name == DEFAULT_DATA_FILE && content == start && status.st_mode == start_mode && status.st_nlink == 1) {
            start_in_place = true;  // the next input starts from it as it is
            continue;
        }
        unlink(name.c_str());
    }
    if (fchdir(fuzzer_home) != 0)
        fail("cannot go back to the fuzzer's folder");
    return 0;
}
