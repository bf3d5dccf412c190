// The folder kept in memory (a fault plan's "memory") against a real one: the same loads and
// saves, made once in a real temporary folder and once in memory, end the same way and leave
// the same files, byte for byte, with the same modes and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/fault_plan.h"
#include "platform/posix/file_calls.h"
#include "roster/roster_file.h"
#include "roster_fixtures.h"

using namespace harness;

namespace {

const char* const DATA_FILE = "Kavrel.dat";
const char* const LEFTOVER = ".Kavrel.dat.0123456789abcdef.saving";  // a killed save's

struct Script {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // in the folder at the start
    SaveRule rule;
    const char* changed_after_load;  // written over the data file between the load and the save
    const char* plan;                 // the faults of the save
};

const std::string OLD_FILE = data_file({li(), wang()});
const std::string OTHER_FILE = data_file({wang()});

const Script SCRIPTS[] = {
    {"checked save", {{DATA_FILE, OLD_FILE}}, SaveRule::if_unchanged, nullptr, ""},
    {"checked save of a file changed since its load", {{DATA_FILE, OLD_FILE}}, SaveRule::if_unchanged,
     OTHER_FILE.c_str(), ""},
    {"save on purpose over another run's change", {{DATA_FILE, OLD_FILE}}, SaveRule::replace, OTHER_FILE.c_str(), ""},
    {"save on purpose, a killed save's leftover swept", {{DATA_FILE, OLD_FILE}, {LEFTOVER, "half"}},
     SaveRule::replace, nullptr, ""},
    {"create-only import where a file is", {{DATA_FILE, OLD_FILE}}, SaveRule::create_only, nullptr, ""},
    {"create-only import where none is", {}, SaveRule::create_only, nullptr, ""},
    {"failed rename", {{DATA_FILE, OLD_FILE}}, SaveRule::replace, nullptr, "rename=EIO"},
    {"failed lock of the data file", {{DATA_FILE, OLD_FILE}}, SaveRule::replace, nullptr, "lock=ENOLCK"},
    {"full disk", {{DATA_FILE, OLD_FILE}}, SaveRule::replace, nullptr, "write=ENOSPC"},
};

struct LeftFile {
    std::string name;
    std::string bytes;
    mode_t mode;
    nlink_t links;
    bool operator==(const LeftFile&) const = default;
};

struct Outcome {
    LoadOutcome loaded;
    SaveOutcome saved;
    FailureKind failure;
    std::string failed_call;
    int code;
    FailedFile failed_file;
    LoadOutcome loaded_after;
    std::vector<LeftFile> files;
    bool operator==(const Outcome&) const = default;
};

void use_plan(const std::string& plan)
{
    std::string error;
    ASSERT_TRUE(set_fault_plan(plan, error)) << plan << ": " << error;
}

void write_file(const std::string& name, const std::string& bytes)
{
    int fd = file_calls::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name << ": " << std::strerror(errno);
    ASSERT_EQ(file_calls::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(file_calls::close(fd), 0);
}

// Every file of the working folder with its bytes, its mode and its links, by name; each is
// then removed.
std::vector<LeftFile> take_files()
{
    std::vector<LeftFile> files;
    DIR* folder = file_calls::opendir(".");
    EXPECT_NE(folder, nullptr);
    if (folder == nullptr)
        return files;
    while (const dirent* entry = file_calls::readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            files.push_back({entry->d_name, "", 0, 0});
    file_calls::closedir(folder);
    std::sort(files.begin(), files.end(), [](const LeftFile& a, const LeftFile& b) { return a.name < b.name; });
    for (LeftFile& file : files) {
        struct stat status;
        EXPECT_EQ(file_calls::lstat(file.name.c_str(), &status), 0) << file.name;
        file.mode = status.st_mode;
        file.links = status.st_nlink;
        int fd = file_calls::open(file.name.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << file.name;
        char buffer[4096];
        ssize_t n;
        while ((n = file_calls::read(fd, buffer, sizeof buffer)) > 0)
            file.bytes.append(buffer, static_cast<std::size_t>(n));
        file_calls::close(fd);
        EXPECT_EQ(file_calls::unlink(file.name.c_str()), 0) << file.name;
    }
    return files;
}

// The script run in the working folder, its calls served from memory or not (then the
// working folder, stray, must stay empty).
Outcome run_script(const Script& script, bool memory, const TempDir& stray)
{
    const std::string base = memory ? "memory" : "";
    use_plan(base);
    for (const auto& [name, bytes] : script.files)
        write_file(name, bytes);
    Roster roster{};
    Outcome outcome{};
    outcome.loaded = load_roster(roster, DATA_FILE).outcome;
    if (outcome.loaded != LoadOutcome::loaded)
        roster = Roster{};
    roster.records[0] = zhang();
    roster.count = 1;
    roster.in_use = true;
    if (script.changed_after_load != nullptr)
        write_file(DATA_FILE, script.changed_after_load);
    use_plan(base.empty() || *script.plan == '\0' ? base + script.plan : base + "," + script.plan);
    SaveReport report = save_roster(roster, DATA_FILE, script.rule);
    use_plan(base);
    outcome.saved = report.outcome;
    outcome.failure = report.failure.kind;
    outcome.failed_call = report.failure.call;
    outcome.code = report.failure.code;
    outcome.failed_file = report.failure.file;
    Roster after{};
    outcome.loaded_after = load_roster(after, DATA_FILE).outcome;
    if (memory) {
        EXPECT_TRUE(stray.names().empty());
    }
    outcome.files = take_files();
    use_plan("");
    return outcome;
}

TEST(MemoryFolder, LoadsAndSavesEndAsInARealFolder)
{
    TempDir real;
    TempDir stray;  // the folder in memory's run stands here: nothing may land in it
    const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(home, 0);
    for (const Script& script : SCRIPTS) {
        SCOPED_TRACE(script.label);
        ASSERT_EQ(chdir(real.path().c_str()), 0);
        const Outcome on_disk = run_script(script, false, stray);
        ASSERT_EQ(chdir(stray.path().c_str()), 0);
        const Outcome in_memory = run_script(script, true, stray);
        EXPECT_TRUE(on_disk == in_memory);
        ASSERT_EQ(on_disk.files.size(), in_memory.files.size());
        for (std::size_t i = 0; i < on_disk.files.size(); ++i) {
            EXPECT_EQ(on_disk.files[i].name, in_memory.files[i].name);
            EXPECT_EQ(on_disk.files[i].bytes, in_memory.files[i].bytes) << on_disk.files[i].name;
            EXPECT_EQ(on_disk.files[i].mode, in_memory.files[i].mode) << on_disk.files[i].name;
            EXPECT_EQ(on_disk.files[i].links, in_memory.files[i].links) << on_disk.files[i].name;
        }
        EXPECT_EQ(static_cast<int>(on_disk.saved), static_cast<int>(in_memory.saved));
        EXPECT_EQ(on_disk.failed_call, in_memory.failed_call);
        EXPECT_EQ(on_disk.code, in_memory.code);
    }
    ASSERT_EQ(fchdir(home), 0);
    ::close(home);
}

}  // namespace
