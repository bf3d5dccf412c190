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

enum class ReplaceOutcome { replaced, cannot_create, write_failed, changed, exists };

// Gives the file exactly these bytes, all at once for any reader: the bytes go to a temporary
// file of this call's own beside it, which is synced and then renamed over it. A symbolic link
// stays a link and its target is replaced; the permission bits are kept, and the owner and
// group where the run may set them. Only a regular file that this run may write, or no file,
// is replaced: anything else cannot be created. Temporary files that killed saves of the same
// file left behind are removed first, never one that another run is still writing. On failure
// the file keeps its former bytes, the temporary file is gone and failure holds the cause.
//
// The condition is checked and the move made under a lock that every save of a file in that
// folder takes, only once the temporary file is synced, so no other save lands between them.
// A save that cannot have the lock within SAVE_LOCK_WAIT_MS gives up when its rule is
// unchanged (changed: it cannot know) and goes on without the lock otherwise. Where the file
// system has no such lock the check still runs, unlocked.
ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, const ReplaceCondition& condition,
                            SystemFailure& failure);

// Whether two names are one and the same file (device and inode; volume and file index on
// Windows): a link, another spelling or another case of a name. False when either is missing.
bool same_file(const char* first, const char* second);
