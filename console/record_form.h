// The dialogue pieces that several operations share: the record form, the whole-number
// question, the continue question and the new file name.
#pragma once

#include <string>
#include <string_view>

#include "console/flow.h"
#include "console/input_stream.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

struct Session;

// What the form's messages say of a field that does not fit: the field's name and its limit.
// The CSV import says the same of a row.
// The courses are named by COURSE_NAMES (student_record.h).
extern const char INTEGER_LIMIT[];                   // for the number, birth year and month
extern const char NAME_LIMIT[];
extern const char GENDER_LIMIT[];
extern const char SCORE_NOT_A_NUMBER[];
extern const char SCORE_OUT_OF_RANGE[];

// Reads number, name, gender, birth year and month ("%d%s%s%d%d"). no_match, after a message
// naming the field and its limit and with the rest of the line thrown away, when a field
// does not convert or does not fit; ended at the end of input.
Scan read_record_fields(Session& session, StudentRecord& record);

// Reads the four scores ("%f%f%f%f"); no_match and ended as above.
Scan read_record_scores(Session& session, StudentRecord& record);

// The form's two prompts in the console's form (console_form, output.h), for prompts that are
// shown again and again: made once, printed as they are.
struct FormPrompts {
    std::string fields;
    std::string scores;
};

// Fills one slot: fields prompt, fields, scores prompt, scores, average. A bad field starts
// the form again at its fields prompt; the slot is written only once all nine values are good,
// and not at all when the input ends first.
Flow fill_record_form(Session& session, StudentRecord& slot, const FormPrompts& prompts);
// The same with the prompts in GBK.
Flow fill_record_form(Session& session, StudentRecord& slot, std::string_view fields_prompt, std::string_view scores_prompt);

// Prints the question and reads a whole number into answer; while none is typed, prints
// again_message and reads again.
Flow ask_whole_number(Session& session, const char* question, const char* again_message, std::int32_t& answer);

// Throws away the byte left after the last answer, asks "输入'c'继续" and gives true only
// for a lowercase c.
bool ask_continue(Session& session);

// Throws away the byte left after the last answer and reads a whole line as a file name,
// asking again while it is longer than 19 GBK bytes.
Flow read_new_file_name(Session& session, char (&file_name)[FILE_NAME_SIZE]);
