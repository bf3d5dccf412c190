// Shared by modify and delete.
#include "operations/record_search.h"

#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "roster/student_record.h"

// Loads the roster into the session, then scans it for the number typed in. Not finding one still
// returns go_on, so callers must test slot as well as the flow.
Flow load_and_find_record(Session& session, const char* data_file_name, const char* question, std::int32_t& slot)
{
    // Set before the early returns, so slot holds no stale index when loading or input ends the
    // flow.
    slot = -1;
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    std::int32_t number = 0;
    if (Flow flow = ask_whole_number(session, question, "请输入一个整数\n", number); flow != Flow::go_on)
        return flow;
    // With numbers 7, 5, 5, asking for 5 gives slot 1; the later duplicate is never reached.
    for (std::int32_t i = 0; i < session.roster.count; ++i)
        if (session.roster.records[i].number == number) {
            slot = i;
            return Flow::go_on;
        }
    print_text(session, "未找到学生信息\n");
    pause_console(session);
    return Flow::go_on;
}
