// Loading refuses damaged files before touching the roster; saving hands the whole file's
// bytes to the platform's atomic replace.
#include "roster/roster_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/data_file.h"
#include "platform/output_file.h"

LoadReport decode_roster(const unsigned char* content, std::size_t size, Roster& out)
{
    if (size == 0)
        return {LoadOutcome::empty, {}, 0, {}};  // an empty file leaves the roster as it was
    // A file longer than the largest valid one counts as that size: 1925 bytes are taken as 1924
    // (4 + 48 * 40), which is enough for any count that passes the checks below.
    long length = static_cast<long>(std::min(size, MAX_ROSTER_FILE_SIZE));
    if (length < COUNT_SIZE)
        return {LoadOutcome::damaged, Damage::too_short, length, {}};
    std::int32_t count;
    // Copied instead of read through a cast pointer, because content is a byte buffer with no
    // promised alignment for an int32. The size check above guarantees the four bytes.
    std::memcpy(&count, content, COUNT_SIZE);
    // This has to come before the size is worked out: a negative count would turn into a huge
    // size_t in records_size, and one above 40 would copy past the end of out.records.
    if (count < 0 || count > ROSTER_CAPACITY)
        return {LoadOutcome::damaged, Damage::count_out_of_range, count, {}};
    // A count of 2 needs 4 + 48 * 2 = 100 bytes: 99 are refused, 100 or more go on.
    if (length < COUNT_SIZE + static_cast<long>(RECORD_SIZE) * count)
        return {LoadOutcome::damaged, Damage::records_incomplete, count, {}};
    // out is first written here, after the last check, which is what lets a refusal leave it as it
    // was. Slots from count on keep their former bytes.
    out.count = count;
    std::memcpy(out.records, content + COUNT_SIZE, records_size(count));
    return {LoadOutcome::loaded, {}, 0, {}};
}

// The caller guarantees a count of 0 to ROSTER_CAPACITY; it is not checked here. Three records
// give 4 + 144 = 148 bytes.
std::string encode_roster(const Roster& from)
{
    std::string bytes(reinterpret_cast<const char*>(&from.count), COUNT_SIZE);
    bytes.append(reinterpret_cast<const char*>(from.records), records_size(from.count));
    return bytes;
}

LoadReport load_roster(Roster& roster, const char* path)
{
    unsigned char content[sizeof roster.loaded];
    std::size_t size = 0;
    SystemFailure failure;
    if (!read_file_start(path, content, sizeof content, size, failure))
        return {LoadOutcome::cannot_open, {}, 0, failure};
    LoadReport report = decode_roster(content, size, roster);
    if (report.outcome == LoadOutcome::damaged)
        return report;
    // Even an empty file counts as loaded: records appended to it must not be taken for the
    // start-up roster, which entry 3 leaves unsaved.
    roster.in_use = true;
    // Done for an empty file too, which leaves loaded_size at 0. A damaged or unopened file has
    // returned above, so the bytes of the load before it stay.
    std::memcpy(roster.loaded, content, size);
    roster.loaded_size = size;
    return report;
}

namespace {

SaveReport save_report(ReplaceOutcome outcome, const SystemFailure& failure)
{
    switch (outcome) {
    case ReplaceOutcome::replaced: return {SaveOutcome::saved, failure};
    case ReplaceOutcome::cannot_create: return {SaveOutcome::cannot_create, failure};
    case ReplaceOutcome::write_failed: return {SaveOutcome::write_failed, failure};
    case ReplaceOutcome::move_failed: return {SaveOutcome::move_failed, failure};
    case ReplaceOutcome::lock_failed: return {SaveOutcome::lock_failed, failure};
    case ReplaceOutcome::busy: return {SaveOutcome::busy, failure};
    case ReplaceOutcome::read_locked: return {SaveOutcome::read_locked, failure};
    case ReplaceOutcome::unread: return {SaveOutcome::unread, failure};
    case ReplaceOutcome::changed: return {SaveOutcome::changed_meanwhile, failure};
    case ReplaceOutcome::exists: return {SaveOutcome::exists_now, failure};
    }
    return {SaveOutcome::write_failed, failure};
}

}  // namespace

SaveReport save_roster(Roster& roster, const char* path, SaveRule rule)
{
    std::string bytes = encode_roster(roster);
    ReplaceCondition condition;
    if (rule == SaveRule::if_unchanged)
        condition = {ReplaceRule::unchanged, roster.loaded, roster.loaded_size, sizeof roster.loaded};
    else if (rule == SaveRule::create_only)
        condition.rule = ReplaceRule::absent;
    SystemFailure failure;
    // save_report takes failure by reference and reads it only in its body, after replace_file has
    // returned, so the report carries what that call put there.
    SaveReport report = save_report(replace_file(path, bytes.data(), bytes.size(), condition, failure), failure);
    if (report.outcome == SaveOutcome::saved)
        roster.in_use = true;
    return report;
}

SaveReport write_output_file(const char* path, std::string_view bytes)
{
    SystemFailure failure;
    switch (write_to_stream_file(path, bytes.data(), bytes.size(), failure)) {
    case StreamOutcome::written: return {SaveOutcome::saved, {}};
    case StreamOutcome::failed: return {SaveOutcome::write_failed, failure};
    case StreamOutcome::not_a_stream: break;
    }
    return save_report(replace_file(path, bytes.data(), bytes.size(), {}, failure), failure);
}

OutputRefusal output_refusal(const char* output_path, const char* data_file_path)
{
    if (same_file(output_path, data_file_path))
        return OutputRefusal::is_the_data_file;
    // Read as a load reads it, which opens nothing but a regular file and never waits.
    unsigned char content[MAX_ROSTER_FILE_SIZE];
    std::size_t size = 0;
    SystemFailure unread;  // a file that cannot be read holds no roster that could be lost
    Roster scratch{};
    // Only the outcome counts; the records in scratch are dropped. A text whose first four bytes
    // are not zero reads as a count of at least 0x01010101 or a negative one, so it comes out as
    // damaged and may be overwritten, as may an empty file.
    if (read_file_start(output_path, content, sizeof content, size, unread) &&
        decode_roster(content, size, scratch).outcome == LoadOutcome::loaded)
        return OutputRefusal::holds_a_roster;
    return OutputRefusal::none;
}

bool data_file_exists(const char* path)
{
    return file_exists(path);
}

bool is_same_file(const char* first, const char* second)
{
    return same_file(first, second);
}
