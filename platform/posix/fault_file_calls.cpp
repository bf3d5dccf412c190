// The file calls of the fault build: each counts its use, follows the fault plan
// (platform/fault_plan.h, read and counted by platform/fault_plan.cpp) and then makes the
// system's call, keeping what a power cut would
// drop. The model is the disk's: a file's bytes are on the disk once the file is synced, a
// folder's entries (creates, renames, removals) once the folder is, or its whole file system.
// A cut truncates every file written here to its last synced length and undoes, newest
// first, every change of a folder not synced since.
//
// Only a plan that can cut the power needs that record: under any other the calls keep none,
// which spares them the looks and copies it takes.
//
// Under a plan that names memory, the names of the working folder are served from the folder
// kept in memory (platform/posix/memory_folder.h) once the plan's fault, if any, is done, and
// its descriptors are served there under any plan; nothing of them is recorded for a cut.
//
// A test double outside the program's library: its state is the process's own.
#include "platform/fault_plan_rules.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/memory_folder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using FileId = std::pair<dev_t, ino_t>;

struct WrittenFile {
    std::string path;  // its name now
    off_t synced_size = 0;
};

// A change of a folder's entries that a cut undoes unless the folder was synced since.
struct FolderChange {
    enum Kind { created, renamed, removed } kind;
    FileId folder;
    std::string path;  // created, removed: the name; renamed: the new name
    std::string from;  // renamed: the former name
    bool had_former = false;  // renamed over a file, or removed: that file's bytes and mode
    std::string former_bytes;
    mode_t former_mode = 0600;
};

struct FaultState {
    std::mutex mutex;
    // The path each open descriptor was opened by, at the descriptor's index ("" for none):
    // the strings keep their room when a descriptor is closed and its number used again.
    std::vector<std::string> fd_paths;
    std::map<FileId, WrittenFile> written;
    std::vector<FolderChange> changes;
};

FaultState& state()
{
    static FaultState kept;
    return kept;
}

const std::pair<const char*, int> ERROR_NAMES[] = {
    {"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EACCES", EACCES},   {"EPERM", EPERM},   {"EROFS", EROFS},
    {"ENOLCK", ENOLCK}, {"EAGAIN", EAGAIN}, {"EINTR", EINTR},     {"ESTALE", ESTALE}, {"EBUSY", EBUSY},
    {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},   {"EINVAL", EINVAL},   {"ENOSYS", ENOSYS}, {"EOPNOTSUPP", EOPNOTSUPP},
    {"EEXIST", EEXIST}, {"ENOENT", ENOENT}, {"EXDEV", EXDEV},     {"EMFILE", EMFILE}, {"ENOTDIR", ENOTDIR},
    {"EISDIR", EISDIR}, {"ELOOP", ELOOP},   {"EDEADLK", EDEADLK}, {"ENOMEM", ENOMEM},
};

bool read_whole(const std::string& path, std::string& bytes, mode_t& mode)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    mode = status.st_mode & 07777;
    return true;
}

void write_whole(const std::string& path, const std::string& bytes, mode_t mode)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return;
    ssize_t ignored = ::write(fd, bytes.data(), bytes.size());
    (void)ignored;
    ::fchmod(fd, mode);
    ::close(fd);
}

FileId folder_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat status{};
    ::stat(folder.c_str(), &status);
    return {status.st_dev, status.st_ino};
}

// The power cut: what was not synced is lost, and the run with it.
[[noreturn]] void cut_power(FaultState& s)
{
    for (const auto& [id, file] : s.written) {
        struct stat status;
        if (::lstat(file.path.c_str(), &status) == 0 && status.st_dev == id.first && status.st_ino == id.second &&
            status.st_size > file.synced_size)
            ::truncate(file.path.c_str(), file.synced_size);
    }
    for (auto change = s.changes.rbegin(); change != s.changes.rend(); ++change) {
        switch (change->kind) {
        case FolderChange::created: ::unlink(change->path.c_str()); break;
        case FolderChange::renamed:
            ::rename(change->path.c_str(), change->from.c_str());
            if (change->had_former)
                write_whole(change->path, change->former_bytes, change->former_mode);
            break;
        case FolderChange::removed:
            if (change->had_former)
                write_whole(change->path, change->former_bytes, change->former_mode);
            break;
        }
    }
    ::kill(::getpid(), SIGKILL);
    _exit(137);
}

// Counts and logs the call, then does what the plan says of this use: 0 to make the call,
// else the error it fails with instead. memory: whether the plan serves names from memory.
int before(const char* call, std::string_view path, bool* memory = nullptr)
{
    PlannedFault planned = planned_fault(call, path);
    if (memory != nullptr)
        *memory = planned.memory;
    if (planned.kind == PlannedFault::stop) {
        FaultState& s = state();
        std::lock_guard<std::mutex> held(s.mutex);
        cut_power(s);
    }
    if (planned.kind == PlannedFault::stall)
        ::raise(SIGSTOP);
    return planned.kind == PlannedFault::error ? planned.code : 0;
}

