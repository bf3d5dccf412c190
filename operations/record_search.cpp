// Shared by modify and delete.
#include "operations/record_search.h"

#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "roster/student_record.h"

// Searches from slot 0 upwards, so the lowest slot wins when a number occurs twice. The roster
// stays loaded in the session, and the slot given back is an index into its records; on -1 the
// caller has nothing left to tell.
std::int32_t load_and_find_record(Session& session, const char* data_file_name, const char* question)
{
    load_roster_or_end(session, data_file_name);
    std::int32_t number = ask_whole_number(session, question, "请输入一个整数\n");
    for (std::int32_t i = 0; i < session.roster.count; ++i)
        if (session.roster.records[i].number == number)
            return i;
    print_text(session, "未找到学生信息\n");
    pause_console(session);
    return -1;
}
