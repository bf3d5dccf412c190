// Any bytes as a data file: the check gives a roster of 0 to 40 records whose save gives back
// the file's first 4 + 48 * count bytes, or the refusal; load_roster agrees with it and the
// refusal names the file; nothing
// reads outside the bytes or past a text field.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <string>
#include <unistd.h>

#include "console/listing.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "fuzz_support.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

namespace {

bool should_refuse(const std::uint8_t* data, std::size_t size)
{
    std::size_t length = std::min(size, MAX_ROSTER_FILE_SIZE);
    if (length == 0)
        return false;
    if (length < COUNT_SIZE)
        return true;
    std::int32_t count;
    std::memcpy(&count, data, COUNT_SIZE);
    return count < 0 || count > ROSTER_CAPACITY || length < COUNT_SIZE + records_size(count);
}

// Each record shown alone from a heap copy of its exact size, so that a read past the record
// is caught; the text fields are read only up to their zero byte or their width.
void show_records(Session& session, const Roster& loaded)
{
    for (std::int32_t i = 0; i < loaded.count; ++i) {
        auto record = std::make_unique<StudentRecord>(loaded.records[i]);
        print_table_row(session, i + 1, *record);
    }
    flush_output(session);
}

// The real load of the same bytes from a file: the same outcome and the same roster.
void check_load_roster(const std::uint8_t* data, std::size_t size, LoadOutcome check, const Roster& decoded)
{
    // A memory file, named through /proc so that load_roster opens it like any other.
    int fd = memfd_create("roster-fuzz-load", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
        fail("the data file could not be written");
    char file_name[FILE_NAME_SIZE * 2];
    std::snprintf(file_name, sizeof file_name, "/proc/self/fd/%d", fd);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    auto held = std::make_unique<Roster>();
    Roster& roster = *held;
    std::memset(&roster, 0x5a, sizeof roster);
    Roster before = roster;
    LoadOutcome outcome = load_roster(roster, file_name).outcome;
    if (outcome != check)
        fail("load_roster and the check disagree on the outcome");
    if (check != LoadOutcome::loaded &&
        (roster.count != before.count || std::memcmp(roster.records, before.records, sizeof roster.records) != 0))
        fail("a file that is not taken changed the roster");
    if (check == LoadOutcome::loaded &&
        (roster.count != decoded.count ||
         std::memcmp(roster.records, decoded.records, records_size(roster.count)) != 0))
        fail("load_roster and the check disagree");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_up_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session session = fresh_session();
    auto decoded = std::make_unique<Roster>();
    std::memset(decoded.get(), 0xa5, sizeof(Roster));
    Roster before = *decoded;
    LoadReport report = decode_roster(data, size, *decoded);
    LoadOutcome check = report.outcome;

    if ((check == LoadOutcome::empty) != (size == 0))
        fail("only a file of 0 bytes is empty");
    if ((check == LoadOutcome::damaged) != should_refuse(data, size))
        fail("refused a sound file or took a damaged one");
    if (check == LoadOutcome::damaged &&
        describe_load_failure(session, "Kavrel.dat", report).find("Kavrel.dat") == std::string::npos)
        fail("a refusal that does not name the file");
    if (check != LoadOutcome::loaded && std::memcmp(decoded.get(), &before, sizeof before) != 0)
        fail("a file that is not taken changed the roster");
    if (check == LoadOutcome::loaded) {
        if (decoded->count < 0 || decoded->count > ROSTER_CAPACITY)
            fail("count outside 0 to 40");
        std::string saved = encode_roster(*decoded);
        if (saved.size() != COUNT_SIZE + records_size(decoded->count) ||
            std::memcmp(saved.data(), data, saved.size()) != 0)
            fail("the save does not give back the file's records");
        show_records(session, *decoded);
    }
    check_load_roster(data, size, check, *decoded);
    return 0;
}
