// The data file through POSIX calls. The replace writes a temporary file of its own beside the
// target, syncs it and renames it over the target, so a failure or a crash at any moment
// leaves either the old file or the new one, never a mixture, and runs saving in the same
// folder at once never touch each other's temporary files.
#include "platform/data_file.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/write_all.h"
#include "platform/random.h"
#include "platform/save_check.h"
#include "platform/temporary_name.h"

namespace {

constexpr int MAX_LINK_DEPTH = 40;
constexpr int CREATE_ATTEMPTS = 100;

// Reads up to size bytes, fewer only at the end of the file; -1 on a read error.
long read_fully(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Follows symbolic links to the file that is really written, so that a link stays a link.
// False for a chain of links that never ends.
bool resolve_links(std::string& path)
{
    for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0)
            return true;
        std::string next(target, static_cast<std::size_t>(length));
        std::size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return false;
}

// The folder part of a path, with its slash ("" for the working folder), and the name in it.
std::string folder_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string name_in_folder(const std::string& path)
{
    return path.substr(folder_of(path).size());
}

// A killed save leaves its temporary file behind. A live save holds a lock on its temporary
// file from before it can be found until after its rename, so a file of that shape that can
// be locked belongs to no running save and is removed, and a locked one is left alone.
void remove_leftovers(const std::string& folder, const std::string& name)
{
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        if (!is_temporary_of<char>(entry->d_name, name))
            continue;
        std::string path = folder + entry->d_name;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        // Still the same file under that name: no other save removed it and made a new one.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            lstat(path.c_str(), &named) == 0 && same_file(held, named))
            unlink(path.c_str());
        close(fd);
    }
    closedir(entries);
}

// Creates a temporary file of this save's own beside the target and locks it; -1 when none
// can be created.
int create_temporary(const std::string& target, std::string& temporary, SystemFailure& failure)
{
    const std::string folder = folder_of(target);
    const std::string name = name_in_folder(target);
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = folder + temporary_name<char>(name, random_tag_number());
        int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            failure = last_failure("open");
            return -1;
        }
        // Between the create and the lock another save may have taken it for a leftover: it
        // then removes it, and this save starts again under a new name. A file system without
        // locks has no leftovers removed, so no lock is needed there.
        bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        struct stat held;
        struct stat named;
        if ((locked || errno != EWOULDBLOCK) && fstat(fd, &held) == 0 && lstat(temporary.c_str(), &named) == 0 &&
            same_file(held, named))
            return fd;
        close(fd);
    }
    failure = {FailureKind::other, "open", EEXIST};  // every name this save drew was taken
    return -1;
}

// The replacement gets the former file's owner and group where the run may set them, else
// the group alone; a run that may set neither keeps it as its own, like a file it creates.
// Then the permission bits, which a change of owner may have cleared.
bool take_over_attributes(int fd, const struct stat& former, SystemFailure& failure)
{
    bool owner_done = fchown(fd, former.st_uid, former.st_gid) == 0 ||
                      fchown(fd, static_cast<uid_t>(-1), former.st_gid) == 0 || errno == EPERM;
    if (!owner_done) {
        failure = last_failure("fchown");
        return false;
    }
    if (fchmod(fd, former.st_mode & 07777) != 0) {
        failure = last_failure("fchmod");
        return false;
    }
    return true;
}

bool write_bytes(int fd, const void* bytes, std::size_t size, SystemFailure& failure)
{
    errno = 0;
    if (write_all(fd, bytes, size))
        return true;
    failure = errno != 0 ? last_failure("write") : SystemFailure{FailureKind::disk_full, "write", 0};
    return false;
}

bool sync_file(int fd, SystemFailure& failure)
{
    if (fsync(fd) == 0)
        return true;
    failure = last_failure("fsync");
    return false;
}

void sync_folder(const std::string& target)
{
    std::string folder = folder_of(target);
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Whether the target may be replaced: absent, or a regular file this run may write.
bool may_replace(const std::string& target, bool& exists, struct stat& status, SystemFailure& failure)
{
    exists = stat(target.c_str(), &status) == 0;
    if (!exists) {
        if (errno == ENOENT)
            return true;
        failure = last_failure("stat");
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = refusal("stat", S_ISDIR(status.st_mode) ? FailureKind::is_folder : FailureKind::not_regular_file);
        return false;
    }
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        failure = last_failure("faccessat");
        return false;
    }
    return true;
}

// A regular file, or the refusal of anything else.
bool is_regular(const struct stat& status, SystemFailure& failure)
{
    if (S_ISREG(status.st_mode))
        return true;
    failure = refusal("stat", S_ISDIR(status.st_mode) ? FailureKind::is_folder : FailureKind::not_regular_file);
    return false;
}

long long milliseconds_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The lock that every save in a folder takes around its check and its rename: flock on the
// folder itself, opened for reading. It leaves no file behind, the rename does not touch it,
// and the system releases it when the run ends, however it ends.
class FolderLock {
public:
    enum State { held, busy, unsupported };

