// The record form and the small questions around it.
#include "console/record_form.h"

#include <cstring>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/session.h"
#include "console/text_line.h"

// Reads a student record and a few single answers from the console as a dialogue, each reader
// passing back how the input went. A good value lets the form move on; a bad one goes through a
// shared rejection path that prints the field with its limit and drops the rest of the line; the
// end of input goes straight up to the caller. The form collects its values in a copy of the slot
// and writes the slot back only when both groups of values have been read.
const char INTEGER_LIMIT[] = "必须是-2147483648到2147483647之间的整数";
const char NAME_LIMIT[] = "最多9个字节（4个汉字）";
const char GENDER_LIMIT[] = "最多5个字节（2个汉字）";
const char SCORE_NOT_A_NUMBER[] = "成绩必须是数字";
const char SCORE_OUT_OF_RANGE[] = "成绩超出范围（绝对值最大约3.4e38）";

namespace {

Scan reject_field(Session& session, const char* field, const char* limit)
{
    TextLine line;  // "%s%s，请重新输入这个学生的信息\n"
    put_text(line, field);
    put_text(line, limit);
    put_text(line, "，请重新输入这个学生的信息\n");
    print_line(session, line);
    discard_rest_of_line(session);
    return Scan::no_match;
}

Scan read_int_field(Session& session, std::int32_t& value, const char* field)
{
    Scan scan = scan_int(session, value);
    // Whatever else scan_int reports, out of range included, leaves here as no_match, so callers
    // have three results to tell apart.
    return scan == Scan::ok || scan == Scan::ended ? scan : reject_field(session, field, INTEGER_LIMIT);
}

// Stores the text and its zero byte; the bytes after it keep what the slot held.
template <std::size_t N>
Scan read_text_field(Session& session, char (&field)[N], const char* label, const char* limit)
{
    std::string word;
    if (scan_word(session, word) == Scan::ended)
        return Scan::ended;
    // N counts the zero byte too: with N = 10 a 9-byte word passes and a 10-byte one is rejected.
    // The copy below relies on this test.
    if (word.size() >= N)
        return reject_field(session, label, limit);
    std::memcpy(field, word.c_str(), word.size() + 1);
    return Scan::ok;
}

}  // namespace

Scan read_record_fields(Session& session, StudentRecord& record)
{
    // Each later field is read only while scan is still ok, so the first failure skips the rest
    // and is returned as it is.
    Scan scan = read_int_field(session, record.number, "学号");
    if (scan == Scan::ok)
        scan = read_text_field(session, record.name, "姓名", NAME_LIMIT);
    if (scan == Scan::ok)
        scan = read_text_field(session, record.gender, "性别", GENDER_LIMIT);
    if (scan == Scan::ok)
        scan = read_int_field(session, record.birth_year, "出生年");
    if (scan == Scan::ok)
        scan = read_int_field(session, record.birth_month, "出生月");
    return scan;
}

Scan read_record_scores(Session& session, StudentRecord& record)
{
    // When a later score fails, the scores before it are already stored in record;
    // fill_record_form can accept that because it passes a copy.
    for (int i = 0; i < SCORE_COUNT; ++i) {
        Scan result = scan_float(session, record.scores[i]);
        if (result == Scan::ended)
            return result;
        if (result == Scan::no_match)
            return reject_field(session, COURSE_NAMES[i], SCORE_NOT_A_NUMBER);
        if (result == Scan::out_of_range)
            return reject_field(session, COURSE_NAMES[i], SCORE_OUT_OF_RANGE);
    }
    return Scan::ok;
}

Flow fill_record_form(Session& session, StudentRecord& slot, std::string_view fields_prompt, std::string_view scores_prompt)
{
    return fill_record_form(session, slot, FormPrompts{console_form(session, fields_prompt), console_form(session, scores_prompt)});
}

Flow fill_record_form(Session& session, StudentRecord& slot, const FormPrompts& prompts)
{
    for (;;) {
        // A fresh copy for each round, so values typed before a rejected field do not carry over
        // into the next attempt.
        StudentRecord staged = slot;
        print_console_form(session, prompts.fields);
        Scan scan = read_record_fields(session, staged);
        if (scan == Scan::ok) {
            print_console_form(session, prompts.scores);
            scan = read_record_scores(session, staged);
        }
        if (scan == Scan::ended)
            return Flow::input_ended;
        // The reader has already told the user and dropped the rest of the bad line, so the next
        // round starts on new input.
        if (scan != Scan::ok)
            continue;
        // Comes before the slot is written, so the slot does not hold new scores beside an old
        // average.
        update_average(staged);
        slot = staged;
        return Flow::go_on;
    }
}

Flow ask_whole_number(Session& session, const char* question, const char* again_message, std::int32_t& answer)
{
    print_text(session, question);
    for (Scan scan = read_number(session, answer); scan != Scan::ok; scan = read_number(session, answer)) {
        if (scan == Scan::ended)
            return Flow::input_ended;
        print_text(session, again_message);
    }
    return Flow::go_on;
}

bool ask_continue(Session& session)
{
    read_char(session);
    print_fixed_text(session, FIXED_TEXT("输入'c'继续\n"));
    return read_char(session) == 'c';
}

Flow read_new_file_name(Session& session, char (&file_name)[FILE_NAME_SIZE])
{
    read_char(session);
    std::string name;
    for (;;) {
        if (read_line(session, name) == Flow::input_ended)
            return Flow::input_ended;
        // The name must be shorter than the array to leave room for its zero byte. file_name is
        // written only after this test, and stays untouched when the input ends.
        if (name.size() < FILE_NAME_SIZE)
            break;
        print_text(session, "文件名最多19个字节（9个汉字），请重新输入\n");
    }
    std::memcpy(file_name, name.c_str(), name.size() + 1);
    return Flow::go_on;
}
