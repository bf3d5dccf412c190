// Saves that cannot be completed (no room in the folder, a directory in the way, a full
// disk) and saves over files whose kind and permissions must survive the rewrite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// After the failed save of a new roster the menu comes back; entry 3 tries again and fails
// the same way, and 0 still leaves normally.
void expect_failed_twice(const TempDir& dir, const RunOptions& options, const std::vector<TypedRecord>& typed,
                         const std::string& message, const std::string& label)
{
    Result run = run_roster(dir, new_roster_input(typed) + "3\n0\n", options);
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(typed.size()) + message + PAUSE + MAIN_MENU + message + PAUSE +
                           MAIN_MENU)
        << label;
    EXPECT_EQ(run.status, 0) << label;
}

TEST(SaveFailure, FullDiskLeavesTheOldFile)
{
    const std::string old_file = data_file({li(), wang(), zhang(), li(), wang()});
    const std::vector<TypedRecord> typed = {TYPED_ZHANG, TYPED_LI, TYPED_WANG};  // a file of 148 bytes
    for (rlim_t limit : {0u, 4u, 51u, 100u}) {
        std::string label = "file size limit " + std::to_string(limit);
        TempDir dir;
        dir.write("Kavrel.dat", old_file);
        RunOptions options;
        options.file_size_limit = limit;
        expect_failed_twice(dir, options, typed, NOT_WRITTEN + disk_full_cause("Kavrel.dat"), label);
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(old_file)) << label;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << label;
    }
}

// A save under a typed name over a file of that name: with room for none or only part of the
// new bytes the file keeps its old ones, with room for all it holds the new ones, and no
// temporary file stays behind either way.
TEST(SaveFailure, FullDiskLeavesAnExistingFileUnderATypedNameAsItWas)
{
    const std::string name = "新 名单.dat";
    const std::string old_file = data_file({li(), wang()});
    for (rlim_t limit : {0u, 4u, 51u, 52u}) {
        std::string label = "file size limit " + std::to_string(limit);
        TempDir dir;
        dir.write(name, old_file);
        RunOptions options;
        options.file_size_limit = limit;
        Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}, name) + "0\n", options);
        bool room = limit >= ZHANG_FILE.size();
        std::string told = room ? "" : not_written(name) + disk_full_cause(name) + PAUSE;
        EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1, true) + told + MAIN_MENU) << label;
        expect_folder(dir, {{name, room ? ZHANG_FILE : old_file}}, label);
    }
}

TEST(SaveFailure, RoomForExactlyTheNewFileIsEnough)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li(), wang(), zhang(), li(), wang()}));
    RunOptions options;
    options.file_size_limit = 148;
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG, TYPED_LI, TYPED_WANG}) + "0\n", options);
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(3) + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({zhang(), li(), wang()})));
}

TEST(SaveFailure, DirectoryWhereTheDataFileShouldBe)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("Kavrel.dat"));
    expect_failed_twice(dir, {}, {TYPED_ZHANG}, CANNOT_OPEN + a_folder_cause("Kavrel.dat"),
                        "a directory named Kavrel.dat");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Kavrel.dat")));
    EXPECT_TRUE(dir.names("Kavrel.dat").empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

// Whether the user the binary runs as can create a file in the folder: 0 yes, 1 no, 2 when
// that user cannot be taken on at all.
int probe_folder_as_run_user(const TempDir& dir, const RunOptions& options)
{
    pid_t child = fork();
    if (child == 0) {
        if (options.as_unprivileged_user && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        std::string probe = dir.file(".probe");
        int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            _exit(1);
        close(fd);
        unlink(probe.c_str());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST(SaveFailure, FolderThatCannotBeWritten)
{
    TempDir dir;
    const std::string old_file = data_file({li(), wang()});
    dir.write("Kavrel.dat", old_file);
    chmod(dir.file("Kavrel.dat").c_str(), 0644);
    chmod(dir.path().c_str(), 0555);
    RunOptions options;
    options.as_unprivileged_user = geteuid() == 0;
    int probe = probe_folder_as_run_user(dir, options);
    if (probe != 1)
        GTEST_SKIP() << (probe == 0 ? "this user can write into a folder of mode 0555"
                                    : "cannot run as an unprivileged user here");
    expect_failed_twice(dir, options, {TYPED_ZHANG}, CANNOT_OPEN + NOT_WRITABLE, "folder of mode 0555");
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(old_file));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

// A save under a name that cannot be written keeps the entered roster in memory, so entry 3
// can still store it in the data file.
TEST(SaveFailure, RosterStaysForTheNextSave)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li(), wang()}));
    std::filesystem::create_directory(dir.file("sub"));
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}, "sub") + "3\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1, true) + CANNOT_OPEN +
                           a_folder_cause("sub") + PAUSE + MAIN_MENU + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
    EXPECT_TRUE(dir.names("sub").empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "sub"}));
}

