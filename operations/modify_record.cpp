// Maintenance entry 1: enter again the first record with a given student number.
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "operations/operations.h"
#include "operations/record_search.h"

Flow modify_record(Session& session, const char* data_file_name)
{
    // A slot still below 0 after go_on means there is no record to change, so the operation ends
    // before the form and the save.
    std::int32_t slot = -1;
    if (Flow flow = load_and_find_record(session, data_file_name, "请输入您要修改学生的学号：\n", slot);
        flow != Flow::go_on || slot < 0)
        return flow;
    print_text(session, "找到该学生的信息：\n");
    // The form fills the record in place, so its position and the roster's count stay as they are.
    // Input that ends midway returns before the save below.
    if (fill_record_form(session, session.roster.records[slot], "请重新输入学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n",
                         "请重新输入学生" + joined_course_names("、") + "成绩\n") == Flow::input_ended)
        return Flow::input_ended;
    if (save_roster_or_report(session, data_file_name, SaveRule::if_unchanged, "该学生的信息已经修改成功：\n"))
        pause_console(session);
    return Flow::go_on;
}
