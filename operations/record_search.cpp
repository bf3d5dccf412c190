// Shared by modify and delete (and the insert's position question).
#include "operations/record_search.h"

#include "console/input_stream.h"
#include "console/output.h"
#include "console/terminal.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

std::int32_t ask_whole_number(const char* question)
{
    print_text(question);
    std::int32_t answer = 0;
    while (!read_number(answer))
        print_text("请输入一个整数\n");
    return answer;
}

std::int32_t load_and_find_record(const char* data_file_name, const char* question)
{
    load_roster(data_file_name);
    std::int32_t number = ask_whole_number(question);
    for (std::int32_t i = 0; i < roster.count; ++i)
        if (roster.records[i].number == number)
            return i;
    print_text("未找到学生信息\n");
    pause_console();
    return -1;
}
