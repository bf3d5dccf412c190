// roster --export-csv: the data file as CSV on standard output, a header row and one row per
// record in roster order, the texts in UTF-8.
#include <string>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "operations/operations.h"
#include "roster/roster_csv.h"
#include "roster/roster_file.h"

namespace {

template <std::size_t N>
bool text_as_utf8(const char (&field)[N], std::string& utf8)
{
    return convert_gbk_to_utf8({field, field_length(field)}, utf8);
}

bool append_record_row(const StudentRecord& record, int position, const std::string& file_name, std::string& csv)
{
    std::string name, gender;
    if (!text_as_utf8(record.name, name) || !text_as_utf8(record.gender, gender)) {
        write_message(console_text(format_text("数据文件%s中第%d条记录的姓名或性别不是GBK文字，无法写成CSV\n",
                                               file_name.c_str(), position)));
        return false;
    }
    append_csv_row(record_csv_fields(record, name, gender), csv);
    return true;
}

}  // namespace

bool export_csv(const char* data_file_name, const char* output_file_name, bool with_byte_order_mark)
{
    std::string file_name = gbk_file_name(data_file_name);
    LoadReport report = load_roster(data_file_name);
    if (report.outcome == LoadOutcome::cannot_open) {
        tell_file_failure("无法读取数据文件", data_file_name, report.error);
        return false;
    }
    if (report.outcome == LoadOutcome::damaged) {
        write_message(console_text(describe_load_failure(file_name.c_str(), report)));
        return false;
    }
    std::string csv = with_byte_order_mark ? UTF8_BYTE_ORDER_MARK : "";
    append_csv_row({CSV_HEADER, CSV_HEADER + CSV_FIELD_COUNT}, csv);
    for (int i = 0; i < roster.count; ++i)
        if (!append_record_row(roster.records[i], i + 1, file_name, csv))
            return false;
    FileError error;
    if (output_file_name == nullptr && !write_result(csv, &error)) {
        tell_output_failure("CSV", error);
        return false;
    }
    if (output_file_name != nullptr && !write_csv_file(output_file_name, csv, error)) {
        tell_file_failure("无法写入", output_file_name, error);
        return false;
    }
    return true;
}
