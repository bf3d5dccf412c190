// An output file that is a stream rather than a file on a disk: a pipe, a FIFO, a terminal,
// a device. Such a file cannot be replaced by a rename and is written where it is, in order,
// as any program writes a stream; a regular file is replaced whole (data_file.h).
#pragma once

#include <cstddef>

#include "platform/system_failure.h"

// written: the path named an existing stream, which took every byte; failed: it named one
// that could not be opened or took not all of them (the cause in failure); not_a_stream: it
// names a regular file, a folder or nothing, which nothing here has touched.
enum class StreamOutcome { written, failed, not_a_stream };

// Opens what path names (after its links) for writing and, when the open file is not a
// regular file, writes the bytes to it. A FIFO's open waits for its reader, as any writer's does.
StreamOutcome write_to_stream_file(const char* path, const void* bytes, std::size_t size, SystemFailure& failure);

// Whether path names a terminal (/dev/tty, /dev/stdout on one), where what is written is
// shown, not kept. Never waits.
bool names_a_terminal(const char* path);
