// Records the tests share (as typed at the record form, as stored, and as the listing prints
// them), the dialogue of a new roster typed at entry 1, and the checks of a dialogue's screens
// and of the files a run leaves in its folder.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"
#include "screens.h"

namespace harness {

// One record as typed: the five fields on one line, the four scores on the next (UTF-8).
struct TypedRecord {
    std::string fields;
    std::string scores;
};

// 张三 is the one-record roster whose file is written out byte by byte below, and the
// record most tests type.
inline const TypedRecord TYPED_ZHANG{"1001 张三 男 2003 5", "85.5 90 78 88.5"};
inline const TypedRecord TYPED_LI{"1002 李四 女 2004 11", "60 70 80 90"};
inline const TypedRecord TYPED_WANG{"1003 Wang 男 2002 1", "98 96 90 88"};

// 张三's two lines as typed, each with its line end, and both together.
inline const std::string ZHANG_SAN_FIELDS = TYPED_ZHANG.fields + "\n";
inline const std::string ZHANG_SAN_SCORES = TYPED_ZHANG.scores + "\n";
inline const std::string ZHANG_SAN = ZHANG_SAN_FIELDS + ZHANG_SAN_SCORES;

inline StudentRecord zhang() { return make_record(1001, "张三", "男", 2003, 5, {85.5f, 90, 78, 88.5f}); }
inline StudentRecord li() { return make_record(1002, "李四", "女", 2004, 11, {60, 70, 80, 90}); }
inline StudentRecord wang() { return make_record(1003, "Wang", "男", 2002, 1, {98, 96, 90, 88}); }

// The data file of the roster holding only 张三, saved from a zero slot.
inline const std::string ZHANG_FILE{
    "\x01\x00\x00\x00"                          // count 1
    "\xe9\x03\x00\x00"                          // number 1001
    "\xd5\xc5\xc8\xfd\x00\x00\x00\x00\x00\x00"  // name 张三 in GBK
    "\xc4\xd0\x00\x00\x00\x00"                  // gender 男
    "\xd3\x07\x00\x00"                          // birth year 2003
    "\x05\x00\x00\x00"                          // birth month 5
    "\x00\x00\xab\x42"                          // 85.5
    "\x00\x00\xb4\x42"                          // 90.0
    "\x00\x00\x9c\x42"                          // 78.0
    "\x00\x00\xb1\x42"                          // 88.5
    "\x00\x00\xab\x42",                         // average 85.5
    52};

inline std::string listed_zhang(int sequence) { return screens::row(sequence, "1001  张三   男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"); }
inline std::string listed_li(int sequence) { return screens::row(sequence, "1002  李四   女   2004-11 60.0 70.0 80.0 90.0 75.0 \n"); }
inline std::string listed_wang(int sequence) { return screens::row(sequence, "1003  Wang   男   2002-1 98.0 96.0 90.0 88.0 93.0 \n"); }

// Record i of a roster filled up to many records, the lines that type it, and the roster of
// the first count of them.
inline StudentRecord numbered(int i)
{
    return make_record(1000 + i, "学生", "女", 2000, 1 + i % 12, {60, 70, 80, 90});
}

inline std::string typed_numbered(int i)
{
    return std::to_string(1000 + i) + " 学生 女 2000 " + std::to_string(1 + i % 12) + "\n60 70 80 90\n";
}

inline std::vector<StudentRecord> numbered_records(int count)
{
    std::vector<StudentRecord> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(numbered(i));
    return records;
}

// A hand-made record and its listing row after the sequence number, for the tests that list
// rosters of their own.
struct Student {
    StudentRecord record;
    const char* row;
};

inline std::string file_of(const std::vector<Student>& students)
{
    std::vector<StudentRecord> records;
    for (const Student& student : students)
        records.push_back(student.record);
    return data_file(records);
}

// The listing's table of these students: the header, then their rows numbered from 1.
inline std::string table_of(const std::vector<Student>& students)
{
    std::string text = screens::LISTING_HEADER;
    for (std::size_t i = 0; i < students.size(); ++i)
        text += screens::row(static_cast<int>(i + 1), students[i].row);
    return text;
}

// Input from the main menu's choice 1 (a new roster) to the answer of the rename question:
// the roster is saved to "Kavrel.dat", or to new_name when one is given.
inline std::string new_roster_input(const std::vector<TypedRecord>& records, const std::string& new_name = "")
{
    std::string input = "1\n1\n";
    for (std::size_t i = 0; i < records.size(); ++i)
        input += records[i].fields + "\n" + records[i].scores + "\n" + (i + 1 < records.size() ? "c\n" : "n\n");
    return input + (new_name.empty() ? "n\n" : "y\n" + new_name + "\n");
}

// What that dialogue prints before the save.
inline std::string new_roster_screen(std::size_t record_count, bool renamed = false)
{
    std::string screen = screens::START;
    for (std::size_t i = 1; i <= record_count; ++i)
        screen += screens::form(static_cast<int>(i)) + screens::CONTINUE;
    screen += screens::rename_question();
    return renamed ? screen + screens::NEW_NAME : screen;
}

// Writes a text and its zero byte over the start of a field, as the form stores it: the bytes
// after the zero byte stay as they were.
template <std::size_t N>
void write_text(char (&field)[N], std::string_view utf8_text)
{
    std::string bytes = gbk(utf8_text);
    std::memcpy(field, bytes.c_str(), bytes.size() + 1);
}

// The folder holds exactly these files, each with exactly these bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

inline void expect_folder(const TempDir& dir, const Files& files, const std::string& label)
{
    std::vector<std::string> expected_names;
    for (const auto& [name, bytes] : files) {
        expected_names.push_back(name);
        EXPECT_EQ(hex(dir.read(name)), hex(bytes)) << label << ": " << name;
    }
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(dir.names(), expected_names) << label;
}

// One dialogue from the main menu back to it, typed into a fresh folder.
struct DialogueCase {
    const char* label;
    std::string input;     // from the main menu choice on; "0\n" for the menu follows
    std::string dialogue;  // what is printed between the first main menu and the next
    Files files;           // the folder afterwards
};

// The screens are written in UTF-8; a GBK console shows the same text as GBK bytes.
inline void expect_dialogue(const DialogueCase& c, const RunOptions& options = {})
{
    TempDir dir;
    Result run = run_roster(dir, c.input + "0\n", options);
    const std::string expected = screens::MAIN_MENU + c.dialogue + screens::MAIN_MENU;
    if (options.locale == GBK_LOCALE)
        EXPECT_EQ(hex(run.out), hex(gbk(expected))) << c.label;
    else
        EXPECT_EQ(run.out, expected) << c.label;
    EXPECT_EQ(run.status, 0) << c.label;
    expect_folder(dir, c.files, c.label);
}

}  // namespace harness
