// How typed input is consumed (white space, signs, what a number leaves, fields across lines,
// the one-byte discards before each answer), driven through record entry, which uses every read.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const std::string ONE_RECORD = START + form(1) + CONTINUE + rename_question();

Files saved_as(const std::string& name, const std::vector<StudentRecord>& records)
{
    return {{name, data_file(records)}};
}

TEST(ReadingRules, FieldsAndScoresHoweverTheyAreSpreadOverLines)
{
    const Files zhang_saved = saved_as("Kavrel.dat", {zhang()});
    DialogueCase cases[] = {
        {"fields on one line, scores on the next", "1\n1\n" + ZHANG_SAN + "n\nn\n",
         ONE_RECORD, zhang_saved},
        {"every field and score on a line of its own", "1\n1\n1001\n张三\n男\n2003\n5\n85.5\n90\n78\n88.5\nn\nn\n",
         ONE_RECORD, zhang_saved},
        {"fields and scores together on one line: the scores prompt comes without a wait",
         "1\n1\n1001 张三 男 2003 5 85.5 90 78 88.5\nn\nn\n", ONE_RECORD, zhang_saved},
        {"empty lines and white space before the fields",
         "\n \n  1\n\t\n 1\n\n \t1001 \v张三\f男\r2003\t 5\n\n\n   85.5\t\t90 78  88.5\nn\nn\n", ONE_RECORD, zhang_saved},
        {"CR LF line ends count as one newline",
         "1\r\n1\r\n1001 张三 男 2003 5\r\n85.5 90 78 88.5\r\nn\r\nn\r\n", ONE_RECORD, zhang_saved},
        {"plus signs", "1\n1\n+1001 张三 男 +2003 +5\n+85.5 +90 78 +88.5\nn\nn\n", ONE_RECORD, zhang_saved},
        {"exponents in scores", "1\n1\n" + ZHANG_SAN_FIELDS + "8.55e1 900e-1 7.8E+1 88.5\nn\nn\n", ONE_RECORD, zhang_saved},
        {"the answer and the fields on one line", "1\n1 1001 张三 男 2003 5\n" + ZHANG_SAN_SCORES + "n\nn\n",
         ONE_RECORD, zhang_saved},
        {"a name written right after the number", "1\n1\n1001张三 男 2003 5\n" + ZHANG_SAN_SCORES + "n\nn\n",
         ONE_RECORD, zhang_saved},
        {"minus zero", "1\n1\n-0 张三 男 -0 -0\n-0 90 78 88.5\nn\nn\n", ONE_RECORD,
         saved_as("Kavrel.dat", {make_record(0, "张三", "男", 0, 0, {-0.0f, 90, 78, 88.5f})})},
    };
    for (const DialogueCase& c : cases)
        expect_dialogue(c);
}

TEST(ReadingRules, AFieldThatCannotBeReadThrowsItsLineAwayAndStartsTheFormAgain)
{
    DialogueCase cases[] = {
        {"a letter for the birth year; the scores behind it on the line are not read",
         "1\n1\n1001 张三 男 x 5 85.5 90 78 88.5\n" + ZHANG_SAN + "n\nn\n",
         START + fields_prompt(1) + BAD_YEAR + form(1) + CONTINUE + rename_question(),
         saved_as("Kavrel.dat", {zhang()})},
        {"a number ends at a Chinese character, which the month then cannot begin with",
         "1\n1\n1001 张三 男 2003年 5\n" + ZHANG_SAN + "n\nn\n",
         START + fields_prompt(1) + BAD_MONTH + form(1) + CONTINUE + rename_question(),
         saved_as("Kavrel.dat", {zhang()})},
    };
    for (const DialogueCase& c : cases)
        expect_dialogue(c);
}

TEST(ReadingRules, TheContinueQuestionTakesTheByteAfterTheOneItThrowsAway)
{
    const std::string li_si = "1002 李四 女 2004 12\n60 70 80 90\n";
    const Files both = saved_as("Kavrel.dat", {zhang(), make_record(1002, "李四", "女", 2004, 12, {60, 70, 80, 90})});
    const Files zhang_saved = saved_as("Kavrel.dat", {zhang()});
    const std::string first = "1\n1\n" + ZHANG_SAN;
    const std::string two_records = START + form(1) + CONTINUE + form(2) + CONTINUE + rename_question();
    DialogueCase cases[] = {
        {"c continues", first + "c\n" + li_si + "n\nn\n", two_records, both},
        {"C ends", first + "C\nn\n", ONE_RECORD, zhang_saved},
        {"n ends", first + "n\nn\n", ONE_RECORD, zhang_saved},
        // The bare Enter leaves nothing, so the rename discard takes the y of the next line
        // and the answer is that line's newline.
        {"a bare Enter ends, and a line y then keeps the name", first + "\ny\n", ONE_RECORD, zhang_saved},
        {"a bare Enter ends, and a line yy then asks for the new name", first + "\nyy\nnew.dat\n", ONE_RECORD + NEW_NAME,
         saved_as("new.dat", {zhang()})},
        // The discard takes the blank and the answer the newline, without waiting; the next
        // line then feeds the rename question, whose discard takes its n.
        {"a blank after the last score ends at once", "1\n1\n" + ZHANG_SAN_FIELDS + "85.5 90 78 88.5 \nn\n", ONE_RECORD,
         zhang_saved},
        {"an answer of two letters: the rename discard takes the second, the rename answer is the newline",
         first + "no\n", ONE_RECORD, zhang_saved},
        // The rename answer is the y; the new-name discard takes the e, and the line read the rest.
        {"yes at the rename question saves under the name s", first + "n\nyes\n", ONE_RECORD + NEW_NAME,
         saved_as("s", {zhang()})},
        {"c typed behind the scores after a blank continues",
         "1\n1\n" + ZHANG_SAN_FIELDS + "85.5 90 78 88.5 c\n" + li_si + "n\nn\n", two_records, both},
    };
    for (const DialogueCase& c : cases)
        expect_dialogue(c);
}

}  // namespace