// The path the descriptor was opened by ("" for one not opened here), copied into this
// thread's buffer: valid until the thread's next look.
const std::string& path_of(int fd)
{
    thread_local std::string copy;
    if (memory_folder::is_memory_fd(fd)) {
        copy.assign(memory_folder::name_of(fd));
        return copy;
    }
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    if (fd >= 0 && static_cast<std::size_t>(fd) < s.fd_paths.size())
        copy.assign(s.fd_paths[static_cast<std::size_t>(fd)]);
    else
        copy.clear();
    return copy;
}

// The two paths of a rename or a link as the log shows them, in this thread's buffer.
const std::string& both_paths(const char* from, const char* to)
{
    thread_local std::string joined;
    joined.assign(from).append(" ").append(to);
    return joined;
}

template <class Result>
Result failed(int code, Result value)
{
    errno = code;
    return value;
}

}  // namespace

int planned_error_named(const std::string& name)
{
    for (const auto& [text, code] : ERROR_NAMES)
        if (name == text)
            return code;
    return 0;
}

void forget_unsynced_changes()
{
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    s.written.clear();
    s.changes.clear();
}

namespace file_calls {

int open(const char* path, int flags, mode_t mode)
{
    bool memory = false;
    if (int code = before("open", path, &memory))
        return failed(code, -1);
    if (memory && memory_folder::serves(path))
        return memory_folder::open(path, flags, mode);
    const bool cut = planned_cut();
    struct stat status;
    bool existed = cut && ::lstat(path, &status) == 0;
    int fd = ::open(path, flags, mode);
    if (fd < 0)
        return fd;
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    if (static_cast<std::size_t>(fd) >= s.fd_paths.size())
        s.fd_paths.resize(static_cast<std::size_t>(fd) + 1);
    s.fd_paths[static_cast<std::size_t>(fd)].assign(path);
    if (cut && (flags & O_ACCMODE) != O_RDONLY && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        FileId id{status.st_dev, status.st_ino};
        if (s.written.count(id) == 0)
            s.written[id] = {path, existed ? status.st_size : 0};
        if (!existed)
            s.changes.push_back({FolderChange::created, folder_of(path), path, "", false, "", 0});
    }
    return fd;
}

int close(int fd)
{
    const std::string& path = path_of(fd);
    {
        FaultState& s = state();
        std::lock_guard<std::mutex> held(s.mutex);
        if (fd >= 0 && static_cast<std::size_t>(fd) < s.fd_paths.size())
            s.fd_paths[static_cast<std::size_t>(fd)].clear();
    }
    const bool memory = memory_folder::is_memory_fd(fd);
    if (int code = before("close", path)) {
        // a failing close still frees the descriptor, as the system's does
        memory ? memory_folder::close(fd) : ::close(fd);
        return failed(code, -1);
    }
    return memory ? memory_folder::close(fd) : ::close(fd);
}

ssize_t read(int fd, void* buffer, std::size_t size)
{
    if (int code = before("read", path_of(fd)))
        return failed(code, static_cast<ssize_t>(-1));
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::read(fd, buffer, size);
    return ::read(fd, buffer, size);
}

int wait_key(pollfd* input, const timespec* timeout, const sigset_t* mask)
{
    if (int code = before("key", ""))
        return failed(code, -1);
    return ::ppoll(input, 1, timeout, mask);
}

ssize_t write(int fd, const void* bytes, std::size_t size)
{
    if (int code = before("write", path_of(fd)))
        return failed(code, static_cast<ssize_t>(-1));
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::write(fd, bytes, size);
    return ::write(fd, bytes, size);
}

int fsync(int fd)
{
    if (memory_folder::is_memory_fd(fd)) {
        if (int code = before(memory_folder::is_folder(fd) ? "fsync_folder" : "fsync", path_of(fd)))
            return failed(code, -1);
        return 0;
    }
    struct stat status{};
    ::fstat(fd, &status);
    bool folder = S_ISDIR(status.st_mode);
    if (int code = before(folder ? "fsync_folder" : "fsync", path_of(fd)))
        return failed(code, -1);
    FaultState& s = state();
    if (!planned_no_sync() && ::fsync(fd) != 0)
        return -1;
    std::lock_guard<std::mutex> held(s.mutex);
    FileId id{status.st_dev, status.st_ino};
    if (folder) {
        std::erase_if(s.changes, [&](const FolderChange& change) { return change.folder == id; });
    } else if (auto found = s.written.find(id); found != s.written.end()) {
        found->second.synced_size = status.st_size;
    }
    return 0;
}

int syncfs(int fd)
{
    if (int code = before("syncfs", path_of(fd)))
        return failed(code, -1);
    if (memory_folder::is_memory_fd(fd))
        return 0;
    FaultState& s = state();
    if (!planned_no_sync() && ::syncfs(fd) != 0)
        return -1;
    std::lock_guard<std::mutex> held(s.mutex);
    s.changes.clear();
    for (auto& [id, file] : s.written) {
        struct stat status;
        if (::lstat(file.path.c_str(), &status) == 0)
            file.synced_size = status.st_size;
    }
    return 0;
}

int lock(int fd, int command, struct flock* range)
{
    if (int code = before(command == F_OFD_GETLK ? "lock_query" : "lock", path_of(fd)))
        return failed(code, -1);
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::lock(fd, command, range);
    return ::fcntl(fd, command, range);
}

int flock(int fd, int operation)
{
    if (int code = before("flock", path_of(fd)))
        return failed(code, -1);
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::flock(fd, operation);
    return ::flock(fd, operation);
}

namespace {

int moved(const char* call, const char* from, const char* to, int (*move)(const char*, const char*), bool replace)
{
    bool memory = false;
    if (int code = before(call, both_paths(from, to), &memory))
        return failed(code, -1);
    if (memory && memory_folder::serves(from) && memory_folder::serves(to))
        return memory_folder::rename(from, to, replace);
    if (memory && (memory_folder::serves(from) || memory_folder::serves(to)))
        return failed(EXDEV, -1);  // between the folder in memory and a real one
    if (!planned_cut())
        return move(from, to);
    FolderChange change{FolderChange::renamed, folder_of(to), to, from, false, "", 0600};
    change.had_former = read_whole(to, change.former_bytes, change.former_mode);
    if (move(from, to) != 0)
        return -1;
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    for (auto& [id, file] : s.written)
        if (file.path == from)
            file.path = to;
    s.changes.push_back(change);
    return 0;
}

int system_rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int system_rename_noreplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace

int rename(const char* from, const char* to)
{
    return moved("rename", from, to, system_rename, true);
}

int rename_noreplace(const char* from, const char* to)
{
    return moved("renameat2", from, to, system_rename_noreplace, false);
}

int link(const char* from, const char* to)
{
    bool memory = false;
    if (int code = before("link", both_paths(from, to), &memory))
        return failed(code, -1);
    if (memory && memory_folder::serves(from) && memory_folder::serves(to))
        return memory_folder::link(from, to);
    if (memory && (memory_folder::serves(from) || memory_folder::serves(to)))
        return failed(EXDEV, -1);
    if (::link(from, to) != 0)
        return -1;
    if (!planned_cut())
        return 0;
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    s.changes.push_back({FolderChange::created, folder_of(to), to, "", false, "", 0});
    return 0;
}

int unlink(const char* path)
{
    bool memory = false;
    if (int code = before("unlink", path, &memory))
        return failed(code, -1);
    if (memory && memory_folder::serves(path))
        return memory_folder::unlink(path);
    if (!planned_cut())
        return ::unlink(path);
    FolderChange change{FolderChange::removed, folder_of(path), path, "", false, "", 0600};
    change.had_former = read_whole(path, change.former_bytes, change.former_mode);
    if (::unlink(path) != 0)
        return -1;
    FaultState& s = state();
    std::lock_guard<std::mutex> held(s.mutex);
    s.changes.push_back(change);
    return 0;
}

DIR* opendir(const char* path)
{
    bool memory = false;
    if (int code = before("opendir", path, &memory))
        return failed(code, static_cast<DIR*>(nullptr));
    if (memory && memory_folder::serves(path))
        return memory_folder::opendir(path);
    return ::opendir(path);
}

dirent* readdir(DIR* folder)
{
    if (int code = before("readdir", ""))
        return failed(code, static_cast<dirent*>(nullptr));
    if (memory_folder::is_memory_folder(folder))
        return memory_folder::readdir(folder);
    return ::readdir(folder);
}

int closedir(DIR* folder)
{
    if (memory_folder::is_memory_folder(folder))
        return memory_folder::closedir(folder);
    return ::closedir(folder);
}

int stat(const char* path, struct stat* status)
{
    if (memory_folder::serves(path) && planned_memory())
        return memory_folder::stat(path, status);
    return ::stat(path, status);
}

int lstat(const char* path, struct stat* status)
{
    if (memory_folder::serves(path) && planned_memory())
        return memory_folder::stat(path, status);  // no symbolic links there
    return ::lstat(path, status);
}

int fstat(int fd, struct stat* status)
{
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::fstat(fd, status);
    return ::fstat(fd, status);
}

ssize_t readlink(const char* path, char* target, std::size_t size)
{
    if (memory_folder::serves(path) && planned_memory())
        return memory_folder::readlink(path, target, size);
    return ::readlink(path, target, size);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::fchown(fd, owner, group);
    return ::fchown(fd, owner, group);
}

int fchmod(int fd, mode_t mode)
{
    if (memory_folder::is_memory_fd(fd))
        return memory_folder::fchmod(fd, mode);
    return ::fchmod(fd, mode);
}

int faccessat(int folder, const char* path, int mode, int flags)
{
    if (folder == AT_FDCWD && memory_folder::serves(path) && planned_memory())
        return memory_folder::faccessat(path, mode, flags);
    return ::faccessat(folder, path, mode, flags);
}

}  // namespace file_calls
