// The data file as the operating system holds it: whole reads, existence, and the atomic
// replace of a file's content. Paths are in the platform's own spelling of file names.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_error.h"

// Reads at most capacity bytes from the start of the file into buffer and sets size. False
// when the file cannot be opened or read, or is anything but a regular file after its symbolic
// links (a folder, a device, a FIFO, a link loop); never waits. error, where given, is set to
// the cause of a failure.
bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     FileError* error = nullptr);

bool file_exists(const char* path);

enum class ReplaceOutcome { replaced, cannot_create, write_failed };

// Gives the file exactly these bytes, all at once for any reader: the bytes go to a temporary
// file of this call's own beside it, which is synced and then renamed over it. A symbolic link
// stays a link and its target is replaced; the permission bits are kept, and the owner and
// group where the run may set them. Only a regular file that this run may write, or no file,
// is replaced: anything else cannot be created. Temporary files that killed saves of the same
// file left behind are removed first, never one that another run is still writing. On failure
// the file keeps its former bytes and the temporary file is gone; error, where given, is set to
// the cause.
ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, FileError* error = nullptr);

// Reads a whole file of any kind that can be read from start to end (a regular file, a pipe,
// a FIFO, a terminal), up to limit bytes and one more, so that the caller can tell a file
// that is larger; path nullptr is standard input. Waits for a FIFO's writer, as any reader
// of one does. False with the cause in error when it cannot be opened or read.
bool read_whole_stream(const char* path, std::string& bytes, std::size_t limit, FileError& error);
