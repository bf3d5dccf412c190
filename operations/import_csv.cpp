// roster --import-csv: a CSV table of records, every row checked by the record form's rules,
// written as the data file through the atomic save. Any problem and nothing is written.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/failure_text.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "operations/csv_table.h"
#include "operations/operations.h"
#include "platform/input_file.h"
#include "roster/roster_file.h"

namespace {

const char* const FIELD_NAMES[CSV_FIRST_SCORE_COLUMN] = {"学号", "姓名", "性别", "出生年", "出生月"};

const char* column_name(int column)
{
    if (column < CSV_FIRST_SCORE_COLUMN)
        return FIELD_NAMES[column];
    return column < CSV_AVERAGE_COLUMN ? COURSE_NAMES[column - CSV_FIRST_SCORE_COLUMN] : "平均";
}

std::string shown_separator(const std::string& separator)
{
    return separator == "\t" ? "制表符" : separator == " " ? "空格" : "“" + separator + "”";
}

std::string reason(const CsvProblem& problem, std::size_t field_count)
{
    std::string field = column_name(problem.column);
    const char* detail = problem.detail.c_str();
    switch (problem.fault) {
    case CsvFault::not_utf8_or_gbk:
        return "这一行既不是UTF-8也不是GBK文字：请把文件另存为UTF-8的CSV";
    case CsvFault::not_in_marked_encoding:
        return format_text("文件开头的字节顺序标记说它是%s文字，这一行却不是有效的%s", detail, detail);
    case CsvFault::double_byte_order_mark:
        return format_text("文件开头有两个字节顺序标记，第二个（%s的标记）要去掉", detail);
    case CsvFault::bad_separator_line:
        return "第一行的sep=后面应当是一个分隔符，例如sep=,";
    case CsvFault::utf16_without_mark:
        return "第一行有零字节，文件像是没有字节顺序标记的UTF-16：请存成带标记的UTF-16或UTF-8";
    case CsvFault::gbk_not_header:
        return "文件不是UTF-8，按GBK读出的第一行也不是表头：文件也许是别的编码，请另存为UTF-8的CSV";
    case CsvFault::other_separator:
        return format_text("表头的字段之间是%s：这样的分隔符要在表头之前的一行写明：sep=%s",
                           shown_separator(problem.detail).c_str(), detail);
    case CsvFault::no_header:
        return "第一行必须是表头：学号,姓名,性别,出生年,出生月," + joined_course_names(",") + ",平均（平均一列可以没有）";
    case CsvFault::field_count:
        return format_text("这一行有%s个字段，应当有%d个", detail, static_cast<int>(field_count));
    case CsvFault::open_quote: return "引号没有闭合";
    case CsvFault::stray_quote: return "引号的位置不对：含有逗号、引号或换行的字段要整个括在引号里，其中的引号写成两个";
    case CsvFault::too_many_rows:
        return format_text("记录超过%d条，数据文件最多存放%d条", ROSTER_CAPACITY, ROSTER_CAPACITY);
    case CsvFault::not_integer: return field + INTEGER_LIMIT;
    case CsvFault::text_too_long: return field + (problem.column == CSV_NAME_COLUMN ? NAME_LIMIT : GENDER_LIMIT);
    case CsvFault::zero_byte: return field + "中不能有零字节";
    case CsvFault::not_in_gbk: return field + "中有GBK无法表示的字符";
    case CsvFault::not_number: return field + SCORE_NOT_A_NUMBER;
    case CsvFault::out_of_range: return field + SCORE_OUT_OF_RANGE;
    case CsvFault::average_differs: return format_text("平均与四门成绩算出的%s不符", detail);
    }
    return field;
}

void report_about_file(Session& session, const char* csv_file_name, const std::string& message)
{
    write_message(shown_word(session, csv_file_name) + console_text(session, message));
}

void report_problems(Session& session, const char* csv_file_name, const CsvImport& import)
{
    for (const CsvProblem& problem : import.problems.listed)
        report_about_file(session, csv_file_name,
                          format_text(":%d: %s\n", problem.line, reason(problem, import.field_count).c_str()));
    if (import.problems.unlisted > 0)
        report_about_file(session, csv_file_name,
                          format_text(": 另有%lu个问题没有列出\n", static_cast<unsigned long>(import.problems.unlisted)));
}

// The file's bytes, at most one more than the cap, counted as they come from the file or the
// pipe, before any conversion.
bool read_csv_bytes(Session& session, const char* csv_file_name, std::string& bytes)
{
    SystemFailure failure;
    if (!read_input_start(csv_file_name, CSV_MAX_FILE_SIZE + 1, bytes, failure)) {
        if (std::string_view(csv_file_name) == "-")
            write_message(console_text(session, "roster: 无法读取标准输入：" + failure_cause(failure) + "\n"));
        else
            tell_file_failure(session, "无法读取CSV文件", csv_file_name, failure);
        return false;
    }
    if (bytes.size() > CSV_MAX_FILE_SIZE) {
        report_about_file(session, csv_file_name, ": 文件超过1 MiB，不是一个班的CSV表\n");
        return false;
    }
    return true;
}

}  // namespace

bool import_csv(Session& session, const char* csv_file_name, bool replace)
{
    // A CSV that cannot be read is named first: --replace would not help.
    std::string bytes;
    if (!read_csv_bytes(session, csv_file_name, bytes))
        return false;
    if (!replace && data_file_exists(DEFAULT_DATA_FILE)) {
        write_message(console_text(session, "roster: Kavrel.dat已经存在，没有导入；要用CSV中的记录替换它，请加上--replace\n"));
        return false;
    }
    auto import = std::make_unique<CsvImport>();
    read_csv_import(bytes, *import);
    if (!import->problems.empty()) {
        report_problems(session, csv_file_name, *import);
        return false;
    }
    session.roster.count = import->roster.count;
    std::copy_n(import->roster.records, import->roster.count, session.roster.records);
    // Without --replace the file is created only where none is, in the same step as the move:
    // an import that another one beat to it replaces nothing.
    SaveReport saved =
        save_roster(session.roster, DEFAULT_DATA_FILE, replace ? SaveRule::replace : SaveRule::create_only);
    if (saved.outcome == SaveOutcome::exists_now) {
        write_message(console_text(session, "roster: Kavrel.dat刚由另一个程序创建，没有导入；要用CSV中的记录替换它，请加上--replace\n"));
        return false;
    }
    if (saved.outcome != SaveOutcome::saved) {
        // A call that failed is told as the options tell one; a save that another program kept
        // from its end, as the menus tell it.
        if (saved.failure.kind != FailureKind::none)
            tell_file_failure(session, "无法保存", DEFAULT_DATA_FILE, saved.failure);
        else
            write_message(console_text(session, "roster: " + describe_save_failure(session, DEFAULT_DATA_FILE, saved)));
        return false;
    }
    std::string read_as = import->encoding == CsvEncoding::utf8
                              ? ""
                              : format_text("（CSV文件按%s编码读入）", encoding_name(import->encoding));
    SystemFailure failure;
    if (!write_result(console_text(session, format_text("已把%d条记录写入Kavrel.dat%s\n", session.roster.count,
                                                        read_as.c_str())),
                      &failure)) {
        tell_output_failure(session, "导入的结果", failure);
        return false;
    }
    write_message(console_text(session, describe_unconfirmed_save(session, DEFAULT_DATA_FILE, saved)));
    return true;
}
