// roster --import-csv: a CSV table of records, every row checked by the record form's rules,
// written as the data file through the atomic save. Any problem and nothing is written.
#include <algorithm>
#include <memory>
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
#include "operations/csv_table.h"
#include "operations/operations.h"
#include "platform/input_file.h"
#include "roster/roster_file.h"

namespace {

// The place in the list is the column number, so the order must follow the CSV columns. If
// CSV_FIRST_SCORE_COLUMN grew without a new name here, the last entry would be a null pointer.
const char* const FIELD_NAMES[CSV_FIRST_SCORE_COLUMN] = {"学号", "姓名", "性别", "出生年", "出生月"};

// The column must be 0 or more even for a problem that concerns a whole line, because reason()
// looks the name up before it knows the fault.
const char* column_name(int column)
{
    if (column < CSV_FIRST_SCORE_COLUMN)
        return FIELD_NAMES[column];
    return column < CSV_AVERAGE_COLUMN ? COURSE_NAMES[column - CSV_FIRST_SCORE_COLUMN] : "平均";
}

// A tab or a space between quotation marks could hardly be seen in a message, so these two are
// given as words; other separators are shown as they are.
std::string shown_separator(const std::string& separator)
{
    return separator == "\t" ? "制表符" : separator == " " ? "空格" : "“" + separator + "”";
}

// The columns named by one byte '0' + column each, joined with 、.
std::string joined_column_names(const std::string& columns)
{
    std::string names;
    for (char column : columns)
        names += (names.empty() ? "" : "、") + std::string(column_name(column - '0'));
    return names;
}

// A header name quoted in a message: control bytes shown as '?', and a long one cut short, so
// that a name cannot act on the terminal or fill the screen.
std::string shown_column_name(const CsvIgnoredColumn& column)
{
    constexpr std::size_t SHOWN_CHARACTERS = 20;
    if (column.name.empty())
        return format_text("第%lu列", static_cast<unsigned long>(column.position));
    std::string utf8;
    std::size_t characters = 0;
    for (char byte : column.name) {
        bool starts_character = (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
        if (starts_character && ++characters > SHOWN_CHARACTERS) {
            utf8 += "...";
            break;
        }
        utf8 += static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f ? '?' : byte;
    }
    return "“" + gbk_shown_of_utf8(utf8) + "”";
}

// The columns that are not read, as a message lists them: at most ten, then how many more.
std::string ignored_column_list(const std::vector<CsvIgnoredColumn>& columns)
{
    constexpr std::size_t LISTED = 10;
    std::string list;
    for (std::size_t i = 0; i < columns.size() && i < LISTED; ++i)
        list += (i == 0 ? "" : "、") + shown_column_name(columns[i]);
    if (columns.size() > LISTED)
        list += format_text("等%lu列", static_cast<unsigned long>(columns.size()));
    return list;
}

std::string reason(const CsvProblem& problem, const CsvImport& import)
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
        return format_text("前%d行中没有表头：表头一行写着各列的名字，学号,姓名,性别,出生年,出生月,%s,平均（顺序不限，平均一列可以没有）",
                           CSV_HEADER_SEARCH_LINES, joined_course_names(",").c_str());
    case CsvFault::name_twice: return format_text("表头中有两列都叫“%s”", field.c_str());
    case CsvFault::names_missing:
        return "表头中没有" + joined_column_names(problem.detail) + (problem.detail.size() > 1 ? "这些列" : "一列") +
               (import.ignored_columns.empty() ? "" : "；不认识的列：" + ignored_column_list(import.ignored_columns));
    case CsvFault::too_many_columns:
        return format_text("表头有%s列，最多只能有%lu列", detail, static_cast<unsigned long>(CSV_MAX_COLUMNS));
    case CsvFault::field_count:
        return format_text("这一行有%s个字段，应当有%d个", detail, static_cast<int>(import.field_count));
    case CsvFault::open_quote: return "引号没有闭合";
    case CsvFault::stray_quote: return "引号的位置不对：含有逗号、引号或换行的字段要整个括在引号里，其中的引号写成两个";
    case CsvFault::too_many_rows:
        return format_text("记录超过%d条，数据文件最多存放%d条", ROSTER_CAPACITY, ROSTER_CAPACITY);
    case CsvFault::not_integer: return field + INTEGER_LIMIT;
    case CsvFault::text_too_long: return field + (problem.column == CSV_NAME_COLUMN ? NAME_LIMIT : GENDER_LIMIT);
    case CsvFault::zero_byte: return field + "中不能有零字节";
    case CsvFault::not_in_gbk: return field + "中有GBK无法表示的字符";  // the character follows
    case CsvFault::not_number: return field + SCORE_NOT_A_NUMBER;
    case CsvFault::out_of_range: return field + SCORE_OUT_OF_RANGE;
    }
    return field;
}

