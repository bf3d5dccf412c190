// The working folder kept in memory, for the fault build's plans that name "memory"
// (platform/fault_plan.h): the same calls as platform/posix/file_calls.h, made on files that
// live in the process alone, as Linux makes them on a local file system for what the data
// file's loads and saves use. It serves names in the working folder (no '/', not ".."), and
// "." itself, the folder; its descriptors start at MEMORY_FD_BASE, so that a system call on
// one fails (EBADF) rather than reach a real file.
#pragma once

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace memory_folder {

constexpr int MEMORY_FD_BASE = 1 << 29;

// Whether the folder in memory serves this name (under a plan that names memory).
bool serves(const char* path);
bool is_memory_fd(int fd);
bool is_memory_folder(DIR* folder);
// The name the descriptor was opened by.
const char* name_of(int fd);
// How many descriptors and listings are open.
std::size_t open_count();

int open(const char* path, int flags, mode_t mode);
int close(int fd);
ssize_t read(int fd, void* buffer, std::size_t size);
ssize_t write(int fd, const void* bytes, std::size_t size);
bool is_folder(int fd);
int lock(int fd, int command, struct flock* range);
int flock(int fd, int operation);
int rename(const char* from, const char* to, bool replace);
int link(const char* from, const char* to);
int unlink(const char* path);
DIR* opendir(const char* path);
dirent* readdir(DIR* folder);
int closedir(DIR* folder);
int stat(const char* path, struct stat* status);
int fstat(int fd, struct stat* status);
ssize_t readlink(const char* path, char* target, std::size_t size);
int fchown(int fd, uid_t owner, gid_t group);
int fchmod(int fd, mode_t mode);
int faccessat(const char* path, int mode, int flags);

}  // namespace memory_folder
