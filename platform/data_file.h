// The data file as the operating system holds it: whole reads, existence, and the atomic
// replace of a file's content. Paths are in the platform's own spelling of file names.
#pragma once

#include <cstddef>

#include "platform/system_failure.h"

// Reads at most capacity bytes from the start of the file into buffer and sets size. False,
// with the cause in failure, when the file cannot be opened or read, or is anything but a
// regular file after its symbolic links (a folder, a device, a FIFO, a link loop); never waits.
bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure);

bool file_exists(const char* path);

// What a replace demands of the file it replaces, decided at the moment of the move:
// - anything: whatever is there is replaced, or the file is created;
// - unchanged: the file must still hold the bytes an earlier read found (expected_size bytes,
//   read with room for read_limit: a file longer than the room compares its first read_limit
//   bytes), else nothing is written;
// - absent: there must be no file; it is created in the same step as the move, so a file that
//   appears meanwhile is never replaced.
enum class ReplaceRule { anything, unchanged, absent };

struct ReplaceCondition {
    ReplaceRule rule = ReplaceRule::anything;
    const unsigned char* expected = nullptr;
    std::size_t expected_size = 0;
    std::size_t read_limit = 0;
};

// What a replace did. Anything but replaced leaves the file's former bytes in place.
// - replaced: the new bytes are in place (failure then tells, when its kind is not none, that
//   the folder could not be synced after the move: the system could not confirm that the
//   change reached the disk);
// - cannot_create: the temporary file could not be made, or the target is no file that may be
//   replaced;
// - write_failed: the temporary file could not be written or synced whole;
// - move_failed: the move over the target was refused;
// - lock_failed: the lock could not be taken for a cause the failure tells;
// - busy: another save held the lock past SAVE_LOCK_WAIT_MS;
// - read_locked: another program held a read lock on the file past the same bound;
// - unread: the comparison of an unchanged rule could not read the file;
// - changed: the file no longer holds the expected bytes;
// - exists: the rule was absent and there is a file.
enum class ReplaceOutcome {
    replaced,
    cannot_create,
    write_failed,
    move_failed,
    lock_failed,
    busy,
    read_locked,
    unread,
    changed,
    exists
};

// Gives the file exactly these bytes, all at once for any reader: the bytes go to a temporary
// file of this call's own beside it, which is synced and then renamed over it. A symbolic link
// stays a link and its target is replaced; the permission bits are kept, and the owner and
// group where the run may set them. Only a regular file that this run may write, or no file,
// is replaced: anything else cannot be created. Temporary files that killed saves of the same
// file left behind are removed first, never one that another run is still writing (in a
// folder that this user may not list they cannot be found, and stay). On failure the file
// keeps its former bytes, the temporary file is gone and failure holds the cause and which
// file it met. A call interrupted by a signal is made again.
//
// The lock: once the temporary file is synced, the save takes the lock of the target file,
// one for each file, whatever name it is reached by. POSIX: a write lock on one byte of the
// target at SAVE_LOCK_OFFSET, past any byte a data file holds (an open file description's
// lock, fcntl F_OFD_SETLK, on the file opened for writing, so only a user who may write the
// file can hold it; it conflicts with any other program's fcntl lock over that byte).
// Windows: a named mutex of the system, named after the folder's identity and the file's name
// in capitals, which every user of the machine may open. It checks that the name still names
// the locked file (a save that landed meanwhile put a new one there: that one is locked
// instead), checks the rule, renames and lets go. No save goes on without it: past
// SAVE_LOCK_WAIT_MS the outcome is busy (read_locked when what holds it is another program's
// read lock, POSIX), whatever the rule. Only where the file system has no such locks (the
// first lock call fails with EINVAL, EOPNOTSUPP or ENOSYS, POSIX) does the save go on with the
// rule's check alone; a stale handle of a network share is opened again; any other error of
// the lock is lock_failed. Where there is no file to lock, the
// move creates the file in one step that fails if a file appeared (rename without replace,
// or a hard link), and a file that appeared is locked and dealt with as the rule says.
ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, const ReplaceCondition& condition,
                            SystemFailure& failure);

// Whether two names are one and the same file (device and inode; volume and file index on
// Windows): a link, another spelling or another case of a name. False when either is missing.
bool same_file(const char* first, const char* second);