void report_about_file(Session& session, const char* csv_file_name, const std::string& message)
{
    write_message(shown_word(session, csv_file_name) + console_text(session, message));
}

// The Unicode scalar value of one whole UTF-8 character.
char32_t scalar_of(std::string_view utf8)
{
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 2)
        return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    if (utf8.size() == 3)
        return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    if (utf8.size() == 4)
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
    return byte(0);
}

// A character GBK cannot hold, quoted for the console: itself where the console is UTF-8 and
// the character shows as one (not a control, a format or a joining character that would act
// on the text around it), and always its code point.
std::string shown_character(const Session& session, const std::string& utf8)
{
    char32_t scalar = scalar_of(utf8);
    bool shows = scalar >= 0xa0 && !(scalar >= 0x2000 && scalar <= 0x206f) && !(scalar >= 0xfe00 && scalar <= 0xfe0f) &&
                 !(scalar >= 0xfff0 && scalar <= 0xffff) && scalar < 0xe0000;
    std::string itself = session.console_set == ConsoleSet::utf8 && shows ? utf8 : console_text(session, "?");
    return console_text(session, "“") + itself +
           console_text(session, format_text("”（U+%04X）", static_cast<unsigned>(scalar)));
}

void report_problems(Session& session, const char* csv_file_name, const CsvImport& import)
{
    for (const CsvProblem& problem : import.problems.listed) {
        std::string line = shown_word(session, csv_file_name) +
                           console_text(session, format_text(":%d: %s", problem.line, reason(problem, import).c_str()));
        if (problem.fault == CsvFault::not_in_gbk)
            line += shown_character(session, problem.detail);
        write_message(line + "\n");
    }
    if (import.problems.unlisted > 0)
        report_about_file(session, csv_file_name,
                          format_text(": 另有%lu个问题没有列出\n", static_cast<unsigned long>(import.problems.unlisted)));
}

// The file's bytes, at most one more than the cap, counted as they come from the file or the
// pipe, before any conversion.
bool read_csv_bytes(Session& session, const char* csv_file_name, std::string& bytes)
{
    SystemFailure failure;
    // The one byte past the cap tells a full file from one that is too long: exactly
    // CSV_MAX_FILE_SIZE bytes pass, while anything longer arrives as CSV_MAX_FILE_SIZE + 1 and is
    // refused without reading the rest.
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

// The success line: how many records were written, and in brackets what the reading did
// besides taking the table as exported (another encoding, lines before the header, columns not
// read, averages computed anew); without any of these the brackets are left out.
std::string import_done_line(int count, const CsvImport& import)
{
    std::vector<std::string> notes;
    if (import.encoding != CsvEncoding::utf8)
        notes.push_back(format_text("CSV文件按%s编码读入", encoding_name(import.encoding)));
    if (import.skipped_lines > 0)
        notes.push_back(format_text("跳过了表头之前的%d行", import.skipped_lines));
    if (!import.ignored_columns.empty())
        notes.push_back("没有读入这些列：" + ignored_column_list(import.ignored_columns));
    if (import.averages_recomputed > 0)
        notes.push_back(format_text("%d条记录的平均与四门成绩不符，已按四门成绩重新算出", import.averages_recomputed));
    std::string line = format_text("已把%d条记录写入Kavrel.dat", count);
    for (std::size_t i = 0; i < notes.size(); ++i)
        line += (i == 0 ? "（" : "；") + notes[i];
    return line + (notes.empty() ? "\n" : "）\n");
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
    SystemFailure failure;
    if (!write_result(console_text(session, import_done_line(session.roster.count, *import)), &failure)) {
        tell_output_failure(session, "导入的结果", failure);
        return false;
    }
    write_message(console_text(session, describe_unconfirmed_save(session, DEFAULT_DATA_FILE, saved)));
    return true;
}
