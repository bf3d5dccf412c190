// The data file that holds the roster between operations and runs, and the two procedures
// that move the whole roster between memory and a named file.
//
// Layout (all numbers little-endian, nothing else in the file):
//   offset 0           4 bytes   count, int32, 0 to 40
//   offset 4 + 48 * i  48 bytes  record i, exactly as StudentRecord lies in memory
// A saved file is exactly 4 + 48 * count bytes; bytes after the records are ignored on load.
#pragma once

#include <cstddef>
#include <string>

#include "roster/student_record.h"

inline constexpr int COUNT_SIZE = 4;
inline constexpr int FILE_NAME_SIZE = 20;  // 19 bytes of GBK text and its zero byte
inline constexpr char DEFAULT_DATA_FILE[] = "Kavrel.dat";
inline constexpr std::size_t MAX_ROSTER_FILE_SIZE = COUNT_SIZE + RECORD_SIZE * ROSTER_CAPACITY;

enum class RosterCheck { empty, valid, damaged };

// Checks the content of a data file (bytes past MAX_ROSTER_FILE_SIZE are ignored). Valid
// content puts its count and records into out; damaged content leaves out as it was and gives
// the refusal that names the file; empty content changes nothing.
RosterCheck decode_roster(const unsigned char* content, std::size_t size, const char* file_name, Roster& out,
                          std::string& refusal);

// The bytes a save writes: count and the live records, nothing more.
std::string encode_roster(const Roster& from);

// Replaces count and the first count slots with the file's content. A file of 0 bytes leaves
// the roster as it was. A file that cannot be opened, or whose content is damaged, is
// reported and ends the process with status 1; the file is not touched.
void load_roster(const char* file_name);

// Writes count and the live records, replacing the file's former content atomically. On any
// failure the file keeps its former bytes, the user is told and has pressed a key, the roster
// stays in memory, and the result is false.
bool save_roster(const char* file_name);

// Whether this run has given the roster any content yet: a load, or a new roster started.
// Until then the empty start-up roster must not be written over a stored one.
bool roster_in_use();
void mark_roster_in_use();
