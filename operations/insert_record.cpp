// Maintenance entry 3: a new record at a position counted from 1; a position past the end
// puts it after the last record.
#include <algorithm>

#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "operations/operations.h"

namespace {

// Gives a position of 1 or more on go_on. There is no upper limit here, because insert_record
// brings a larger position down to the end of the roster.
Flow ask_position(Session& session, std::int32_t& position)
{
    if (Flow flow = ask_whole_number(session, "请输入您要插入学生的位置：\n", "请输入一个整数\n", position);
        flow != Flow::go_on)
        return flow;
    while (position < 1)
        if (Flow flow = ask_whole_number(session, "位置从1开始，请重新输入\n", "请输入一个整数\n", position);
            flow != Flow::go_on)
            return flow;
    return Flow::go_on;
}

}  // namespace

Flow insert_record(Session& session, const char* data_file_name)
{
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    // Checked before the user is asked anything; it also guarantees the free slot behind the last
    // record that the shift below writes to.
    if (session.roster.count >= ROSTER_CAPACITY) {
        print_formatted(session, "学生信息已满%d条，不能插入！\n", ROSTER_CAPACITY);
        pause_console(session);
        return Flow::go_on;
    }
    std::int32_t position = 0;
    if (Flow flow = ask_position(session, position); flow != Flow::go_on)
        return flow;
    // The position counts from 1 and the slot from 0. With 3 records, position 2 gives slot 1, and
    // position 9 gives min(8, 3) = 3, the slot after the last record.
    std::int32_t slot = std::min(position - 1, session.roster.count);
    // Source and target overlap one slot apart, so the copy runs from the last record down; going
    // forward would overwrite records not yet moved. With slot equal to the count nothing moves.
    std::copy_backward(session.roster.records + slot, session.roster.records + session.roster.count, session.roster.records + session.roster.count + 1);
    if (fill_record_form(session, session.roster.records[slot], "请输入插入的学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n",
                         "请输入插入的学生" + joined_course_names("、") + "成绩\n") == Flow::input_ended)
        return Flow::input_ended;
    // Counted only once the form is complete. When input ends in the form, the return above comes
    // before the save.
    ++session.roster.count;
    if (save_roster_or_report(session, data_file_name, SaveRule::if_unchanged, "插入成功\n"))
        pause_console(session);
    return Flow::go_on;
}
