// The texts of record entry and the listing as a piped run prints them in a UTF-8 locale, and
// small builders for the records and files that entry is expected to leave behind.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace dialogue {

inline const std::string START = "输入1：新建数据库           输入2：追加数据库\n";
inline const std::string NOT_ONE_OR_TWO = "输入的数据不是1或2，请重新输入\n";
inline const std::string CONTINUE = "输入'c'继续\n";
inline const std::string NEW_NAME = "请输入新文件名:\n";
inline const std::string FULL = "数据已满，不能追加！\n";
inline const std::string CANNOT_OPEN = "cannot open file\n";
inline const std::string LINE_REFUSED = "输入中有无法识别的字符，请重新输入这一行\n";
inline const std::string FILE_NAME_TOO_LONG = "文件名最多19个字节（9个汉字），请重新输入\n";

// The listing's header line: 66 GBK bytes and the newline.
inline const std::string LIST_HEADER = "序号  学号   姓名  性别  出生年月  导论  高数  英语  C语言  平均  \n";

inline std::string fields_prompt(int sequence_number)
{
    return "请输入第" + std::to_string(sequence_number) + "个学生信息: 学号、姓名、性别、出生年、出生月\n";
}

inline std::string scores_prompt(int sequence_number)
{
    return "请输入第" + std::to_string(sequence_number) + "个学生计算机导论、高等数学、英语、C语言成绩\n";
}

// Both prompts of one form answered without a fault.
inline std::string form(int sequence_number)
{
    return fields_prompt(sequence_number) + scores_prompt(sequence_number);
}

inline std::string rename_question(const std::string& file_name = "Kavrel.dat")
{
    return "现有文件名'" + file_name + "'，是否更名？\n输入'y'：更名\t\t否则输按其它键！\n";
}

// The refusal of one field of the form; the form then starts again at its fields prompt.
inline std::string field_refused(const std::string& field_and_limit)
{
    return field_and_limit + "，请重新输入这个学生的信息\n";
}

inline const std::string BAD_NUMBER = field_refused("学号必须是-2147483648到2147483647之间的整数");
inline const std::string BAD_YEAR = field_refused("出生年必须是-2147483648到2147483647之间的整数");
inline const std::string BAD_MONTH = field_refused("出生月必须是-2147483648到2147483647之间的整数");
inline const std::string NAME_TOO_LONG = field_refused("姓名最多9个字节（4个汉字）");
inline const std::string GENDER_TOO_LONG = field_refused("性别最多5个字节（2个汉字）");

inline std::string score_not_a_number(const std::string& course)
{
    return field_refused(course + "成绩必须是数字");
}

inline std::string score_out_of_range(const std::string& course)
{
    return field_refused(course + "成绩超出范围（绝对值最大约3.4e38）");
}

// The one record most tests type: 1001 张三 男 2003 5 / 85.5 90 78 88.5.
inline const std::string ZHANG_SAN_FIELDS = "1001 张三 男 2003 5\n";
inline const std::string ZHANG_SAN_SCORES = "85.5 90 78 88.5\n";

inline StudentRecord zhang_san()
{
    return harness::make_record(1001, "张三", "男", 2003, 5, {85.5f, 90, 78, 88.5f});
}

// Writes a text and its zero byte over the start of a field, as the form stores it: the bytes
// after the zero byte stay as they were.
template <std::size_t N>
void write_text(char (&field)[N], std::string_view utf8_text)
{
    std::string bytes = harness::gbk(utf8_text);
    std::memcpy(field, bytes.c_str(), bytes.size() + 1);
}

// The folder holds exactly these files, each with exactly these bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

inline void expect_folder(const harness::TempDir& dir, const Files& files, const std::string& label)
{
    std::vector<std::string> expected_names;
    for (const auto& [name, bytes] : files) {
        expected_names.push_back(name);
        EXPECT_EQ(harness::hex(dir.read(name)), harness::hex(bytes)) << label << ": " << name;
    }
    std::vector<std::string> names = dir.names();
    std::sort(names.begin(), names.end());
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(names, expected_names) << label;
}

}  // namespace dialogue
