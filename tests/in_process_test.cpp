// The program's parts run inside the test process, each against a session of its own: typed
// input from memory, the output caught, data files in a temporary folder. For what runs of the
// binary reach only slowly or not at all: the reading rules one read at a time, the record
// form and an operation on the roster in memory, the program's end as it comes up to main,
// sessions that share nothing, the causes of failed file calls, the temporary-name scheme and
// the courses named once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "console/failure_text.h"
#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "harness.h"
#include "operations/operations.h"
#include "platform/data_file.h"
#include "platform/temporary_name.h"
#include "roster/roster_csv.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// A file descriptor of bytes in memory, read from its start.
int memory_file(std::string_view bytes)
{
    // An anonymous memory file can be rewound, measured and read at an offset, which a pipe
    // cannot, and it takes input of any length without a reader at the other end.
    int fd = memfd_create("roster-test", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The write left the offset at the end, and descriptors made by dup2 share that offset, so
    // without the rewind the reader would meet the end of input at once.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Runs body with standard input reading input and standard output caught, as a session over
// the process's own streams meets them; gives what was written. The streams are put back
// whatever body does, an exception included, which is passed on.
std::string with_streams(std::string_view input, const std::function<void()>& body)
{
    // Text still waiting in stdio's buffer belongs to the real output; flushed after the switch
    // below, it would land in the caught text.
    std::fflush(stdout);
    int saved_in = dup(STDIN_FILENO);
    int saved_out = dup(STDOUT_FILENO);
    int in = memory_file(input);
    int out = memory_file("");
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    // Leaves out open, because the normal path still has to read what was written; the path of an
    // exception closes it itself.
    auto restore = [&] {
        dup2(saved_in, STDIN_FILENO);
        dup2(saved_out, STDOUT_FILENO);
        close(saved_in);
        close(saved_out);
        close(in);
    };
    try {
        body();
    } catch (...) {
        restore();
        close(out);
        throw;
    }
    restore();
    // Standard output was a duplicate of out, so the end of this file is the number of bytes
    // written. A body that writes nothing gives an empty string.
    std::string written(static_cast<std::size_t>(lseek(out, 0, SEEK_END)), '\0');
    // pread takes its own offset, so the position left at the end by lseek does not matter.
    EXPECT_EQ(pread(out, written.data(), written.size(), 0), static_cast<ssize_t>(written.size()));
    close(out);
    return written;
}

// Works in dir for as long as it lives.
class InFolder {
public:
    // The descriptor of the folder worked in so far is opened before the chdir, since "." means
    // another folder afterwards. Declare the object after its TempDir: locals go in reverse order,
    // so the process has left the folder before the TempDir is destroyed.
    explicit InFolder(const TempDir& dir) : before_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
    }
    ~InFolder()
    {
        EXPECT_EQ(fchdir(before_), 0);
        close(before_);
    }
    // A copy would close the same descriptor a second time and change the folder back twice.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    int before_;
};

// What a formatted read gives, and the byte it leaves for the next read.
struct ReadOutcome {
    // The value is kept as text so that whole numbers and floats fit one table; floats are
    // compared as std::to_string prints them, with six decimals.
    Scan scan;
    std::string value;
    int next;
};

// Each call has a session of its own, so no byte left over from one case can reach the next. The
// target starts at -1, which shows whether a failed read wrote to it.
ReadOutcome scan_one(std::string_view input, bool as_float)
{
    ReadOutcome outcome{};
    with_streams(input, [&] {
        Session session;
        if (as_float) {
            float value = -1;
            outcome.scan = scan_float(session, value);
            outcome.value = std::to_string(value);
        } else {
            std::int32_t value = -1;
            outcome.scan = scan_int(session, value);
            outcome.value = std::to_string(value);
        }
        // Read through the same session, because the byte the scan stopped at may already have
        // been taken from standard input and be queued there.
        outcome.next = read_char(session);
    });
    return outcome;
}

TEST(InProcessReading, NumbersTakeWhatTheirFormatTakesAndLeaveTheRest)
{
    // A read without a match can still use up bytes: of "-x" the sign is gone and 'x' comes next,
    // and of "." only the line end is left. An exponent without digits is given back whole, so
    // "7e+x" reads 7 and leaves 'e', not '+'. A number out of range is consumed to its end:
    // 2147483648 is one above the largest 32-bit value, and the next byte is the line end.
    struct Case {
        const char* input;
        bool as_float;
        Scan scan;
        std::string value;  // what the target holds after the read; -1 when it is untouched
        int next;
    } cases[] = {
        {"2147483647\n", false, Scan::ok, "2147483647", '\n'},
        {"-2147483648\n", false, Scan::ok, "-2147483648", '\n'},
        {"2147483648\n", false, Scan::out_of_range, "-1", '\n'},
        {"  +12abc\n", false, Scan::ok, "12", 'a'},
        {"-x\n", false, Scan::no_match, "-1", 'x'},
        {"3.5e1\n", true, Scan::ok, std::to_string(35.0f), '\n'},
        {".5\n", true, Scan::ok, std::to_string(0.5f), '\n'},
        {"7e\n", true, Scan::ok, std::to_string(7.0f), 'e'},
        {"7e+x\n", true, Scan::ok, std::to_string(7.0f), 'e'},
        {".\n", true, Scan::no_match, std::to_string(-1.0f), '\n'},
        {"1e39\n", true, Scan::out_of_range, std::to_string(-1.0f), '\n'},
    };
    for (const Case& c : cases) {
        ReadOutcome outcome = scan_one(c.input, c.as_float);
        EXPECT_EQ(outcome.scan, c.scan) << c.input;
        EXPECT_EQ(outcome.value, c.value) << c.input;
        EXPECT_EQ(outcome.next, c.next) << c.input;
    }
}

TEST(InProcessRecordForm, ARefusedFieldStartsTheFormAgainAndTheSlotIsWrittenWhole)
{
    // The slot starts as another student's record, so a field that the form failed to write would
    // show wherever the two records differ.
    StudentRecord slot = li();
    // The first line's name is refused, so "fields" is asked twice but "scores" only once: the
    // form starts again before it reaches the scores.
    std::string shown = with_streams("1001 张三张三张三 男 2003 5\n" + ZHANG_SAN, [&] {
        Session session;
        EXPECT_EQ(fill_record_form(session, slot, "fields\n", "scores\n"), Flow::go_on);
        // Ended inside the body, so that whatever the session still writes at its end is part of
        // the caught text.
        end_session(session, 0);
    });
    EXPECT_EQ(shown, "fields\n" + NAME_TOO_LONG + "fields\nscores\n");
    StudentRecord expected = zhang();
    EXPECT_EQ(slot.number, expected.number);
    EXPECT_STREQ(slot.name, expected.name);
    EXPECT_STREQ(slot.gender, expected.gender);
    EXPECT_EQ(slot.birth_month, expected.birth_month);
    EXPECT_EQ(slot.average, expected.average);
}

TEST(InProcessEnd, TheEndOfInputAndARefusedLoadComeBackAsTheirFlow)
{
    // Runs one read in a new session over the given input and returns its flow with the text
    // shown. The flow starts as go_on, which no case below expects.
    auto flow_of = [](std::string_view input, const std::function<Flow(Session&)>& read) {
        Flow flow = Flow::go_on;
        std::string shown = with_streams(input, [&] {
            Session session;
            flow = read(session);
            end_session(session, 0);
        });
        return std::make_pair(flow, shown);
    };
    // These targets are shared by the cases and looked at again after the loop: a read cut off by
    // the end of input must leave number, slot and name as they were.
    std::int32_t number = 0;
    std::string text;
    StudentRecord slot = li();
    char name[FILE_NAME_SIZE] = "kept";
    // Only Scan::ended becomes input_ended; a scan that ends in any other way gives go_on and
    // fails its case.
    auto scanned = [](Scan scan) { return scan == Scan::ended ? Flow::input_ended : Flow::go_on; };
    // " \n\t" counts as two lines though the second has no line end, so the third read_line is the
    // first to meet the end. In the scores case the input stops after 85, the first score, and the
    // half-typed record must not reach the slot. A lone line end is not taken as a new file name:
    // reading goes on and finds the end.
    struct Case {
        const char* label;
        const char* input;
        std::function<Flow(Session&)> read;
        std::string shown;
    } cases[] = {
        {"a number after white space", " \n\t", [&](Session& s) { return scanned(scan_int(s, number)); }, ""},
        {"a word", " \n\t", [&](Session& s) { return scanned(scan_word(s, text)); }, ""},
        {"a menu choice", "", [&](Session& s) { return scanned(read_number(s, number)); }, ""},
        {"the third line of two", " \n\t",
         [&](Session& s) { (void)read_line(s, text); (void)read_line(s, text); return read_line(s, text); }, ""},
        {"a whole number after a wrong one", "x\n", [&](Session& s) { return ask_whole_number(s, "?\n", "again\n", number); },
         "?\nagain\n"},
        {"the scores", "1001 张三 男 2003 5\n85", [&](Session& s) { return fill_record_form(s, slot, "fields\n", "scores\n"); },
         "fields\nscores\n"},
        {"a new file name", "\n", [&](Session& s) { return read_new_file_name(s, name); }, ""},
    };
    for (const Case& c : cases) {
        auto [flow, shown] = flow_of(c.input, c.read);
        EXPECT_EQ(flow, Flow::input_ended) << c.label;
        EXPECT_EQ(shown, c.shown) << c.label;
    }
    EXPECT_EQ(number, 0);
    EXPECT_STREQ(slot.name, li().name);
    EXPECT_STREQ(name, "kept");
    // Running out of input is a normal end with status 0, unlike the refused load below.
    EXPECT_EQ(exit_status(Flow::input_ended), 0);

    TempDir dir;
    // The length is given because the bytes contain zeros; without it the string would stop after
    // the first byte. 41 is one above the largest count allowed.
    dir.write("Kavrel.dat", std::string("\x29\x00\x00\x00", 4));  // a count of 41
    InFolder here(dir);
    Session session;
    // A value to recognise afterwards: a refused load must leave the roster in memory alone, so
    // the count is still 3 and not 41 or 0.
    session.roster.count = 3;
    Flow flow = Flow::go_on;
    std::string shown = with_streams("", [&] {
        flow = load_roster_or_end(session, "Kavrel.dat");
        end_session(session, 0);
    });
    EXPECT_EQ(flow, Flow::load_refused);
    EXPECT_EQ(exit_status(flow), 1);
    EXPECT_EQ(shown, "数据文件Kavrel.dat已损坏：记录数41不在0到40之间\n");
    EXPECT_EQ(session.roster.count, 3);
}

TEST(InProcessSession, TwoSessionsShareNothing)
{
    Session first;
    std::int32_t number = 0;
    // The session takes in more of the input than the scan uses, so " 2" stays queued in it after
    // this memory file is closed. A failing ASSERT leaves just the lambda, and the streams are
    // still put back.
    with_streams("1 2\n", [&] { ASSERT_EQ(scan_int(first, number), Scan::ok); });
    EXPECT_EQ(number, 1);
    Session second;
    with_streams("7\n", [&] { ASSERT_EQ(scan_int(second, number), Scan::ok); });
    EXPECT_EQ(number, 7);  // the first session's queued "2" is its own
    // Standard input is empty here, so the 2 can come from nowhere but the first session's own
    // queue.
    with_streams("", [&] { ASSERT_EQ(scan_int(first, number), Scan::ok); });
    EXPECT_EQ(number, 2);
    EXPECT_EQ(second.roster.count, 0);
}

TEST(InProcessOperations, InsertPutsTheRecordAtItsPositionInMemoryAndOnDisk)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({zhang(), li()}));
    InFolder here(dir);
    // Nothing is loaded into this session beforehand; the two records that the insert works on
    // come from the file, which insert_record reads itself.
    Session session;
    // The answer 2 is a position counted from 1, so the new record goes to index 1 and the one
    // that was there moves to index 2.
    std::string shown = with_streams("2\n" + TYPED_WANG.fields + "\n" + TYPED_WANG.scores + "\n",
                                     [&] {
                                         EXPECT_EQ(insert_record(session, "Kavrel.dat"), Flow::go_on);
                                         end_session(session, 0);
                                     });
    EXPECT_EQ(shown, INSERT_PROMPT + INSERT_FORM + INSERT_DONE + PAUSE);
    EXPECT_EQ(dir.read("Kavrel.dat"), data_file({zhang(), wang(), li()}));
    ASSERT_EQ(session.roster.count, 3);
    EXPECT_EQ(session.roster.records[1].number, 1003);
    EXPECT_TRUE(session.roster.in_use);
}

