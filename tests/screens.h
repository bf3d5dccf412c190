// The program's texts that the tests expect, each written out once, as a piped run in a UTF-8
// locale prints them, and the small builders for the texts that carry a number or a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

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
inline std::string not_written(const std::string& file_name)
{
    return "保存失败：文件" + file_name + "未能写完，原有内容保持不变\n";
}
inline const std::string NOT_WRITTEN = not_written("Kavrel.dat");
// A save that would undo a change another run saved since this operation loaded the file.
inline std::string changed_meanwhile(const std::string& file_name)
{
    return "保存失败：文件" + file_name + "已被另一个程序修改，这次的修改没有保存\n";
}
inline const std::string CHANGED_MEANWHILE = changed_meanwhile("Kavrel.dat");
// A save kept from its end by another save that held the lock too long, and by another program's
// read lock on the file.
inline std::string busy_saving(const std::string& file_name)
{
    return "保存失败：文件" + file_name + "正在被另一个程序保存，这次的修改没有保存\n";
}
inline std::string read_locked(const std::string& file_name)
{
    return "保存失败：文件" + file_name + "被另一个程序加了读锁，这次的修改没有保存\n";
}
// The line under a failed save's message: which file the failure met ("文件Kavrel.dat", its
// temporary file "文件Kavrel.dat的临时文件", its folder "文件Kavrel.dat所在的文件夹"), why, and
// the call with its error number, or the check alone.
inline std::string cause_line(const std::string& where, const std::string& why, const std::string& call, int code = 0)
{
    std::string origin = code == 0 ? call : call + "，错误码" + std::to_string(code);
    return "原因：" + where + "：" + why + "（" + origin + "）\n";
}
inline std::string named_file(const std::string& name)
{
    return "文件" + name;
}
inline std::string temporary_file_of(const std::string& name)
{
    return "文件" + name + "的临时文件";
}
inline std::string folder_of_file(const std::string& name)
{
    return "文件" + name + "所在的文件夹";
}
// What a test expects on Linux, and against roster.exe under Wine, whose twin names its own calls.
inline std::string on_each(const std::string& posix, const std::string& windows)
{
    return harness::testing_windows_build() ? windows : posix;
}
// A save stopped by the run's file size limit (the disk full), met writing the temporary file
// (Wine gives a write past the limit ERROR_GEN_FAILURE).
inline std::string disk_full_cause(const std::string& name)
{
    return on_each(cause_line(temporary_file_of(name), "磁盘空间不足", "write", 27),
                   "原因：" + temporary_file_of(name) + "：WriteFile失败（错误码31）\n");
}
// The data file of a run as another user, which that user may not write.
inline const std::string NOT_WRITABLE = on_each(cause_line(named_file("Kavrel.dat"), "权限不够", "faccessat", 13),
                                                cause_line(named_file("Kavrel.dat"), "权限不够", "CreateFileW", 5));
// A folder where the file should be, and a device or FIFO, refused by the check before any open.
inline std::string a_folder_cause(const std::string& name)
{
    return cause_line(named_file(name), "这是一个文件夹", on_each("stat", "GetFileInformationByHandle"));
}
inline const std::string NOT_REGULAR_CAUSE = cause_line(named_file("Kavrel.dat"), "不是普通文件", on_each("stat", "GetFileType"));
// A typed name whose folder does not exist.
inline std::string no_folder_cause(const std::string& name)
{
    return on_each(cause_line(folder_of_file(name), "没有这个文件或目录", "open", 2),
                   cause_line(folder_of_file(name), "没有这个文件或目录", "CreateFileW", 3));
}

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

// What the form, and the CSV import, say of a field that does not fit.
inline std::string not_an_integer(const std::string& field)
{
    return field + "必须是-2147483648到2147483647之间的整数";
}
inline const std::string NAME_LIMIT = "姓名最多9个字节（4个汉字）";
inline const std::string GENDER_LIMIT = "性别最多5个字节（2个汉字）";
inline std::string not_a_score(const std::string& course)
{
    return course + "成绩必须是数字";
}
inline std::string score_beyond_range(const std::string& course)
{
    return course + "成绩超出范围（绝对值最大约3.4e38）";
}

