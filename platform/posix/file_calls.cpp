// The file calls of the program's own build: the system's, unchanged.
#include "platform/posix/file_calls.h"

#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_calls {

int open(const char* path, int flags, mode_t mode)
{
    // The :: picks the system's call; a bare open here would name this function and recurse
    // without end. The system reads mode only when flags can create a file.
    return ::open(path, flags, mode);
}

int close(int fd)
{
    return ::close(fd);
}

ssize_t read(int fd, void* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t write(int fd, const void* bytes, std::size_t size)
{
    // May write fewer bytes than size; the count goes back as it is, so the caller must write the
    // rest.
    return ::write(fd, bytes, size);
}

int wait_key(pollfd* input, const timespec* timeout, const sigset_t* mask)
{
    // The 1 is the count of pollfd entries, so input points to a single one. A null timeout waits
    // without limit, and 0 comes back when the time runs out.
    return ::ppoll(input, 1, timeout, mask);
}

int fsync(int fd)
{
    return ::fsync(fd);
}

int syncfs(int fd)
{
    return ::syncfs(fd);
}

int lock(int fd, int command, struct flock* range)
{
    return ::fcntl(fd, command, range);
}

int flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int rename_noreplace(const char* from, const char* to)
{
    // AT_FDCWD resolves relative paths from the working folder, as rename does. An existing target
    // fails with EEXIST and stays untouched.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int link(const char* from, const char* to)
{
    return ::link(from, to);
}

int unlink(const char* path)
{
    return ::unlink(path);
}

DIR* opendir(const char* path)
{
    return ::opendir(path);
}

dirent* readdir(DIR* folder)
{
    // nullptr means the end as well as a failure: only an errno cleared beforehand tells them
    // apart.
    return ::readdir(folder);
}

int closedir(DIR* folder)
{
    return ::closedir(folder);
}

int stat(const char* path, struct stat* status)
{
    return ::stat(path, status);
}

int lstat(const char* path, struct stat* status)
{
    return ::lstat(path, status);
}

int fstat(int fd, struct stat* status)
{
    return ::fstat(fd, status);
}

ssize_t readlink(const char* path, char* target, std::size_t size)
{
    // The target gets no closing zero byte, and a longer one is cut to size without an error.
    return ::readlink(path, target, size);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int faccessat(int folder, const char* path, int mode, int flags)
{
    return ::faccessat(folder, path, mode, flags);
}

}  // namespace file_calls