TEST(InProcessFailure, FailedFileCallsKeepTheCallTheNumberAndTheKind)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    unsigned char buffer[8];
    std::size_t size = 0;
    // Every call must return false, so replace_file is compared with its one good outcome. A
    // folder gives code 0, because stat itself succeeded and there is no error number to keep.
    // Saving into a missing folder fails at "open" and not at "stat", since a target that does not
    // exist yet is no obstacle to a save. A name of 300 bytes is over Linux's limit of 255.
    struct Case {
        const char* label;
        std::function<bool(SystemFailure&)> call;
        FailureKind kind;
        const char* failing_call;
        int code;
        const char* cause;
    } cases[] = {
        {"a missing file", [&](SystemFailure& f) { return read_file_start(dir.file("none").c_str(), buffer, 8, size, f); },
         FailureKind::not_found, "stat", ENOENT, "没有这个文件或目录"},
        {"a folder read", [&](SystemFailure& f) { return read_file_start(dir.file("folder").c_str(), buffer, 8, size, f); },
         FailureKind::is_folder, "stat", 0, "这是一个文件夹"},
        {"a folder replaced", [&](SystemFailure& f) { return replace_file(dir.file("folder").c_str(), "x", 1, {}, f) == ReplaceOutcome::replaced; },
         FailureKind::is_folder, "stat", 0, "这是一个文件夹"},
        {"a save into a missing folder", [&](SystemFailure& f) { return replace_file(dir.file("none/x.dat").c_str(), "x", 1, {}, f) == ReplaceOutcome::replaced; },
         FailureKind::not_found, "open", ENOENT, "没有这个文件或目录"},
        {"a name longer than the system takes", [&](SystemFailure& f) { return read_file_start(dir.file(std::string(300, 'a')).c_str(), buffer, 8, size, f); },
         FailureKind::name_too_long, "stat", ENAMETOOLONG, "文件名太长"},
    };
    for (const Case& c : cases) {
        // New for each case, so that no case can pass on what an earlier failure left behind.
        SystemFailure failure;
        EXPECT_FALSE(c.call(failure)) << c.label;
        EXPECT_EQ(failure.kind, c.kind) << c.label;
        EXPECT_STREQ(failure.call, c.failing_call) << c.label;
        EXPECT_EQ(failure.code, c.code) << c.label;
        EXPECT_EQ(utf8(failure_cause(failure)), c.cause) << c.label;
    }
    EXPECT_EQ(utf8(failure_origin({FailureKind::not_found, "open", ENOENT})), "open，错误码" + std::to_string(ENOENT));
    // A failure of no known kind has no wording of its own, so its cause names the call and the
    // number instead.
    EXPECT_EQ(utf8(failure_cause({FailureKind::other, "fsync", EIO})), "fsync失败（错误码" + std::to_string(EIO) + "）");
    // Where nothing has failed the cause is empty.
    EXPECT_EQ(failure_cause({}), "");
}

