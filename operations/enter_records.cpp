// Menu entry 1: start a new roster or append to the stored one, take records through the
// record form until the user stops or 40 are held, then save under the data file's name or
// a new one.
#include <cstdint>
#include <string>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/text_line.h"
#include "operations/operations.h"

namespace {

constexpr std::int32_t NEW_ROSTER = 1;
constexpr std::int32_t APPEND = 2;

Flow ask_new_or_append(Session& session, std::int32_t& answer)
{
    print_fixed_text(session, FIXED_TEXT("输入1：新建数据库           输入2：追加数据库\n"));
    answer = 0;
    if (read_number(session, answer) == Scan::ended)
        return Flow::input_ended;
    while (answer != NEW_ROSTER && answer != APPEND) {
        print_text(session, "输入的数据不是1或2，请重新输入\n");
        if (read_number(session, answer) == Scan::ended)
            return Flow::input_ended;
    }
    return Flow::go_on;
}

// An appended roster goes back to the data file only if no other run changed it since the
// load; a new roster replaces it on purpose. A typed name that is the data file is the data file.
Flow save_under_chosen_name(Session& session, const char* data_file_name, SaveRule rule)
{
    TextLine question;  // "现有文件名'%s'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n"
    put_text(question, "现有文件名'");
    put_user_text(session, question, data_file_name);
    put_text(question, "'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n");
    print_line(session, question);
    read_char(session);  // the newline left after the continue answer
    if (read_char(session) != 'y') {
        save_roster_or_report(session, data_file_name, rule);
        return Flow::go_on;
    }
    print_text(session, "请输入新文件名:\n");
    char new_file_name[FILE_NAME_SIZE];
    if (read_new_file_name(session, new_file_name) == Flow::input_ended)
        return Flow::input_ended;
    save_under_typed_name(session, new_file_name, data_file_name, rule);
    return Flow::go_on;
}

}  // namespace

Flow enter_records(Session& session, const char* data_file_name)
{
    std::int32_t answer = 0;
    if (Flow flow = ask_new_or_append(session, answer); flow != Flow::go_on)
        return flow;
    SaveRule rule = SaveRule::if_unchanged;
    if (answer == NEW_ROSTER) {
        rule = SaveRule::replace;
        session.roster.count = 0;
        session.roster.in_use = true;
    } else {
        if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
            return flow;
        if (session.roster.count >= ROSTER_CAPACITY) {
            print_text(session, "数据已满，不能追加！\n");
            return Flow::go_on;
        }
    }
    // "请输入第%d个学生…" for the student about to be entered: the texts around the number are
    // put in the console's form once, the number's digits are the same in every set.
    const std::string before = console_form(session, "请输入第");
    const std::string fields_after = console_form(session, "个学生信息: 学号、姓名、性别、出生年、出生月\n");
    const std::string scores_after = console_form(session, "个学生" + joined_course_names("、") + "成绩\n");
    FormPrompts prompts;  // its room serves record after record
    do {
        const std::string sequence_number = std::to_string(session.roster.count + 1);
        prompts.fields.assign(before).append(sequence_number).append(fields_after);
        prompts.scores.assign(before).append(sequence_number).append(scores_after);
        if (fill_record_form(session, session.roster.records[session.roster.count], prompts) == Flow::input_ended)
            return Flow::input_ended;
        ++session.roster.count;
    } while (ask_continue(session) && session.roster.count < ROSTER_CAPACITY);
    return save_under_chosen_name(session, data_file_name, rule);
}
