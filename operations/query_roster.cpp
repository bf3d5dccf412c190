// Menu entry 5: list the students of one gender or one birth year, or those whose average
// passed or failed, in the listing's table. Never writes a file.
#include <cstdint>
#include <cstring>

#include "console/input_stream.h"
#include "console/listing.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "operations/operations.h"

namespace {

// The mark itself passes: an average of 60.0 is listed under PASSED, 59.9 under FAILED.
constexpr float PASS_MARK = 60.0f;
// Compared byte for byte with the stored gender field, so both constants must be in the same
// encoding as the records.
constexpr char MALE[] = "男";
constexpr char FEMALE[] = "女";

// The values are the numbers the menu text in query_roster prints, so the two must change
// together.
enum Category : std::int32_t { BY_GENDER = 1, BY_BIRTH_YEAR = 2, PASSED = 3, FAILED = 4 };

// Matches only when the whole field equals the wanted text: the lengths are compared first, so a
// field that merely begins with it does not count. The field is measured with field_length, not
// strlen, since a damaged one may lack its terminator.
bool has_gender(const StudentRecord& record, const char* wanted)
{
    std::size_t length = field_length(record.gender);
    return length == std::strlen(wanted) && std::memcmp(record.gender, wanted, length) == 0;
}

bool passed(const StudentRecord& record)
{
    return record.average >= PASS_MARK;  // false for a NaN average, which therefore fails
}

// Only a 1 selects MALE; any other answer, including one that is no number, selects FEMALE.
Flow ask_gender(Session& session, const char*& gender)
{
    print_fixed_text(session, FIXED_TEXT("请输入想要统计的性别:\n1.男性\n2.女性\n"));
    std::int32_t answer = 0;
    Scan scan = read_number(session, answer);
    gender = scan == Scan::ok && answer == 1 ? MALE : FEMALE;
    return scan == Scan::ended ? Flow::input_ended : Flow::go_on;
}

// Rows are numbered among the matches, not by place in the roster: if the roster's third record is
// the first match, it shows as 1.
void print_matches(Session& session, const Roster& matches)
{
    if (matches.count == 0) {
        print_text(session, "没有信息!\n");
        return;
    }
    print_table_header(session);
    for (std::int32_t j = 0; j < matches.count; ++j)
        print_table_row(session, j + 1, matches.records[j]);
}

}  // namespace

Flow query_roster(Session& session, const char* data_file_name)
{
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    print_fixed_text(session, FIXED_TEXT("请输入您想查询的类别\n1.性别\n2.出生年\n3.平均成绩及格\n4.平均成绩不及格\n"));
    std::int32_t category = 0;
    if (read_number(session, category) == Scan::ended)
        return Flow::input_ended;
    // Set only for BY_GENDER, the one category whose test below reads it.
    const char* gender = nullptr;
    std::int32_t birth_year = 0;
    Flow flow = Flow::go_on;
    switch (category) {
    case BY_GENDER: flow = ask_gender(session, gender); break;
    case BY_BIRTH_YEAR: flow = ask_whole_number(session, "请输入出生年：\n", "出生年必须是整数，请重新输入\n", birth_year); break;
    case PASSED:
    case FAILED: break;
    default: print_text(session, "输入错误!\n"); return Flow::go_on;
    }
    if (flow != Flow::go_on)
        return flow;
    // Holds copies in roster order. Being a Roster itself, it has room even when every record
    // matches.
    Roster matches;
    matches.count = 0;
    for (std::int32_t i = 0; i < session.roster.count; ++i) {
        const StudentRecord& record = session.roster.records[i];
        // The last branch stands for FAILED alone, because the switch has already returned for any
        // number outside the four categories.
        bool match = category == BY_GENDER       ? has_gender(record, gender)
                     : category == BY_BIRTH_YEAR ? record.birth_year == birth_year
                     : category == PASSED        ? passed(record)
                                                 : !passed(record);
        if (match)
            matches.records[matches.count++] = record;
    }
    print_matches(session, matches);
    pause_console(session);
    return Flow::go_on;
}