    explicit FolderLock(const std::string& target)
    {
        std::string folder = folder_of(target);
        fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            state_ = unsupported;
            return;
        }
        const long long give_up = milliseconds_now() + SAVE_LOCK_WAIT_MS;
        for (;;) {
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                state_ = held;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                state_ = unsupported;  // a file system without these locks
                return;
            }
            if (milliseconds_now() >= give_up) {
                state_ = busy;
                return;
            }
            const timespec pause{0, SAVE_LOCK_POLL_MS * 1000000L};
            nanosleep(&pause, nullptr);
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            close(fd_);  // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = unsupported;
};

ReplaceOutcome rename_over(const std::string& temporary, const std::string& target, SystemFailure& failure)
{
    if (rename(temporary.c_str(), target.c_str()) == 0)
        return ReplaceOutcome::replaced;
    failure = last_failure("rename");
    return ReplaceOutcome::write_failed;
}

// Moves the temporary file to the target's name only where no file is there: one step where
// the file system can make it, else under the folder's lock.
ReplaceOutcome create_in_place(const std::string& temporary, const std::string& target, SystemFailure& failure)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return ReplaceOutcome::replaced;
    if (errno == EEXIST)
        return ReplaceOutcome::exists;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        failure = last_failure("renameat2");
        return ReplaceOutcome::write_failed;
    }
#endif
    FolderLock lock(target);
    struct stat status;
    if (lstat(target.c_str(), &status) == 0)
        return ReplaceOutcome::exists;
    return rename_over(temporary, target, failure);
}

// Whether the target holds what the condition expects, read as a load reads it.
bool still_expected(const std::string& target, const ReplaceCondition& condition)
{
    std::vector<unsigned char> found(condition.read_limit);
    std::size_t size = 0;
    SystemFailure unread;  // a file that cannot be read is not what was loaded
    bool read = read_file_start(target.c_str(), found.data(), found.size(), size, unread);
    return holds_expected_bytes(read, found.data(), size, condition);
}

// Puts the synced temporary file in the target's place as the condition allows.
ReplaceOutcome move_into_place(const std::string& temporary, const std::string& target,
                               const ReplaceCondition& condition, SystemFailure& failure)
{
    if (condition.rule == ReplaceRule::absent)
        return create_in_place(temporary, target, failure);
    FolderLock lock(target);
    if (condition.rule == ReplaceRule::unchanged && (lock.state() == FolderLock::busy || !still_expected(target, condition)))
        return ReplaceOutcome::changed;
    return rename_over(temporary, target, failure);
}

}  // namespace

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure)
{
    // The type is checked before the open, which may have effects on a device, and again on
    // what was opened; the open never waits, not even for the writer of a FIFO.
    struct stat status;
    if (stat(path, &status) != 0) {
        failure = last_failure("stat");
        return false;
    }
    if (!is_regular(status, failure))
        return false;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = last_failure("open");
        return false;
    }
    long read_size = -1;
    if (fstat(fd, &status) != 0)
        failure = last_failure("fstat");
    else if (is_regular(status, failure) && (read_size = read_fully(fd, buffer, capacity)) < 0)
        failure = last_failure("read");
    close(fd);
    if (read_size < 0)
        return false;
    size = static_cast<std::size_t>(read_size);
    return true;
}

bool file_exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, const ReplaceCondition& condition,
                            SystemFailure& failure)
{
    std::string target = path;
    bool exists = false;
    struct stat former;
    if (target.empty()) {
        failure = {FailureKind::not_found, "open", ENOENT};
        return ReplaceOutcome::cannot_create;
    }
    if (!resolve_links(target)) {
        failure = {FailureKind::link_loop, "readlink", ELOOP};
        return ReplaceOutcome::cannot_create;
    }
    if (!may_replace(target, exists, former, failure))
        return ReplaceOutcome::cannot_create;
    if (exists && condition.rule == ReplaceRule::absent)
        return ReplaceOutcome::exists;
    remove_leftovers(folder_of(target), name_in_folder(target));
    std::string temporary;
    int fd = create_temporary(target, temporary, failure);
    if (fd < 0)
        return ReplaceOutcome::cannot_create;
    // The lock on the temporary file is held until it is renamed or removed: closing it last.
    bool written = (!exists || take_over_attributes(fd, former, failure)) && write_bytes(fd, bytes, size, failure) &&
                   sync_file(fd, failure);
    ReplaceOutcome outcome =
        written ? move_into_place(temporary, target, condition, failure) : ReplaceOutcome::write_failed;
    if (outcome != ReplaceOutcome::replaced)
        unlink(temporary.c_str());
    close(fd);
    if (outcome == ReplaceOutcome::replaced)
        sync_folder(target);
    return outcome;
}

bool same_file(const char* first, const char* second)
{
    struct stat a;
    struct stat b;
    return stat(first, &a) == 0 && stat(second, &b) == 0 && same_file(a, b);
}
