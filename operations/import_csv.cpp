// roster --import-csv: a CSV table of records, every row checked by the record form's rules,
// written as the data file through the atomic save. Any problem and nothing is written.
#include <string>
#include <string_view>
#include <vector>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/failure_text.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "operations/operations.h"
#include "roster/roster_csv.h"
#include "roster/roster_file.h"

namespace {

const char* const FIELD_NAMES[CSV_FIRST_SCORE_COLUMN] = {"学号", "姓名", "性别", "出生年", "出生月"};

const char* column_name(int column)
{
    if (column < CSV_FIRST_SCORE_COLUMN)
        return FIELD_NAMES[column];
    return column < CSV_AVERAGE_COLUMN ? COURSE_NAMES[column - CSV_FIRST_SCORE_COLUMN] : "平均";
}

std::string reason(const CsvProblem& problem, std::size_t field_count)
{
    std::string field = column_name(problem.column);
    switch (problem.fault) {
    case CsvFault::no_header:
        return "第一行必须是表头：学号,姓名,性别,出生年,出生月," + joined_course_names(",") + ",平均（平均一列可以没有）";
    case CsvFault::field_count:
        return format_text("这一行有%s个字段，应当有%d个", problem.detail.c_str(), static_cast<int>(field_count));
    case CsvFault::open_quote: return "引号没有闭合";
    case CsvFault::stray_quote: return "引号的位置不对：含有逗号、引号或换行的字段要整个括在引号里，其中的引号写成两个";
    case CsvFault::too_many_rows:
        return format_text("记录超过%d条，数据文件最多存放%d条", ROSTER_CAPACITY, ROSTER_CAPACITY);
    case CsvFault::not_integer: return field + INTEGER_LIMIT;
    case CsvFault::text_too_long: return field + (problem.column == CSV_NAME_COLUMN ? NAME_LIMIT : GENDER_LIMIT);
    case CsvFault::control_byte: return field + "中不能有控制字符";
    case CsvFault::invalid_utf8: return field + "不是有效的UTF-8文字";
    case CsvFault::not_in_gbk: return field + "中有GBK无法表示的字符";
    case CsvFault::not_number: return field + SCORE_NOT_A_NUMBER;
    case CsvFault::out_of_range: return field + SCORE_OUT_OF_RANGE;
    case CsvFault::average_differs: return format_text("平均与四门成绩算出的%s不符", problem.detail.c_str());
    }
    return field;
}

// Replaces a text field's UTF-8 by its GBK bytes. A text that cannot be converted is reported
// and left empty, so that it raises nothing more.
void convert_text(CsvRow& row, int column, std::vector<CsvProblem>& problems)
{
    std::string& text = row.fields[column];
    bool utf8 = is_utf8_text(text);
    std::string gbk;
    if (utf8 && convert_utf8_to_gbk(text, gbk)) {
        text = gbk;
        return;
    }
    problems.push_back({row.line, utf8 ? CsvFault::not_in_gbk : CsvFault::invalid_utf8, column, {}});
    text.clear();
}

// Reads the rows after the header into imported, and every problem of every row into problems.
// Gives the header's field count, 0 when there is no header.
std::size_t read_csv_table(std::string_view text, Roster& imported, std::vector<CsvProblem>& problems)
{
    std::vector<CsvRow> rows = split_csv(text);
    if (rows.empty() || !is_csv_header(rows[0])) {
        problems.push_back({rows.empty() ? 1 : rows[0].line, CsvFault::no_header, 0, {}});
        return 0;
    }
    std::size_t field_count = rows[0].fields.size();
    imported.count = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        CsvRow& row = rows[i];
        if (i == ROSTER_CAPACITY + 1)
            problems.push_back({row.line, CsvFault::too_many_rows, 0, {}});
        if (!check_csv_row_shape(row, field_count, problems))
            continue;
        convert_text(row, CSV_NAME_COLUMN, problems);
        convert_text(row, CSV_GENDER_COLUMN, problems);
        StudentRecord record{};
        read_csv_record(row, record, problems);
        if (imported.count < ROSTER_CAPACITY)
            imported.records[imported.count++] = record;
    }
    return field_count;
}

// Standard input is "-" where the problems name the file.
const char* shown_name(const char* csv_file_name)
{
    return csv_file_name == nullptr ? "-" : csv_file_name;
}

void report_about_file(Session& session, const char* csv_file_name, const std::string& message)
{
    write_message(shown_name(csv_file_name) + console_text(session, message));
}

bool read_csv_text(Session& session, const char* csv_file_name, std::string& text)
{
    SystemFailure failure;
    CsvFileRead read = read_csv_file(csv_file_name, text, failure);
    if (read == CsvFileRead::cannot_open && csv_file_name == nullptr)
        write_message(console_text(session, "roster: 无法读取标准输入：" + failure_cause(failure) + "\n"));
    else if (read == CsvFileRead::cannot_open)
        tell_file_failure(session, "无法读取CSV文件", csv_file_name, failure);
    else if (read == CsvFileRead::too_large)
        report_about_file(session, csv_file_name, ": 文件超过1 MiB，不是一个班的CSV表\n");
    return read == CsvFileRead::read;
}

}  // namespace

bool import_csv(Session& session, const char* csv_file_name, bool replace)
{
    if (!replace && data_file_exists(DEFAULT_DATA_FILE)) {
        write_message(console_text(session, "roster: Kavrel.dat已经存在，没有导入；要用CSV中的记录替换它，请加上--replace\n"));
        return false;
    }
    std::string text;
    if (!read_csv_text(session, csv_file_name, text))
        return false;
    std::vector<CsvProblem> problems;
    std::size_t field_count = read_csv_table(text, session.roster, problems);
    for (const CsvProblem& problem : problems)
        report_about_file(session, csv_file_name, format_text(":%d: %s\n", problem.line, reason(problem, field_count).c_str()));
    if (!problems.empty())
        return false;
    // Without --replace the file is created only where none is, in the same step as the move:
    // an import that another one beat to it replaces nothing.
    SaveReport saved =
        save_roster(session.roster, DEFAULT_DATA_FILE, replace ? SaveRule::replace : SaveRule::create_only);
    if (saved.outcome == SaveOutcome::exists_now) {
        write_message(console_text(session, "roster: Kavrel.dat刚由另一个程序创建，没有导入；要用CSV中的记录替换它，请加上--replace\n"));
        return false;
    }
    if (saved.outcome != SaveOutcome::saved) {
        tell_file_failure(session, "无法保存", DEFAULT_DATA_FILE, saved.failure);
        return false;
    }
    SystemFailure failure;
    if (!write_result(console_text(session, format_text("已把%d条记录写入Kavrel.dat\n", session.roster.count)), &failure)) {
        tell_output_failure(session, "导入的结果", failure);
        return false;
    }
    return true;
}
