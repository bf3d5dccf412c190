// The file calls that the data file's loads and saves make, and the terminal's read of a key,
// as plain functions, so that a build can choose what stands behind them. The program's own build links file_calls.cpp,
// which forwards each to the system and nothing more. The fault build (roster-faults, the
// test program, the fuzz targets) links fault_file_calls.cpp instead: the same calls, which
// follow a fault plan (platform/fault_plan.h) before they forward, and keep what a power cut
// would drop.
//
// Each function behaves as the system call of its name: -1 (nullptr) with errno set on
// failure. The names in comments are the call names a fault plan uses.
#pragma once

#include <cstddef>
#include <dirent.h>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace file_calls {

int open(const char* path, int flags, mode_t mode = 0);  // "open"
int close(int fd);                                        // "close"
ssize_t read(int fd, void* buffer, std::size_t size);     // "read"
ssize_t write(int fd, const void* bytes, std::size_t size);  // "write"
int fsync(int fd);  // "fsync" for a file, "fsync_folder" for a folder
int syncfs(int fd);  // "syncfs": the whole file system that holds fd, folders included
// fcntl with F_OFD_SETLK ("lock") or F_OFD_GETLK ("lock_query").
int lock(int fd, int command, struct flock* range);
int flock(int fd, int operation);                          // "flock"
int rename(const char* from, const char* to);              // "rename"
int rename_noreplace(const char* from, const char* to);   // "renameat2" with RENAME_NOREPLACE
int link(const char* from, const char* to);                // "link"
int unlink(const char* path);                              // "unlink"
DIR* opendir(const char* path);                            // "opendir" (the sweep's listing)
dirent* readdir(DIR* folder);                              // "readdir"
int closedir(DIR* folder);                                 // "closedir"
// The looks and the attribute changes of loads and saves: no plan counts, logs or fails them;
// the fault build makes them as the system does, or in the folder kept in memory.
int stat(const char* path, struct stat* status);
int lstat(const char* path, struct stat* status);
int fstat(int fd, struct stat* status);
ssize_t readlink(const char* path, char* target, std::size_t size);
int fchown(int fd, uid_t owner, gid_t group);
int fchmod(int fd, mode_t mode);
int faccessat(int folder, const char* path, int mode, int flags);  // folder: AT_FDCWD
// The wait for a key typed during the terminal's key wait (the line editor, the pause): ppoll
// on the terminal's input, the given signals let in only while it waits.
int wait_key(pollfd* input, const timespec* timeout, const sigset_t* mask);  // "key"

}  // namespace file_calls
