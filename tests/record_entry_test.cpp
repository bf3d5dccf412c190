// Menu entry 1 end to end (new and appended rosters, the 40 slots, both questions, bad input in
// the form, bad file names): whole screens and the bytes of every file left in the folder.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

// Three stored records and how the listing shows them.
const std::vector<StudentRecord> STORED = {
    make_record(1, "王五", "男", 2002, 3, {70, 80, 90, 60}),
    make_record(2, "赵六", "女", 2003, 4, {60, 60, 60, 60}),
    make_record(3, "孙七", "男", 2001, 11, {50, 50, 50, 50}),
};
// The first column is the place in the roster and the second the student number, which happen to
// agree here. The last column is the average, so the first row ends in 75.0 from (70 + 80 + 90 +
// 60) / 4.
const std::string STORED_TABLE = LISTING_HEADER +
                                 "1    1     王五   男   2002-3 70.0 80.0 90.0 60.0 75.0 \n"
                                 "2    2     赵六   女   2003-4 60.0 60.0 60.0 60.0 60.0 \n"
                                 "3    3     孙七   男   2001-11 50.0 50.0 50.0 50.0 50.0 \n";

// Answer 1 to the first question starts a new roster, so whatever the data file held must be
// replaced rather than extended.
TEST(RecordEntry, NewRosterHoldsOnlyTheRecordsJustEntered)
{
    struct Case {
        const char* label;
        Files before;
    } cases[] = {
        {"in an empty folder the save creates the data file", {}},
        {"over a stored roster the prompts still start at 1", {{"Kavrel.dat", data_file(STORED)}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const auto& [name, bytes] : c.before)
            dir.write(name, bytes);
        // In order: entry 1, a new roster, one record, n to stop, n to keep the file name, and 0
        // to leave from the second main menu.
        Result run = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\nn\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + MAIN_MENU) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        // One record is expected in both cases. In the second, the three stored ones must be gone
        // from the file.
        expect_folder(dir, {{"Kavrel.dat", data_file({zhang()})}}, c.label);
    }
}

// Answer 2 loads the stored roster first, so the prompts go on from its length: form 4, then form
// 5 after the c.
TEST(RecordEntry, AppendToThreeRecordsStartsAtFour)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file(STORED));
    Result run = run_roster(dir, "1\n2\n" + ZHANG_SAN + "c\n" + typed_numbered(5) + "n\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + START + form(4) + CONTINUE + form(5) + CONTINUE + rename_question() + MAIN_MENU);
    // The stored records must stay in front, unchanged and in order, because the comparison is of
    // the whole file's bytes.
    std::vector<StudentRecord> expected = STORED;
    expected.push_back(zhang());
    expected.push_back(numbered(5));
    expect_folder(dir, {{"Kavrel.dat", data_file(expected)}}, "append");
}

// With 39 records loaded only slot 40 is free. The continue question is still printed after it,
// but c must lead to the rename question just as n does.
TEST(RecordEntry, AppendAtThirtyNineTakesOneFormWhateverTheContinueAnswer)
{
    for (const char* answer : {"c", "n"}) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(numbered_records(39)));
        // The n on the line after the answer belongs to the rename question in both runs. If c
        // opened another form, that n would be read as a field instead.
        Result run = run_roster(dir, "1\n2\n" + ZHANG_SAN + answer + "\nn\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + START + form(40) + CONTINUE + rename_question() + MAIN_MENU) << answer;
        std::vector<StudentRecord> expected = numbered_records(39);
        expected.push_back(zhang());
        expect_folder(dir, {{"Kavrel.dat", data_file(expected)}}, answer);
    }
}

