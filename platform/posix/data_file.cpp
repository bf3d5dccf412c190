// The data file through POSIX calls. The replace writes a temporary file of its own beside the
// target, syncs it and renames it over the target, so a failure or a crash at any moment
// leaves either the old file or the new one, never a mixture, and runs saving in the same
// folder at once never touch each other's temporary files. The file calls go through
// platform/posix/file_calls.h, which the build chooses.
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

#include "platform/posix/file_calls.h"
#include "platform/random.h"
#include "platform/save_check.h"
#include "platform/temporary_name.h"

namespace {

constexpr int MAX_LINK_DEPTH = 40;
constexpr int CREATE_ATTEMPTS = 100;
constexpr int REOPEN_ATTEMPTS = 100;

// Makes the call again while a signal interrupts it.
template <class Call>
auto uninterrupted(Call call)
{
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

int open_file(const char* path, int flags, mode_t mode = 0)
{
    return uninterrupted([&] { return file_calls::open(path, flags, mode); });
}

// Reads up to size bytes, fewer only at the end of the file; -1 on a read error.
long read_fully(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = uninterrupted([&] { return file_calls::read(fd, buffer + done, size - done); });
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
        ssize_t length = file_calls::readlink(path.c_str(), target, sizeof target - 1);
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

const char* folder_name(const std::string& folder)
{
    return folder.empty() ? "." : folder.c_str();
}

// A killed save leaves its temporary file behind. A live save holds a lock on its temporary
// file from before it can be found until after its rename, so a file of that shape that can
// be locked belongs to no running save and is removed, and a locked one is left alone. A
// folder that cannot be listed keeps its leftovers.
void remove_leftovers(const std::string& folder, const std::string& name)
{
    DIR* entries = file_calls::opendir(folder_name(folder));
    if (entries == nullptr)
        return;
    while (const dirent* entry = file_calls::readdir(entries)) {
        if (!is_temporary_of<char>(entry->d_name, name))
            continue;
        std::string path = folder + entry->d_name;
        int fd = open_file(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        // Still the same file under that name: no other save removed it and made a new one.
        if (uninterrupted([&] { return file_calls::flock(fd, LOCK_EX | LOCK_NB); }) == 0 && file_calls::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && file_calls::lstat(path.c_str(), &named) == 0 && same_file(held, named))
            file_calls::unlink(path.c_str());
        file_calls::close(fd);
    }
    file_calls::closedir(entries);
}

// Whether the name still names the file open at fd.
bool names_file(const std::string& path, int fd)
{
    struct stat held;
    struct stat named;
    return file_calls::fstat(fd, &held) == 0 && file_calls::lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

// Creates a temporary file of this save's own beside the target and locks it; -1 when none
// can be created. The folder refuses the create; a failure of the lock is the temporary's.
int create_temporary(const std::string& target, std::string& temporary, SystemFailure& failure)
{
    const std::string folder = folder_of(target);
    const std::string name = name_in_folder(target);
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = folder + temporary_name<char>(name, random_tag_number());
        int fd = open_file(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            failure = met(last_failure("open"), FailedFile::folder);
            return -1;
        }
        // Between the create and the lock another save may have taken it for a leftover: it
        // then removes it, and this save starts again under a new name. A file system without
        // these locks has no leftovers removed, so it goes on unlocked there.
        int locked = uninterrupted([&] { return file_calls::flock(fd, LOCK_EX | LOCK_NB); });
        if (locked != 0 && errno == EWOULDBLOCK) {
            failure = met(last_failure("flock"), FailedFile::temporary);
            if (names_file(temporary, fd))
                file_calls::unlink(temporary.c_str());
            file_calls::close(fd);
            continue;
        }
        if (names_file(temporary, fd))
            return fd;
        file_calls::close(fd);
    }
    if (failure.kind == FailureKind::none)
        failure = {FailureKind::other, "open", EEXIST, FailedFile::folder};  // every name this save drew was taken
    return -1;
}

// The replacement gets the former file's owner and group where the run may set them, else
// the group alone; a run that may set neither keeps it as its own, like a file it creates.
// Then the permission bits, which a change of owner may have cleared.
bool take_over_attributes(int fd, const struct stat& former, SystemFailure& failure)
{
    bool owner_done = file_calls::fchown(fd, former.st_uid, former.st_gid) == 0 ||
                      file_calls::fchown(fd, static_cast<uid_t>(-1), former.st_gid) == 0 || errno == EPERM;
    if (!owner_done) {
        failure = met(last_failure("fchown"), FailedFile::temporary);
        return false;
    }
    if (file_calls::fchmod(fd, former.st_mode & 07777) != 0) {
        failure = met(last_failure("fchmod"), FailedFile::temporary);
        return false;
    }
    return true;
}

bool write_bytes(int fd, const void* bytes, std::size_t size, SystemFailure& failure)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = uninterrupted([&] { return file_calls::write(fd, next, size); });
        if (n <= 0) {
            failure = n < 0 ? met(last_failure("write"), FailedFile::temporary)
                            : SystemFailure{FailureKind::disk_full, "write", 0, FailedFile::temporary};
            return false;
        }
        next += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool sync_file(int fd, SystemFailure& failure)
{
    if (uninterrupted([&] { return file_calls::fsync(fd); }) == 0)
        return true;
    failure = met(last_failure("fsync"), FailedFile::temporary);
    return false;
}

// Syncs the folder after the move, so that the new name is on the disk. A folder that this
// user may write but not read cannot be opened to be synced: its whole file system is, through
// the file just moved. False, with the cause in failure, when neither could be done.
bool sync_folder(const std::string& target, int moved_fd, SystemFailure& failure)
{
    int fd = open_file(folder_name(folder_of(target)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (uninterrupted([&] { return file_calls::syncfs(moved_fd); }) == 0)
            return true;
        failure = met(last_failure("syncfs"), FailedFile::folder);
        return false;
    }
    bool synced = uninterrupted([&] { return file_calls::fsync(fd); }) == 0;
    if (!synced)
        failure = met(last_failure("fsync"), FailedFile::folder);
    file_calls::close(fd);
    return synced;
}

// Whether the target may be replaced: absent, or a regular file this run may write.
bool may_replace(const std::string& target, bool& exists, struct stat& status, SystemFailure& failure)
{
    exists = file_calls::stat(target.c_str(), &status) == 0;
    if (!exists) {
        if (errno == ENOENT)
            return true;
        failure = met(last_failure("stat"), FailedFile::data_file);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = met(refusal("stat", S_ISDIR(status.st_mode) ? FailureKind::is_folder : FailureKind::not_regular_file),
                      FailedFile::data_file);
        return false;
    }
    if (file_calls::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        failure = met(last_failure("faccessat"), FailedFile::data_file);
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

// The lock that every save of a file takes around its check and its move: a write lock of the
// open file description on one byte of the file, opened for writing. The system releases it
// when the run ends, however it ends; a save replaces the file, so a lock taken on a file that
// the name no longer names is let go and the file now named is locked.
class FileLock {
public:
    enum State { held, no_file, unsupported, busy, read_locked, failed };

    FileLock(const std::string& target, SystemFailure& failure)
    {
        const long long give_up = milliseconds_now() + SAVE_LOCK_WAIT_MS;
        bool first_call = true;
        for (int opened = 0; opened < REOPEN_ATTEMPTS; ++opened) {
            close_file();
            fd_ = open_file(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) {
                state_ = errno == ENOENT ? no_file : failed;
                if (state_ == failed)
                    failure = met(last_failure("open"), FailedFile::data_file);
                return;
            }
            struct flock range = byte_range(F_WRLCK);
            for (;;) {
                int result = uninterrupted([&] { return file_calls::lock(fd_, F_OFD_SETLK, &range); });
                int code = errno;
                bool was_first = first_call;
                first_call = false;
                if (result == 0) {
                    if (names_file(target, fd_)) {
                        state_ = held;
                        return;
                    }
                    break;  // another save moved a new file in: lock that one
                }
                if (code == ESTALE)
                    break;
                if (was_first && (code == EINVAL || code == EOPNOTSUPP || code == ENOSYS)) {
                    state_ = unsupported;
                    return;
                }
                if (code != EAGAIN && code != EACCES) {
                    errno = code;
                    failure = met(last_failure("fcntl"), FailedFile::data_file);
                    state_ = failed;
                    return;
                }
                if (milliseconds_now() >= give_up) {
                    state_ = read_lock_holds() ? read_locked : busy;
                    return;
                }
                const timespec pause{0, SAVE_LOCK_POLL_MS * 1000000L};
                nanosleep(&pause, nullptr);
            }
        }
        failure = {FailureKind::stale, "fcntl", ESTALE, FailedFile::data_file};
        state_ = failed;
    }
    ~FileLock() { close_file(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    State state() const { return state_; }

private:
    static struct flock byte_range(short type)
    {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = static_cast<off_t>(SAVE_LOCK_OFFSET);
        range.l_len = 1;
        return range;
    }
    // Whether what keeps this save from the byte is a read lock: saves take write locks only,
    // so it is another program's.
    bool read_lock_holds() const
    {
        struct flock range = byte_range(F_WRLCK);
        return uninterrupted([&] { return file_calls::lock(fd_, F_OFD_GETLK, &range); }) == 0 &&
               range.l_type == F_RDLCK;
    }
    void close_file()
    {
        if (fd_ >= 0)
            file_calls::close(fd_);  // releases the lock
        fd_ = -1;
    }

    int fd_ = -1;
    State state_ = failed;
};

// A move refused: a folder's rules (write permission, the sticky bit, a read-only mount)
// refuse for the folder, anything else for the data file.
ReplaceOutcome move_refused(const char* call, SystemFailure& failure)
{
    failure = last_failure(call);
    bool folder = failure.code == EACCES || failure.code == EPERM || failure.code == EROFS;
    failure.file = folder ? FailedFile::folder : FailedFile::data_file;
    return ReplaceOutcome::move_failed;
}

ReplaceOutcome rename_over(const std::string& temporary, const std::string& target, SystemFailure& failure)
{
    if (uninterrupted([&] { return file_calls::rename(temporary.c_str(), target.c_str()); }) == 0)
        return ReplaceOutcome::replaced;
    return move_refused("rename", failure);
}

// Moves the temporary file to the target's name only where no file is there, in one step:
// a rename that never replaces, else a hard link; a file system with neither gets the rename
// after a look. exists: a file is there.
ReplaceOutcome create_in_place(const std::string& temporary, const std::string& target, SystemFailure& failure)
{
    const char* from = temporary.c_str();
    const char* to = target.c_str();
    if (uninterrupted([&] { return file_calls::rename_noreplace(from, to); }) == 0)
        return ReplaceOutcome::replaced;
    if (errno == EEXIST)
        return ReplaceOutcome::exists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return move_refused("renameat2", failure);
    if (uninterrupted([&] { return file_calls::link(from, to); }) == 0) {
        file_calls::unlink(from);
        return ReplaceOutcome::replaced;
    }
    if (errno == EEXIST)
        return ReplaceOutcome::exists;
    if (errno != EPERM && errno != EOPNOTSUPP)
        return move_refused("link", failure);
    struct stat status;
    if (file_calls::lstat(to, &status) == 0)
        return ReplaceOutcome::exists;
    return rename_over(temporary, target, failure);
}

// Whether the target holds what the condition expects, read as a load reads it: unread when
// it cannot be read, changed when it holds other bytes or is gone.
ReplaceOutcome compare(const std::string& target, const ReplaceCondition& condition, SystemFailure& failure)
{
    std::vector<unsigned char> found(condition.read_limit);
    std::size_t size = 0;
    SystemFailure unread;
    if (!read_file_start(target.c_str(), found.data(), found.size(), size, unread)) {
        if (unread.code == ENOENT)
            return ReplaceOutcome::changed;
        failure = met(unread, FailedFile::data_file);
        return ReplaceOutcome::unread;
    }
    return holds_expected_bytes(true, found.data(), size, condition) ? ReplaceOutcome::replaced
                                                                      : ReplaceOutcome::changed;
}

// Puts the synced temporary file in the target's place as the condition allows, under the lock.
ReplaceOutcome move_into_place(const std::string& temporary, const std::string& target,
                               const ReplaceCondition& condition, SystemFailure& failure)
{
    for (int attempt = 0; attempt < REOPEN_ATTEMPTS; ++attempt) {
        FileLock lock(target, failure);
        switch (lock.state()) {
        case FileLock::busy: return ReplaceOutcome::busy;
        case FileLock::read_locked: return ReplaceOutcome::read_locked;
        case FileLock::failed: return ReplaceOutcome::lock_failed;
        case FileLock::no_file: {
            if (condition.rule == ReplaceRule::unchanged)
                return ReplaceOutcome::changed;
            ReplaceOutcome created = create_in_place(temporary, target, failure);
            if (created == ReplaceOutcome::exists && condition.rule == ReplaceRule::anything)
                continue;  // a file appeared: lock it and replace it as any existing one
            return created;
        }
        case FileLock::held:
        case FileLock::unsupported: break;
        }
        if (condition.rule == ReplaceRule::absent)
            return ReplaceOutcome::exists;
        if (condition.rule == ReplaceRule::unchanged) {
            ReplaceOutcome compared = compare(target, condition, failure);
            if (compared != ReplaceOutcome::replaced)
                return compared;
        }
        return rename_over(temporary, target, failure);
    }
    return ReplaceOutcome::busy;  // files appeared and vanished under the name at every look
}

}  // namespace

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure)
{
    // The type is checked before the open, which may have effects on a device, and again on
    // what was opened; the open never waits, not even for the writer of a FIFO.
    struct stat status;
    if (file_calls::stat(path, &status) != 0) {
        failure = last_failure("stat");
        return false;
    }
    if (!is_regular(status, failure))
        return false;
    int fd = open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = last_failure("open");
        return false;
    }
    long read_size = -1;
    if (file_calls::fstat(fd, &status) != 0)
        failure = last_failure("fstat");
    else if (is_regular(status, failure) && (read_size = read_fully(fd, buffer, capacity)) < 0)
        failure = last_failure("read");
    file_calls::close(fd);
    if (read_size < 0)
        return false;
    size = static_cast<std::size_t>(read_size);
    return true;
}

bool file_exists(const char* path)
{
    struct stat status;
    return file_calls::stat(path, &status) == 0;
}

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, const ReplaceCondition& condition,
                            SystemFailure& failure)
{
    std::string target = path;
    bool exists = false;
    struct stat former;
    if (target.empty()) {
        failure = {FailureKind::not_found, "open", ENOENT, FailedFile::unknown};  // no name, no file
        return ReplaceOutcome::cannot_create;
    }
    if (!resolve_links(target)) {
        failure = {FailureKind::link_loop, "readlink", ELOOP, FailedFile::data_file};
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
        file_calls::unlink(temporary.c_str());
    // Once moved, a folder that cannot be synced leaves the save done but unconfirmed; no
    // failure that the save got past (a name taken, a lock held for a moment) is told.
    if (outcome == ReplaceOutcome::replaced) {
        failure = {};
        sync_folder(target, fd, failure);
    }
    file_calls::close(fd);
    return outcome;
}

bool same_file(const char* first, const char* second)
{
    struct stat a;
    struct stat b;
    return file_calls::stat(first, &a) == 0 && file_calls::stat(second, &b) == 0 && same_file(a, b);
}
