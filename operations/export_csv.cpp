// roster --export-csv: the data file as CSV on standard output, a header row and one row per
// record in roster order, the texts in UTF-8.
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "operations/operations.h"
#include "roster/roster_csv.h"
#include "roster/roster_file.h"

namespace {

template <std::size_t N>
bool text_as_utf8(const char (&field)[N], std::string& utf8)
{
    return convert_gbk_to_utf8({field, field_length(field)}, utf8);
}

bool append_record_row(Session& session, const StudentRecord& record, int position, const std::string& file_name, std::string& csv)
{
    std::string name, gender;
    if (!text_as_utf8(record.name, name) || !text_as_utf8(record.gender, gender)) {
        write_message(console_text(session, format_text("数据文件%s中第%d条记录的姓名或性别不是GBK文字，无法写成CSV\n",
                                               file_name.c_str(), position)));
        return false;
    }
    append_csv_row(record_csv_fields(record, name, gender), csv);
    return true;
}

}  // namespace

bool export_csv(Session& session, const char* data_file_name, const char* output_file_name, bool with_byte_order_mark)
{
    std::string file_name = gbk_file_name(session, data_file_name);
    LoadReport report = load_roster(session.roster, data_file_name);
    if (report.outcome == LoadOutcome::cannot_open) {
        tell_file_failure(session, "无法读取数据文件", data_file_name, report.failure);
        return false;
    }
    if (report.outcome == LoadOutcome::damaged) {
        write_message(console_text(session, describe_load_failure(session, file_name.c_str(), report)));
        return false;
    }
    std::string csv = with_byte_order_mark ? UTF8_BYTE_ORDER_MARK : "";
    std::vector<std::string> header;
    for (int column = 0; column < CSV_FIELD_COUNT; ++column)
        header.emplace_back(csv_header_name(column));
    append_csv_row(header, csv);
    for (int i = 0; i < session.roster.count; ++i)
        if (!append_record_row(session, session.roster.records[i], i + 1, file_name, csv))
            return false;
    SystemFailure failure;
    if (output_file_name == nullptr && !write_result(csv, &failure)) {
        tell_output_failure(session, "CSV", failure);
        return false;
    }
    if (output_file_name != nullptr && !write_csv_file(output_file_name, csv, failure)) {
        tell_file_failure(session, "无法写入", output_file_name, failure);
        return false;
    }
    return true;
}