// The failure ends the program with status 1 and no second main menu, so the record and answers
// typed behind it go unused. The empty folder shows that the failed open created no file.
TEST(RecordEntry, AppendWithoutADataFileStopsBeforeAnyForm)
{
    TempDir dir;
    Result run = run_roster(dir, "1\n2\n" + ZHANG_SAN + "n\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + START + CANNOT_OPEN);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(dir.names().empty());
}

TEST(RecordEntry, AppendToAFullRosterOnlySaysSo)
{
    TempDir dir;
    const std::string full = data_file(numbered_records(40));
    dir.write("Kavrel.dat", full);
    // The 0 directly after the 2 must reach the main menu, so a full roster may consume no further
    // input. Unlike a missing data file, this is no failure of the program: it goes on and ends
    // with status 0.
    Result run = run_roster(dir, "1\n2\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + START + FULL + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
    expect_folder(dir, {{"Kavrel.dat", full}}, "full roster");
}

// Each record is followed by c, the fortieth too, so it is the full roster and not the answer that
// ends the entry.
TEST(RecordEntry, NewRosterFilledToFortyNeverShowsAFortyFirstForm)
{
    std::string input = "1\n1\n";
    std::string expected = MAIN_MENU + START;
    for (int i = 1; i <= 40; ++i) {
        input += typed_numbered(i) + "c\n";
        expected += form(i) + CONTINUE;
    }
    TempDir dir;
    // The n answers the rename question that follows the fortieth c, and the 0 leaves the main
    // menu.
    Result run = run_roster(dir, input + "n\n0\n");
    EXPECT_EQ(run.out, expected + rename_question() + MAIN_MENU);
    expect_folder(dir, {{"Kavrel.dat", data_file(numbered_records(40))}}, "forty");
}

// Only a small y asks for a new name; a capital Y counts as any other answer and keeps the old
// one. The new name is read as a whole line, so a blank inside it does not end it.
TEST(RecordEntry, RenameAnswer)
{
    struct Case {
        const char* label;
        std::string answer;
        std::string printed;  // after the rename question
        std::string saved_to;
    } cases[] = {
        {"Y keeps the name", "Y\n", "", "Kavrel.dat"},
        {"y asks for a new name", "y\nnew.dat\n", NEW_NAME, "new.dat"},
        {"a new name with blanks and Chinese is created as typed", "y\n新 名单.dat\n", NEW_NAME, "新 名单.dat"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Result run = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\n" + c.answer + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + c.printed + MAIN_MENU)
            << c.label;
        expect_folder(dir, {{c.saved_to, data_file({zhang()})}}, c.label);
    }
}

// Entry 2 must list the three records of the data file, not the one just entered. This shows that
// the listing goes by the data file and that the new name holds for one save only.
TEST(RecordEntry, SaveUnderANewNameLeavesTheDataFileForTheNextOperation)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file(STORED));
    Result run = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\ny\nnew.dat\n2\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + NEW_NAME + MAIN_MENU + STORED_TABLE +
                           PAUSE + MAIN_MENU);
    expect_folder(dir, {{"Kavrel.dat", data_file(STORED)}, {"new.dat", data_file({zhang()})}}, "new name");
}

TEST(RecordEntry, FirstQuestionAsksAgainUntilOneOrTwo)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file(STORED));
    // Five answers are refused: 0, 3, -1, the line "x 2", and a number too large for a 32-bit int.
    // The 2 behind the x must be dropped with its line; if it were taken as the answer, only four
    // messages would appear. The 2 on a line of its own then appends.
    Result run = run_roster(dir, "1\n0\n3\n-1\nx 2\n99999999999\n2\n" + ZHANG_SAN + "n\nn\n0\n");
    std::string retries;
    for (int i = 0; i < 5; ++i)
        retries += NOT_ONE_OR_TWO;
    EXPECT_EQ(run.out, MAIN_MENU + START + retries + form(4) + CONTINUE + rename_question() + MAIN_MENU);
    std::vector<StudentRecord> expected = STORED;
    expected.push_back(zhang());
    expect_folder(dir, {{"Kavrel.dat", data_file(expected)}}, "retries");
}

