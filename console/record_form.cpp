// The record form and the small questions around it.
#include "console/record_form.h"

#include <cstring>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/text_line.h"

const char INTEGER_LIMIT[] = "必须是-2147483648到2147483647之间的整数";
const char NAME_LIMIT[] = "最多9个字节（4个汉字）";
const char GENDER_LIMIT[] = "最多5个字节（2个汉字）";
const char SCORE_NOT_A_NUMBER[] = "成绩必须是数字";
const char SCORE_OUT_OF_RANGE[] = "成绩超出范围（绝对值最大约3.4e38）";

namespace {

bool reject_field(const char* field, const char* limit)
{
    TextLine line;  // "%s%s，请重新输入这个学生的信息\n"
    put_text(line, field);
    put_text(line, limit);
    put_text(line, "，请重新输入这个学生的信息\n");
    print_line(line);
    discard_rest_of_line();
    return false;
}

bool read_int_field(std::int32_t& value, const char* field)
{
    return scan_int(value) == Scan::ok || reject_field(field, INTEGER_LIMIT);
}

// Stores the text and its zero byte; the bytes after it keep what the slot held.
template <std::size_t N>
bool read_text_field(char (&field)[N], const char* label, const char* limit)
{
    std::string word;
    scan_word(word);
    if (word.size() >= N)
        return reject_field(label, limit);
    std::memcpy(field, word.c_str(), word.size() + 1);
    return true;
}

}  // namespace

bool read_record_fields(StudentRecord& record)
{
    return read_int_field(record.number, "学号")
        && read_text_field(record.name, "姓名", NAME_LIMIT)
        && read_text_field(record.gender, "性别", GENDER_LIMIT)
        && read_int_field(record.birth_year, "出生年")
        && read_int_field(record.birth_month, "出生月");
}

bool read_record_scores(StudentRecord& record)
{
    for (int i = 0; i < SCORE_COUNT; ++i) {
        Scan result = scan_float(record.scores[i]);
        if (result == Scan::no_match)
            return reject_field(COURSE_NAMES[i], SCORE_NOT_A_NUMBER);
        if (result == Scan::out_of_range)
            return reject_field(COURSE_NAMES[i], SCORE_OUT_OF_RANGE);
    }
    return true;
}

void fill_record_form(StudentRecord& slot, std::string_view fields_prompt, std::string_view scores_prompt)
{
    for (;;) {
        StudentRecord staged = slot;
        print_text(fields_prompt);
        if (!read_record_fields(staged))
            continue;
        print_text(scores_prompt);
        if (!read_record_scores(staged))
            continue;
        update_average(staged);
        slot = staged;
        return;
    }
}

std::int32_t ask_whole_number(const char* question, const char* again_message)
{
    print_text(question);
    std::int32_t answer = 0;
    while (!read_number(answer))
        print_text(again_message);
    return answer;
}

bool ask_continue()
{
    read_char();
    print_fixed_text("输入'c'继续\n");
    return read_char() == 'c';
}

void read_new_file_name(char (&file_name)[FILE_NAME_SIZE])
{
    read_char();
    std::string name;
    for (read_line(name); name.size() >= FILE_NAME_SIZE; read_line(name))
        print_text("文件名最多19个字节（9个汉字），请重新输入\n");
    std::memcpy(file_name, name.c_str(), name.size() + 1);
}
