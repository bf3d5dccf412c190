// Maintenance entry 3: a new record at a position counted from 1; a position past the end
// puts it after the last record.
#include <algorithm>

#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/terminal.h"
#include "operations/operations.h"

namespace {

std::int32_t ask_position()
{
    std::int32_t position = ask_whole_number("请输入您要插入学生的位置：\n", "请输入一个整数\n");
    while (position < 1)
        position = ask_whole_number("位置从1开始，请重新输入\n", "请输入一个整数\n");
    return position;
}

}  // namespace

void insert_record(const char* data_file_name)
{
    load_roster_or_end(data_file_name);
    if (roster.count >= ROSTER_CAPACITY) {
        print_text("学生信息已满40条，不能插入！\n");
        pause_console();
        return;
    }
    std::int32_t slot = std::min(ask_position() - 1, roster.count);
    std::copy_backward(roster.records + slot, roster.records + roster.count, roster.records + roster.count + 1);
    fill_record_form(roster.records[slot], "请输入插入的学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n",
                     "请输入插入的学生计算机导论、高等数学、英语、C语言成绩\n");
    ++roster.count;
    if (save_roster_or_report(data_file_name, SaveRule::if_unchanged)) {
        print_text("插入成功\n");
        pause_console();
    }
}