inline const std::string BAD_NUMBER = field_refused(not_an_integer("学号"));
inline const std::string BAD_YEAR = field_refused(not_an_integer("出生年"));
inline const std::string BAD_MONTH = field_refused(not_an_integer("出生月"));
inline const std::string NAME_TOO_LONG = field_refused(NAME_LIMIT);
inline const std::string GENDER_TOO_LONG = field_refused(GENDER_LIMIT);

inline std::string score_not_a_number(const std::string& course)
{
    return field_refused(not_a_score(course));
}

inline std::string score_out_of_range(const std::string& course)
{
    return field_refused(score_beyond_range(course));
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

// The command line: the usage, and the refusals on standard error.
inline const std::string USAGE =
    "用法：roster                       进入菜单，管理当前文件夹中的Kavrel.dat\n"
    "  或：roster --export-csv [--bom] [--output 文件] [数据文件]\n"
    "                                   把数据文件（默认Kavrel.dat）以CSV格式写到标准输出；\n"
    "                                   --bom：先写UTF-8的字节顺序标记；\n"
    "                                   --output：写到这个文件（写完才替换它，“-”为标准输出）\n"
    "  或：roster --import-csv [--replace] CSV文件\n"
    "                                   把CSV文件（“-”为标准输入）中的记录写入当前文件夹中的\n"
    "                                   Kavrel.dat；--replace：替换已有的Kavrel.dat\n"
    "  或：roster --report [--html 网页文件] [--title 标题] [数据文件]\n"
    "                                   把数据文件（默认Kavrel.dat）的成绩分析报告写到标准输出；\n"
    "                                   --html：写成一个可以打印的网页（写完才替换它，“-”为标准输出）；\n"
    "                                   --title：报告的标题（默认为数据文件所在文件夹的名字）\n"
    "  或：roster --help                显示本说明\n"
    "  或：roster --version             显示版本\n"
    "选项可以缩写（如--vers），位置不限；文件可以写在选项后面，也可以用“=”连上\n"
    "（--export-csv=数据文件）；“--”之后的都是文件名。\n";

inline std::string unknown_option(const std::string& option)
{
    return "roster: 不认识的选项“" + option + "”\n";
}

inline std::string extra_argument(const std::string& argument)
{
    return "roster: 多余的参数“" + argument + "”\n";
}

inline const std::string IMPORT_NEEDS_FILE = "roster: --import-csv后面要给出CSV文件名\n";

// The other usage errors, each naming the word.
inline std::string option_error(const std::string& word, const std::string& what)
{
    return "roster: 选项“" + word + "”" + what + "\n";
}
inline const std::string TAKES_NO_VALUE = "不带参数";
inline const std::string NEEDS_FILE = "后面要给出文件名";
inline const std::string NEEDS_TITLE = "后面要给出标题";
inline const std::string ONLY_FOR_EXPORT = "只用于--export-csv";
inline const std::string ONLY_FOR_IMPORT = "只用于--import-csv";
inline const std::string NOT_WITH_EXPORT = "不能与--export-csv同用";
inline const std::string ONLY_FOR_REPORT = "只用于--report";
inline std::string ambiguous(const std::string& candidates)
{
    return "有歧义，可以是" + candidates;
}
inline std::string given_twice(const std::string& option)
{
    return "重复了：" + option + "只能给一次";
}
// The line after every usage error.
inline const std::string HELP_HINT = "请用'roster --help'查看用法\n";

// A file the command line could not read or write, and why.
inline std::string file_failure(const std::string& what, const std::string& file, const std::string& cause)
{
    return "roster: " + what + file + "：" + cause + "\n";
}
inline std::string output_failure(const std::string& what, const std::string& cause)
{
    return "roster: " + what + "未能写到标准输出：" + cause + "\n";
}
// An output refused because it would replace a data file.
inline std::string output_is_data_file(const std::string& file, const std::string& data_file = "Kavrel.dat")
{
    return "roster: 没有写入" + file + "：它就是数据文件" + data_file + "，写入会覆盖其中的记录\n";
}
inline std::string output_holds_roster(const std::string& file)
{
    return "roster: 没有写入" + file + "：这是一个存有记录的数据文件，写入会覆盖这些记录\n";
}
inline const std::string NO_SUCH_FILE = "没有这个文件或目录";
inline const std::string A_FOLDER = "这是一个文件夹";
inline const std::string NOT_REGULAR = "不是普通文件";
inline const std::string DISK_FULL = "磁盘空间不足";
inline const std::string NOT_OPEN = "没有打开";
inline const std::string IN_USE = "文件正被其他程序使用";
// A file size limit, the tests' full disk, told as its cause: under Wine a Windows program meets
// it as a write that fails with ERROR_GEN_FAILURE, which has no words of its own.
inline std::string past_size_limit(bool windows)
{
    return windows ? "WriteFile失败（错误码31）" : DISK_FULL;
}

// CSV export and import.
inline const std::string CSV_HEADER = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均\r\n";
inline const std::string NOT_GBK_TEXT = "数据文件Kavrel.dat中第1条记录的姓名或性别不是GBK文字，无法写成CSV\n";
inline const std::string WOULD_REPLACE =
    "roster: Kavrel.dat已经存在，没有导入；要用CSV中的记录替换它，请加上--replace\n";

// An import without --replace that another one beat to creating the data file.
inline const std::string CREATED_MEANWHILE =
    "roster: Kavrel.dat刚由另一个程序创建，没有导入；要用CSV中的记录替换它，请加上--replace\n";

inline std::string imported(int count)
{
    return "已把" + std::to_string(count) + "条记录写入Kavrel.dat\n";
}

// The same with what the reading did besides, in brackets: each of the notes below, in their
// order.
inline std::string imported_noting(int count, const std::vector<std::string>& notes)
{
    std::string line = "已把" + std::to_string(count) + "条记录写入Kavrel.dat";
    for (std::size_t i = 0; i < notes.size(); ++i)
        line += (i == 0 ? "（" : "；") + notes[i];
    return line + (notes.empty() ? "\n" : "）\n");
}
inline std::string read_as(const std::string& encoding)
{
    return "CSV文件按" + encoding + "编码读入";
}
inline std::string skipped_lines(int count)
{
    return "跳过了表头之前的" + std::to_string(count) + "行";
}
inline std::string columns_not_read(const std::string& list)
{
    return "没有读入这些列：" + list;
}
inline std::string averages_recomputed(int count)
{
    return std::to_string(count) + "条记录的平均与四门成绩不符，已按四门成绩重新算出";
}

// The same for a CSV file that was not UTF-8.
inline std::string imported(int count, const std::string& encoding)
{
    return imported_noting(count, {read_as(encoding)});
}

// One problem of an imported file, as "FILE:LINE: reason".
inline std::string csv_problem(const std::string& file, int line, const std::string& reason)
{
    return file + ":" + std::to_string(line) + ": " + reason + "\n";
}

inline const std::string NO_HEADER =
    "前11行中没有表头：表头一行写着各列的名字，学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均"
    "（顺序不限，平均一列可以没有）";
inline const std::string OPEN_QUOTE = "引号没有闭合";
inline const std::string STRAY_QUOTE = "引号的位置不对：含有逗号、引号或换行的字段要整个括在引号里，其中的引号写成两个";
inline const std::string TOO_MANY_ROWS = "记录超过40条，数据文件最多存放40条";

inline std::string field_count(int found, int wanted)
{
    return "这一行有" + std::to_string(found) + "个字段，应当有" + std::to_string(wanted) + "个";
}

inline std::string zero_byte(const std::string& field)
{
    return field + "中不能有零字节";
}

// The character is shown itself on a UTF-8 console, as '?' on a GBK one.
inline std::string not_in_gbk(const std::string& field, const std::string& character, const std::string& code_point)
{
    return field + "中有GBK无法表示的字符“" + character + "”（" + code_point + "）";
}

}  // namespace screens
