// The program's texts that the tests expect, each written out once, as a piped run in a UTF-8
// locale prints them, and the small builders for the texts that carry a number or a name.
#pragma once

#include <string>
#include <string_view>

namespace screens {

// The menus: a form feed, then the menu.
inline const std::string MAIN_MENU = "\f"
                                     "*************************************\n"
                                     "*********Ostravelmindakor************\n"
                                     "* ================================= *\n"
                                     "*  1---添加学生的信息-------------- *\n"
                                     "*  2---浏览学生信息---------------- *\n"
                                     "*  3---保存录入的学生信息 --------- *\n"
                                     "*  4---按平均成绩排序 ------------- *\n"
                                     "*  5---信息统计查询----子菜单------ *\n"
                                     "*  6---按平均成绩选干部------------ *\n"
                                     "*  7---发挥------------------------ *\n"
                                     "*  0 --退出系统-------------------- *\n"
                                     "*================================== *\n"
                                     "*************************************\n";

inline const std::string MAINTENANCE_MENU = "\f"
                                            "*  1---学号修改该学生的信息-------- *\n"
                                            "*  2---删除学生信息---------------- *\n"
                                            "*  3---插入学生信息---------------- *\n"
                                            "*  0---返回------------------------ *\n";

// The pause prompt; off a terminal its line is ended.
inline const std::string PAUSE_PROMPT = "请按任意键继续. . .";
inline const std::string PAUSE = PAUSE_PROMPT + "\n";

// Saving.
inline const std::string CANNOT_OPEN = "cannot open file\n";
inline const std::string NOT_WRITTEN = "保存失败：文件Kavrel.dat未能写完，原有内容保持不变\n";

// The listing's header line: 66 GBK bytes and the newline.
inline const std::string LISTING_HEADER = "序号  学号   姓名  性别  出生年月  导论  高数  英语  C语言  平均  \n";

// A listing row: the sequence number left-aligned in its 5-byte column, then the rest of the
// row as the test writes it out by hand.
inline std::string row(int sequence_number, std::string_view rest)
{
    std::string number = std::to_string(sequence_number);
    if (number.size() < 5)
        number.resize(5, ' ');
    return number + std::string(rest);
}

// Record entry.
inline const std::string START = "输入1：新建数据库           输入2：追加数据库\n";
inline const std::string NOT_ONE_OR_TWO = "输入的数据不是1或2，请重新输入\n";
inline const std::string CONTINUE = "输入'c'继续\n";
inline const std::string NEW_NAME = "请输入新文件名:\n";
inline const std::string FULL = "数据已满，不能追加！\n";
inline const std::string LINE_REFUSED = "输入中有无法识别的字符，请重新输入这一行\n";
inline const std::string LINE_TOO_LONG = "一行最多4095个字节，请重新输入这一行\n";
inline const std::string FILE_NAME_TOO_LONG = "文件名最多19个字节（9个汉字），请重新输入\n";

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

// The sort's save question, and the prompt of its answer 2, which ends no line.
inline const std::string SORT_QUESTION =
    "是否保存已排序的数据？ 输入1：保存到现有文件       输入2：另存为别的文件        输入3：否\n";
inline const std::string SAVE_AS_PROMPT = "现有文件名是Kavrel.dat,请已输入新的文件名:";

// The query.
inline const std::string QUERY_MENU = "请输入您想查询的类别\n1.性别\n2.出生年\n3.平均成绩及格\n4.平均成绩不及格\n";
inline const std::string GENDER_PROMPT = "请输入想要统计的性别:\n1.男性\n2.女性\n";
inline const std::string BIRTH_YEAR_PROMPT = "请输入出生年：\n";

// Maintenance: each change's prompts and form, and the success message that follows its save.
inline const std::string MODIFY_PROMPT = "请输入您要修改学生的学号：\n";
inline const std::string MODIFY_FORM = "找到该学生的信息：\n"
                                       "请重新输入学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n"
                                       "请重新输入学生计算机导论、高等数学、英语、C语言成绩\n";
inline const std::string MODIFY_DONE = "该学生的信息已经修改成功：\n";
inline const std::string DELETE_PROMPT = "请输入您要删除学生的学号：\n";
inline const std::string DELETE_DONE = "删除成功！\n";
inline const std::string INSERT_PROMPT = "请输入您要插入学生的位置：\n";
inline const std::string INSERT_FORM = "请输入插入的学生信息: 学号、姓名、性别(男/女)、出生年、出生月\n"
                                       "请输入插入的学生计算机导论、高等数学、英语、C语言成绩\n";
inline const std::string INSERT_DONE = "插入成功\n";
inline const std::string NOT_FOUND = "未找到学生信息\n";

// The election.
inline const std::string BALLOT_PROMPT = "请根据上列的学生的学号输入选择你最想选的人,(输入其他数字弃权)\n";

}  // namespace screens
