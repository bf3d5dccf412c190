// The data file that holds the roster between operations and runs, and the two procedures
// that move the whole roster between memory and a named file. They report what happened;
// telling the user is the console's part.
//
// Layout (all numbers little-endian, nothing else in the file):
//   offset 0           4 bytes   count, int32, 0 to 40
//   offset 4 + 48 * i  48 bytes  record i, exactly as StudentRecord lies in memory
// A saved file is exactly 4 + 48 * count bytes; bytes after the records are ignored on load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system_failure.h"
#include "roster/student_record.h"

inline constexpr int COUNT_SIZE = 4;
inline constexpr int FILE_NAME_SIZE = 20;  // 19 bytes of GBK text and its zero byte
inline constexpr char DEFAULT_DATA_FILE[] = "Kavrel.dat";
inline constexpr std::size_t MAX_ROSTER_FILE_SIZE = COUNT_SIZE + RECORD_SIZE * ROSTER_CAPACITY;

// The bytes of count records, count 0 to ROSTER_CAPACITY.
constexpr std::size_t records_size(std::int32_t count)
{
    return static_cast<std::size_t>(RECORD_SIZE) * static_cast<std::size_t>(count);
}

enum class LoadOutcome { loaded, empty, damaged, cannot_open };

// How a damaged file is damaged; detail is the number the refusal names.
enum class Damage {
    too_short,           // detail: the file's size, 1 to 3 bytes
    count_out_of_range,  // detail: the count
    records_incomplete,  // detail: the count
};

struct LoadReport {
    LoadOutcome outcome;
    Damage damage;          // when damaged
    long detail;            // when damaged
    SystemFailure failure;  // when it cannot be opened: the call that failed and why
};

// Checks the content of a data file (bytes past MAX_ROSTER_FILE_SIZE are ignored). Valid
// content puts its count and records into out; damaged or empty content leaves out as it was.
LoadReport decode_roster(const unsigned char* content, std::size_t size, Roster& out);

// The bytes a save writes: count and the live records, nothing more.
std::string encode_roster(const Roster& from);

// Replaces count and the first count slots with the file's content. A file of 0 bytes leaves
// the roster as it was; a file that cannot be opened, or whose content is damaged, leaves it
// as it was and is not touched. path is the file's name as the platform spells it.
LoadReport load_roster(Roster& roster, const char* path);

// What a save may replace:
// - replace: whatever the file holds (a save made on purpose);
// - if_unchanged: only the bytes of this run's last load, so that a change another run saved
//   since is never undone unseen;
// - create_only: no file at all; a file that appears meanwhile is left as it is.
enum class SaveRule { replace, if_unchanged, create_only };

// As the platform's replace tells them (platform/data_file.h): the temporary file cannot be
// made, written, moved into place or locked; another save or another program's read lock
// held the lock too long; the comparison could not read the file, or found another change;
// a file appeared where none was to be replaced.
enum class SaveOutcome {
    saved,
    cannot_create,
    write_failed,
    move_failed,
    lock_failed,
    busy,
    read_locked,
    unread,
    changed_meanwhile,
    exists_now
};

struct SaveReport {
    SaveOutcome outcome;
    // When not saved: the call that failed, why, and which file it met. When saved with a kind
    // other than none: the folder could not be synced, so the save is not confirmed on disk.
    SystemFailure failure;
};

// Writes count and the live records, replacing the file's former content atomically as the
// rule allows. On any failure the file keeps its former bytes and the roster stays in memory.
SaveReport save_roster(Roster& roster, const char* path, SaveRule rule = SaveRule::replace);

// Gives a file the program writes for the user (a CSV export, a report page) exactly these
// bytes: a regular file, or a name where there is none yet, is replaced the way a save
// replaces the data file; a pipe, a FIFO, a terminal or a device is written where it is.
SaveReport write_output_file(const char* path, std::string_view bytes);

// Why an output may not go to a file: it is the data file the command reads (by identity, so
// another spelling or a link counts), or an existing file laid out as a data file (a count of
// 0 to 40 and at least the records it counts), which no CSV or HTML page is.
enum class OutputRefusal { none, is_the_data_file, holds_a_roster };
OutputRefusal output_refusal(const char* output_path, const char* data_file_path);

bool data_file_exists(const char* path);

// Whether two names are the same file, by its identity: a link, or another spelling.
bool is_same_file(const char* first, const char* second);
