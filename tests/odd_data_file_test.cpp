// Data files that are not what they seem (a link to a device, a FIFO, a link loop, a
// directory, a write-protected file, another user's file): what a load and a save do with each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const uid_t NOBODY = 65534;
const std::string STORED = data_file({li()});

struct OddFile {
    const char* label;
    bool needs_root;                          // to make the file, or to be the run that saves it
    std::function<void(const TempDir&)> make;
    bool as_ordinary_user;                    // the runs drop to nobody when the tests run as root
    bool loads;                               // the listing shows its roster
    bool replaced;                            // the save puts the new roster in its place
    std::function<void(const TempDir&, const std::string&)> check;  // the folder afterwards
    std::string cause = "";                   // the line under a refused save's message
};

// Where a symbolic link points; "" when the name is no link.
std::string link_target(const TempDir& dir, const std::string& name)
{
    std::error_code not_a_link;
    return std::filesystem::read_symlink(dir.file(name), not_a_link).string();
}

struct stat status_of(const TempDir& dir, const std::string& name)
{
    struct stat status{};
    lstat(dir.file(name).c_str(), &status);
    return status;
}

void expect_device_link_unchanged(const TempDir& dir, const std::string& label)
{
    EXPECT_EQ(link_target(dir, "Kavrel.dat"), "node") << label;
    struct stat node = status_of(dir, "node");
    EXPECT_TRUE(S_ISCHR(node.st_mode)) << label;
    EXPECT_EQ(node.st_rdev, makedev(1, 3)) << label;
}

void expect_kind(const TempDir& dir, const std::string& label, const std::string& name, mode_t kind)
{
    EXPECT_EQ(status_of(dir, name).st_mode & S_IFMT, kind) << label << ": " << name;
}

void expect_file(const TempDir& dir, const std::string& label, const std::string& bytes, mode_t mode, uid_t owner)
{
    struct stat file = status_of(dir, "Kavrel.dat");
    EXPECT_TRUE(S_ISREG(file.st_mode)) << label;
    EXPECT_EQ(file.st_mode & 07777, mode) << label;
    EXPECT_EQ(file.st_uid, owner) << label;
    EXPECT_EQ(file.st_gid, owner) << label;
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(bytes)) << label;
}

void write_protected(const TempDir& dir, uid_t owner)
{
    dir.write("Kavrel.dat", STORED);
    chown(dir.file("Kavrel.dat").c_str(), owner, owner);
    chmod(dir.file("Kavrel.dat").c_str(), 0444);
}

// Lists the data file, then saves a new roster over it; each case says what both must do.
void expect_load_and_save(const std::vector<OddFile>& cases)
{
    const bool root = geteuid() == 0;
    int skipped = 0;
    for (const OddFile& c : cases) {
        if (c.needs_root && !root) {
            ++skipped;  // mknod, chown and saving as root need root
            continue;
        }
        TempDir dir;
        c.make(dir);
        RunOptions options;
        options.as_unprivileged_user = c.as_ordinary_user;
        options.timeout_seconds = 5;  // a load that blocks fails here instead of hanging the test

        Result listed = run_roster(dir, "2\n0\n", options);
        EXPECT_FALSE(listed.timed_out) << c.label;
        if (c.loads) {
            EXPECT_EQ(listed.out, MAIN_MENU + LISTING_HEADER + listed_li(1) + PAUSE + MAIN_MENU) << c.label;
            EXPECT_EQ(listed.status, 0) << c.label;
        } else {
            EXPECT_EQ(listed.out, MAIN_MENU + CANNOT_OPEN) << c.label;
            EXPECT_EQ(listed.status, 1) << c.label;
        }

        Result saved = run_roster(dir, new_roster_input({TYPED_ZHANG}) + "0\n", options);
        EXPECT_FALSE(saved.timed_out) << c.label;
        const std::string refused = c.replaced ? "" : CANNOT_OPEN + c.cause + PAUSE;
        EXPECT_EQ(saved.out, MAIN_MENU + new_roster_screen(1) + refused + MAIN_MENU) << c.label;
        EXPECT_EQ(saved.status, 0) << c.label;
        c.check(dir, c.label);
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need root (mknod, chown, a save by root); the others passed";
}

TEST(OddDataFile, OnlyARegularFileThisUserMayWriteIsReplaced)
{
    const uid_t me = geteuid();
    expect_load_and_save({
        {"a link to a device node", true,
         [](const TempDir& dir) {
             mknod(dir.file("node").c_str(), S_IFCHR | 0666, makedev(1, 3));
             symlink("node", dir.file("Kavrel.dat").c_str());
         },
         false, false, false,
         [](const TempDir& dir, const std::string& label) {
             expect_device_link_unchanged(dir, label);
             EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "node"})) << label;
         },
         NOT_REGULAR_CAUSE},
        {"a FIFO", false, [](const TempDir& dir) { mkfifo(dir.file("Kavrel.dat").c_str(), 0644); }, false, false, false,
         [](const TempDir& dir, const std::string& label) {
             expect_kind(dir, label, "Kavrel.dat", S_IFIFO);
             EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << label;
         },
         NOT_REGULAR_CAUSE},
        {"a link loop", false,
         [](const TempDir& dir) {
             symlink("loop", dir.file("Kavrel.dat").c_str());
             symlink("Kavrel.dat", dir.file("loop").c_str());
         },
         false, false, false,
         [](const TempDir& dir, const std::string& label) {
             EXPECT_EQ(link_target(dir, "Kavrel.dat"), "loop") << label;
             EXPECT_EQ(link_target(dir, "loop"), "Kavrel.dat") << label;
             EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "loop"})) << label;
         },
         on_each(cause_line(named_file("Kavrel.dat"), "符号链接层数太多", "readlink", ELOOP),
                 cause_line(named_file("Kavrel.dat"), "符号链接层数太多", "CreateFileW", 1921))},
        {"a directory", false, [](const TempDir& dir) { std::filesystem::create_directory(dir.file("Kavrel.dat")); },
         false, false, false,
         [](const TempDir& dir, const std::string& label) {
             expect_kind(dir, label, "Kavrel.dat", S_IFDIR);
             EXPECT_TRUE(dir.names("Kavrel.dat").empty()) << label;
         },
         a_folder_cause("Kavrel.dat")},
        {"a write-protected file, saved by an ordinary user", false,
         [me](const TempDir& dir) { write_protected(dir, me); }, true, true, false,
         [me](const TempDir& dir, const std::string& label) {
             expect_file(dir, label, STORED, 0444, me);
             EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << label;
         },
         NOT_WRITABLE},
    });
}

// What root may do with the permission bits and owners of a data file.
TEST(OddDataFile, RootReplacesAWriteProtectedFileAndKeepsAnotherUsersOwnership)
{
    expect_load_and_save({
        {"a write-protected file, saved by root, who may write it", true,
         [](const TempDir& dir) { write_protected(dir, 0); }, false, true, true,
         [](const TempDir& dir, const std::string& label) { expect_file(dir, label, ZHANG_FILE, 0444, 0); }},
        {"another user's file, saved by root: owner and group stay", true,
         [](const TempDir& dir) {
             dir.write("Kavrel.dat", STORED);
             chown(dir.file("Kavrel.dat").c_str(), NOBODY, NOBODY);
             chmod(dir.file("Kavrel.dat").c_str(), 0600);
         },
         false, true, true,
         [](const TempDir& dir, const std::string& label) {
             expect_file(dir, label, ZHANG_FILE, 0600, NOBODY);
             EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"}) << label;
         }},
    });
}

}  // namespace
