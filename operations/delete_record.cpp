// Maintenance entry 2: remove the first record with a given student number; the records
// behind it move down one slot each.
#include <algorithm>

#include "console/output.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "operations/operations.h"
#include "operations/record_search.h"
#include "roster/student_record.h"

Flow delete_record(Session& session, const char* data_file_name)
{
    std::int32_t slot = -1;
    if (Flow flow = load_and_find_record(session, data_file_name, "请输入您要删除学生的学号：\n", slot);
        flow != Flow::go_on || slot < 0)
        return flow;
    std::copy(session.roster.records + slot + 1, session.roster.records + session.roster.count, session.roster.records + slot);
    --session.roster.count;
    save_roster_or_report(session, data_file_name, SaveRule::if_unchanged, "删除成功！\n");
    return Flow::go_on;
}
