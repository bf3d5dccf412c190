// Records the data file tests share, each in three forms: as typed at the record form, as
// stored, and as the listing prints it; plus the dialogue of a new roster typed at entry 1.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace harness {

// One record as typed: the five fields on one line, the four scores on the next (UTF-8).
struct TypedRecord {
    std::string fields;
    std::string scores;
};

// 张三 is the one-record roster whose file is written out byte by byte below.
inline const TypedRecord TYPED_ZHANG{"1001 张三 男 2003 5", "85.5 90 78 88.5"};
inline const TypedRecord TYPED_LI{"1002 李四 女 2004 11", "60 70 80 90"};
inline const TypedRecord TYPED_WANG{"1003 Wang 男 2002 1", "98 96 90 88"};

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

inline const std::string LISTING_HEADER = "序号  学号   姓名  性别  出生年月  导论  高数  英语  C语言  平均  \n";
inline std::string listed_zhang(int sequence) { return std::to_string(sequence) + "    1001  张三   男   2003-5 85.5 90.0 78.0 88.5 85.5 \n"; }
inline std::string listed_li(int sequence) { return std::to_string(sequence) + "    1002  李四   女   2004-11 60.0 70.0 80.0 90.0 75.0 \n"; }
inline std::string listed_wang(int sequence) { return std::to_string(sequence) + "    1003  Wang   男   2002-1 98.0 96.0 90.0 88.0 93.0 \n"; }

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
    std::string screen = "输入1：新建数据库           输入2：追加数据库\n";
    for (std::size_t i = 1; i <= record_count; ++i)
        screen += "请输入第" + std::to_string(i) + "个学生信息: 学号、姓名、性别、出生年、出生月\n" +
                  "请输入第" + std::to_string(i) + "个学生计算机导论、高等数学、英语、C语言成绩\n" + "输入'c'继续\n";
    screen += "现有文件名'Kavrel.dat'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n";
    return renamed ? screen + "请输入新文件名:\n" : screen;
}

}  // namespace harness