// All four runs append to three stored records and end with status 0. Where the end comes decides
// what is saved: before the last score or at the new name the file keeps its three records, but at
// the continue question the record is complete and is stored.
TEST(RecordEntry, EndOfInputStoresNoHalfRecord)
{
    std::vector<StudentRecord> appended = STORED;
    appended.push_back(zhang());
    struct Case {
        const char* label;
        std::string input;
        std::string printed;
        std::vector<StudentRecord> stored;
    } cases[] = {
        {"inside the fields", "1\n2\n1001 张三", fields_prompt(4), STORED},
        {"inside the scores", "1\n2\n" + ZHANG_SAN_FIELDS + "85.5 90\n", form(4), STORED},
        // The single-character reads meet the end: neither c nor y, so the record is saved.
        {"at the continue question", "1\n2\n" + ZHANG_SAN, form(4) + CONTINUE + rename_question() + MAIN_MENU,
         appended},
        {"at the new file name", "1\n2\n" + ZHANG_SAN + "n\ny\n", form(4) + CONTINUE + rename_question() + NEW_NAME,
         STORED},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", data_file(STORED));
        Result run = run_roster(dir, c.input);
        // Only the case at the continue question has a second main menu in its text, since there
        // the save completes before the menu meets the end of input.
        EXPECT_EQ(run.out, MAIN_MENU + START + c.printed) << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        expect_folder(dir, {{"Kavrel.dat", data_file(c.stored)}}, c.label);
    }
}

// The first entry of each run leaves its texts in slot 0; the second starts a new roster over
// it, so the bytes after the new texts' zero bytes show whether anything of a refused attempt
// reached the slot.
const std::string FIRST_ENTRY = "1\n1\n1001 一二三四 男女 2003 5\n60 70 80 90\nn\nn\n";
// Both texts are shorter than those of the first entry, which is what leaves old bytes visible
// behind them. In GBK 李四 fills bytes 0 to 3 with its zero at 4, so bytes 5 to 7 still come from
// 一二三四. A refused 王五六 written there would have changed bytes 5 and 6.
const std::string GOOD_ATTEMPT = "1002 李四 女 2004 12\n61 71 81 91\n";

StudentRecord good_attempt_over_first_entry()
{
    // The record has to begin as the first entry and be overwritten field by field, as the slot
    // is, because the leftover bytes are part of the expected file.
    StudentRecord record = make_record(1001, "一二三四", "男女", 2003, 5, {60, 70, 80, 90});
    record.number = 1002;
    write_text(record.name, "李四");
    write_text(record.gender, "女");
    record.birth_year = 2004;
    record.birth_month = 12;
    record.scores[0] = 61;
    record.scores[1] = 71;
    record.scores[2] = 81;
    record.scores[3] = 91;
    record.average = 76;  // (61 + 71 + 81 + 91) / 4
    return record;
}

