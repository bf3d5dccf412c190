// Texts that the sort, query, maintenance and election tests expect, as a piped run in a
// UTF-8 locale prints them, and the little pieces that build a listing from hand-written rows.
#pragma once

#include <string>
#include <string_view>

namespace screens {

inline const std::string TABLE_HEADER = "序号  学号   姓名  性别  出生年月  导论  高数  英语  C语言  平均  \n";

inline const std::string SORT_QUESTION =
    "是否保存已排序的数据？ 输入1：保存到现有文件       输入2：另存为别的文件        输入3：否\n";

inline const std::string QUERY_MENU = "请输入您想查询的类别\n1.性别\n2.出生年\n3.平均成绩及格\n4.平均成绩不及格\n";
inline const std::string GENDER_PROMPT = "请输入想要统计的性别:\n1.男性\n2.女性\n";
inline const std::string BIRTH_YEAR_PROMPT = "请输入出生年：\n";

inline const std::string MODIFY_PROMPT = "请输入您要修改学生的学号：\n";
inline const std::string MODIFY_FORM = "找到该学生的信息：\n"
                                       "请重新输入学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n"
                                       "请重新输入学生计算机导论、高等数学、英语、C语言成绩\n"
                                       "该学生的信息已经修改成功：\n";
inline const std::string DELETE_PROMPT = "请输入您要删除学生的学号：\n";
inline const std::string INSERT_PROMPT = "请输入您要插入学生的位置：\n";
inline const std::string INSERT_FORM = "请输入插入的学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n"
                                       "请输入插入的学生计算机导论、高等数学、英语、C语言成绩\n"
                                       "插入成功\n";
inline const std::string NOT_FOUND = "未找到学生信息\n";

inline const std::string BALLOT_PROMPT = "请根据上列的学生的学号输入选择你最想选的人,(输入其他数字弃权)\n";
inline const std::string CONTINUE_QUESTION = "输入'c'继续\n";

// A listing row: the sequence number in its 5-byte column, then the rest of the row as the
// test writes it out by hand.
inline std::string row(int sequence_number, std::string_view rest)
{
    std::string number = std::to_string(sequence_number);
    number.resize(5, ' ');
    return number + std::string(rest);
}

}  // namespace screens
