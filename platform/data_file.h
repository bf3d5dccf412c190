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

enum class ReplaceOutcome { replaced, cannot_create, write_failed };

// Gives the file exactly these bytes, all at once for any reader: the bytes go to a temporary
// file of this call's own beside it, which is synced and then renamed over it. A symbolic link
// stays a link and its target is replaced; the permission bits are kept, and the owner and
// group where the run may set them. Only a regular file that this run may write, or no file,
// is replaced: anything else cannot be created. Temporary files that killed saves of the same
// file left behind are removed first, never one that another run is still writing. On failure
// the file keeps its former bytes, the temporary file is gone and failure holds the cause.
ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, SystemFailure& failure);