// Appending to an empty data file: its load gives nothing, yet the roster now holds entered
// records, so entry 3 after the failed save must write them, not skip the save.
TEST(SaveFailure, RecordsAppendedToAnEmptyFileAreSavedByEntry3)
{
    TempDir dir;
    dir.write("Kavrel.dat", "");
    std::filesystem::create_directory(dir.file("sub"));
    std::string input = "1\n2\n" + ZHANG_SAN + "n\ny\nsub\n3\n0\n";
    Result run = run_roster(dir, input);
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1, true) + CANNOT_OPEN +
                           a_folder_cause("sub") + PAUSE + MAIN_MENU + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

TEST(SaveOver, PermissionBitsAreKept)
{
    for (mode_t mode : {0600u, 0640u, 0604u}) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({li(), wang()}));
        chmod(dir.file("Kavrel.dat").c_str(), mode);
        Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}) + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1) + MAIN_MENU) << "mode " << std::oct << mode;
        struct stat status;
        ASSERT_EQ(stat(dir.file("Kavrel.dat").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << "mode " << std::oct << mode;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << "mode " << std::oct << mode;
    }
}

// The mode that a new file gets (0644 under umask 022) is kept on both systems: under Wine a
// save sets no access list where the new file's is already the target's, as Wine would turn
// it into other mode bits (read gives execute too, the owner's rights go to the group).
TEST(SaveOver, TheModeOfANewFileIsKept)
{
    const mode_t umask_now = umask(0);
    umask(umask_now);
    const mode_t mode = 0666 & ~umask_now;
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string input;
    };
    const Case cases[] = {
        {"a new roster", {}, new_roster_input({TYPED_ZHANG}) + "0\n"},
        {"the import", {"--import-csv", "t.csv", "--replace"}, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file({li(), wang()}));
        chmod(dir.file("Kavrel.dat").c_str(), mode);
        dir.write("t.csv", screens::CSV_HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n");
        RunOptions options;
        options.arguments = c.arguments;
        Result run = run_roster(dir, c.input, options);
        EXPECT_EQ(run.status, 0) << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << c.label;
        struct stat status;
        ASSERT_EQ(stat(dir.file("Kavrel.dat").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << c.label << ": mode " << std::oct << mode;
    }
}

// Saves the new roster of 张三 through a symbolic link named Kavrel.dat to target: the link
// must stay as it was and its target get the new bytes.
void expect_saved_through_link(const TempDir& dir, const std::string& target, const std::string& label)
{
    std::filesystem::create_symlink(target, dir.file("Kavrel.dat"));
    Result run = run_roster(dir, new_roster_input({TYPED_ZHANG}) + "0\n");
    EXPECT_EQ(run.out, MAIN_MENU + new_roster_screen(1) + MAIN_MENU) << label;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("Kavrel.dat"))) << label;
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("Kavrel.dat")).string(), target) << label;
    EXPECT_EQ(hex(dir.read("data/real.dat")), hex(ZHANG_FILE)) << label;
    EXPECT_EQ(dir.names("data"), std::vector<std::string>{"real.dat"}) << label;
}

TEST(SaveOver, SymbolicLinkStaysALinkAndItsTargetIsWritten)
{
    for (bool absolute : {false, true}) {
        TempDir dir;
        std::filesystem::create_directory(dir.file("data"));
        dir.write("data/real.dat", data_file({li(), wang()}));
        const std::string target = absolute ? dir.file("data/real.dat") : "data/real.dat";
        expect_saved_through_link(dir, target, absolute ? "absolute link" : "relative link into a subfolder");
    }
}

TEST(SaveOver, SymbolicLinkToAFileThatDoesNotExistYetCreatesTheTarget)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("data"));
    expect_saved_through_link(dir, "data/real.dat", "link whose target does not exist yet");
}

}  // namespace