TEST(InProcessTemporaryName, EveryTemporaryNameHasTheOneShapeThatTheSweepTakes)
{
    // The tag is written as 16 lower-case hex digits with leading zeros kept, so the names for one
    // file all have the same length.
    const std::string made = temporary_name<char>("Kavrel.dat", 0x0123456789abcdefull);
    EXPECT_EQ(made, ".Kavrel.dat.0123456789abcdef.saving");
    EXPECT_EQ(temporary_name<wchar_t>(L"Kavrel.dat", 0x0123456789abcdefull), L".Kavrel.dat.0123456789abcdef.saving");
    // The pattern is wider than the scheme: its star also matches a tag of 15 digits or one in
    // upper case. The exact check is is_temporary_of, which the table below tries with such near
    // misses.
    EXPECT_EQ(temporary_pattern<char>("Kavrel.dat"), ".Kavrel.dat.*.saving");
    struct Case {
        const char* entry;
        bool temporary;
    } cases[] = {
        {".Kavrel.dat.0123456789abcdef.saving", true},
        {".Kavrel.dat.0000000000000000.saving", true},
        {".Kavrel.dat.0123456789ABCDEF.saving", false},  // upper case is no tag this scheme makes
        {".Kavrel.dat.0123456789abcde.saving", false},   // 15 digits
        {".Kavrel.dat.0123456789abcdef0.saving", false}, // 17
        {".Other.dat.0123456789abcdef.saving", false},
        {"Kavrel.dat.0123456789abcdef.saving", false},
        {".Kavrel.dat.0123456789abcdef.saved", false},
        {".Kavrel.dat.0123456789abcdeg.saving", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_temporary_of<char>(c.entry, "Kavrel.dat"), c.temporary) << c.entry;
    // The same check on wide names, with a name of one character and the largest tag.
    EXPECT_TRUE(is_temporary_of<wchar_t>(L".a.ffffffffffffffff.saving", L"a"));
}

TEST(InProcessCourses, TheCoursesAreNamedOnceForTheFormTheTableAndTheCsvHeader)
{
    EXPECT_EQ(utf8(joined_course_names(gbk("、").c_str())), "计算机导论、高等数学、英语、C语言");
    // Score i stands in column CSV_FIRST_SCORE_COLUMN + i, so the header and COURSE_NAMES must
    // keep the same order; a course moved in one alone fails here.
    for (int i = 0; i < SCORE_COUNT; ++i)
        EXPECT_EQ(std::string(csv_header_name(CSV_FIRST_SCORE_COLUMN + i)), utf8(COURSE_NAMES[i])) << i;
    // The labels are shorter forms kept in a list of their own, in the order of the full names.
    EXPECT_EQ(utf8(COURSE_LABELS[0]) + utf8(COURSE_LABELS[1]), "导论高数");
}

}  // namespace
