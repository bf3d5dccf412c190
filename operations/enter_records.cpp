// Menu entry 1: start a new roster or append to the stored one, take records through the
// record form until the user stops or 40 are held, then save under the data file's name or
// a new one.
#include <cstdint>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/text_line.h"
#include "operations/operations.h"

namespace {

constexpr std::int32_t NEW_ROSTER = 1;
constexpr std::int32_t APPEND = 2;

std::int32_t ask_new_or_append()
{
    print_fixed_text("输入1：新建数据库           输入2：追加数据库\n");
    std::int32_t answer = 0;
    read_number(answer);
    while (answer != NEW_ROSTER && answer != APPEND) {
        print_text("输入的数据不是1或2，请重新输入\n");
        read_number(answer);
    }
    return answer;
}

// "请输入第%d个学生…" for the student about to be entered.
TextLine numbered_prompt(const char* before, std::int32_t sequence_number, const char* after)
{
    TextLine prompt;
    put_text(prompt, before);
    put_number(prompt, sequence_number);
    put_text(prompt, after);
    return prompt;
}

// An appended roster goes back to the data file only if no other run changed it since the
// load; a new roster replaces it on purpose. A typed name that is the data file is the data file.
void save_under_chosen_name(const char* data_file_name, SaveRule rule)
{
    TextLine question;  // "现有文件名'%s'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n"
    put_text(question, "现有文件名'");
    put_user_text(question, data_file_name);
    put_text(question, "'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n");
    print_line(question);
    read_char();  // the newline left after the continue answer
    if (read_char() != 'y') {
        save_roster_or_report(data_file_name, rule);
        return;
    }
    print_text("请输入新文件名:\n");
    char new_file_name[FILE_NAME_SIZE];
    read_new_file_name(new_file_name);
    save_under_typed_name(new_file_name, data_file_name, rule);
}

}  // namespace

void enter_records(const char* data_file_name)
{
    SaveRule rule = SaveRule::if_unchanged;
    if (ask_new_or_append() == NEW_ROSTER) {
        rule = SaveRule::replace;
        roster.count = 0;
        roster.in_use = true;
    } else {
        load_roster_or_end(data_file_name);
        if (roster.count >= ROSTER_CAPACITY) {
            print_text("数据已满，不能追加！\n");
            return;
        }
    }
    do {
        std::int32_t sequence_number = roster.count + 1;
        fill_record_form(roster.records[roster.count],
                         text_of(numbered_prompt("请输入第", sequence_number, "个学生信息: 学号、姓名、性别、出生年、出生月\n")),
                         text_of(numbered_prompt("请输入第", sequence_number, "个学生计算机导论、高等数学、英语、C语言成绩\n")));
        ++roster.count;
    } while (ask_continue() && roster.count < ROSTER_CAPACITY);
    save_under_chosen_name(data_file_name, rule);
}
