// Shared by modify and delete.
#include "operations/record_search.h"

#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/terminal.h"
#include "roster/student_record.h"

std::int32_t load_and_find_record(const char* data_file_name, const char* question)
{
    load_roster_or_end(data_file_name);
    std::int32_t number = ask_whole_number(question, "请输入一个整数\n");
    for (std::int32_t i = 0; i < roster.count; ++i)
        if (roster.records[i].number == number)
            return i;
    print_text("未找到学生信息\n");
    pause_console();
    return -1;
}
