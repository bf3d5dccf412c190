// Maintenance entry 1: enter again the first record with a given student number.
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/terminal.h"
#include "operations/operations.h"
#include "operations/record_search.h"

void modify_record(const char* data_file_name)
{
    std::int32_t slot = load_and_find_record(data_file_name, "请输入您要修改学生的学号：\n");
    if (slot < 0)
        return;
    print_text("找到该学生的信息：\n");
    fill_record_form(roster.records[slot], "请重新输入学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n",
                     "请重新输入学生计算机导论、高等数学、英语、C语言成绩\n");
    if (save_roster_or_report(data_file_name, SaveRule::if_unchanged)) {
        print_text("该学生的信息已经修改成功：\n");
        pause_console();
    }
}