// A refusal in the fields comes before the scores prompt, so those cases type no scores. A refusal
// in the scores repeats the whole form, fields included. In both, the good attempt must be read
// from the start of its own line, with nothing left over from the refused one.
TEST(RecordForm, BadInputNamesTheFieldAndStartsTheFormAgainWithNothingStored)
{
    const std::string fields = "1003 王五六 男 1999 1\n";
    struct Case {
        const char* label;
        std::string typed;
        std::string printed;  // after the first fields prompt
    } cases[] = {
        {"a name of 10 bytes", "1003 一二三四五 男 1999 1\n", NAME_TOO_LONG},
        {"a gender of 6 bytes", "1003 王五六 男女人 1999 1\n", GENDER_TOO_LONG},
        {"a letter for the number", "x1003 王五六 男 1999 1\n", BAD_NUMBER},
        {"a number over 2147483647", "2147483648 王五六 男 1999 1\n", BAD_NUMBER},
        {"a birth year under -2147483648", "1003 王五六 男 -2147483649 1\n", BAD_YEAR},
        {"a Chinese character for the month", "1003 王五六 男 1999 一\n", BAD_MONTH},
        {"a score that is no number", fields + "62 72 abc 92\n", scores_prompt(1) + score_not_a_number("英语")},
        {"a score beyond float range", fields + "1e39 72 82 92\n", scores_prompt(1) + score_out_of_range("计算机导论")},
        {"a sign with no digits", fields + "62 72 82 -\n", scores_prompt(1) + score_not_a_number("C语言")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Both entries must run in one process, since the first entry's texts survive only in
        // memory.
        Result run = run_roster(dir, FIRST_ENTRY + "1\n1\n" + c.typed + GOOD_ATTEMPT + "n\nn\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + MAIN_MENU + START +
                               fields_prompt(1) + c.printed + form(1) + CONTINUE + rename_question() + MAIN_MENU)
            << c.label;
        expect_folder(dir, {{"Kavrel.dat", data_file({good_attempt_over_first_entry()})}}, c.label);
    }
}

// The longest texts that fit: 一二三四A is 9 bytes in GBK and 男女B is 5, each one byte below the
// lengths refused in the test above. The two numbers are the ends of the 32-bit int range.
TEST(RecordForm, ValuesAtTheirLimitsAreStoredWhole)
{
    TempDir dir;
    Result run = run_roster(dir, "1\n1\n2147483647 一二三四A 男女B -2147483648 12\n61 71 81 91\nn\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + MAIN_MENU);
    StudentRecord expected = make_record(INT32_MAX, "一二三四A", "男女B", INT32_MIN, 12, {61, 71, 81, 91});
    expect_folder(dir, {{"Kavrel.dat", data_file({expected})}}, "limits");
}

// The names lie on both sides of the limit: ten Chinese characters make 20 GBK bytes, nine and an
// A make 19; the ASCII names have 20 and 19 characters.
TEST(RecordEntry, NewFileNameOverNineteenGbkBytesIsAskedAgain)
{
    struct Case {
        const char* label;
        std::string too_long;
        std::string fits;
    } cases[] = {
        // 28 bytes as typed in UTF-8, 19 in GBK: the room counts GBK bytes.
        {"Chinese", "一二三四五六七八九十", "一二三四五六七八九A"},
        {"ASCII", "abcdefghijklmnop.dat", "abcdefghijklmno.dat"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The long name is typed twice to show that the question repeats until a name fits. Each
        // refusal prints only its message, not the new-name prompt again.
        Result run = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\ny\n" + c.too_long + "\n" + c.too_long + "\n" + c.fits +
                                         "\n0\n");
        EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + NEW_NAME + FILE_NAME_TOO_LONG +
                               FILE_NAME_TOO_LONG + MAIN_MENU)
            << c.label;
        expect_folder(dir, {{c.fits, data_file({zhang()})}}, c.label);
    }
}

// A failed save here does not end the program, unlike the missing file when appending. It pauses,
// returns to the main menu, and the entered record is still in memory for entry 3 to write.
TEST(RecordEntry, EmptyNewNameFailsTheSaveAndKeepsTheRecordsForEntryThree)
{
    struct Case {
        const char* label;
        std::string answer;
    } cases[] = {
        {"an empty line", "y\n\n"},
        {"a blank after the y, which the discard takes", "y \n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Result run = run_roster(dir, "1\n1\n" + ZHANG_SAN + "n\n" + c.answer + "3\n0\n");
        // Two main menus follow the pause: one that takes the 3 and one, after the save, that
        // takes the 0. The reason line differs by platform: Linux reports error 2 from open, while
        // on Windows the name is refused by windows_path.
        EXPECT_EQ(run.out, MAIN_MENU + START + form(1) + CONTINUE + rename_question() + NEW_NAME + CANNOT_OPEN +
                               on_each("原因：没有这个文件或目录（open，错误码2）\n", "原因：Windows不允许这样的文件名（windows_path）\n") + PAUSE +
                               MAIN_MENU + MAIN_MENU)
            << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        // Entry 3 writes to the usual data file, so the empty name typed before must not have
        // replaced it.
        expect_folder(dir, {{"Kavrel.dat", data_file({zhang()})}}, c.label);
    }
}

}  // namespace
