// roster --export-csv: the data file as CSV on standard output, a header row and one row per
// record in roster order, the texts in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "console/command_output.h"
#include "console/output.h"
#include "console/strict_charset.h"
#include "operations/operations.h"
#include "roster/roster_csv.h"
#include "roster/roster_file.h"

namespace {

// Loads the data file as the menus do, but tells a refusal on standard error.
bool load_for_export(const char* data_file_name)
{
    std::FILE* file = std::fopen(data_file_name, "rb");
    if (file == nullptr) {
        write_message(console_text("cannot open file\n"));
        return false;
    }
    unsigned char content[MAX_ROSTER_FILE_SIZE];
    std::size_t size = std::fread(content, 1, sizeof content, file);
    bool read = !std::ferror(file);
    std::fclose(file);
    std::string refusal;
    if (!read) {
        write_message(console_text("cannot open file\n"));
        return false;
    }
    if (decode_roster(content, size, data_file_name, roster, refusal) == RosterCheck::damaged) {
        write_message(console_text(refusal));
        return false;
    }
    return true;
}

template <std::size_t N>
bool text_as_utf8(const char (&field)[N], std::string& utf8)
{
    return gbk_to_utf8({field, field_length(field)}, utf8);
}

bool append_record_row(const StudentRecord& record, int position, const char* data_file_name, std::string& csv)
{
    std::string name, gender;
    if (!text_as_utf8(record.name, name) || !text_as_utf8(record.gender, gender)) {
        write_message(console_text(format_text("数据文件%s中第%d条记录的姓名或性别不是GBK文字，无法写成CSV\n",
                                               data_file_name, position)));
        return false;
    }
    append_csv_row(record_csv_fields(record, name, gender), csv);
    return true;
}

}  // namespace

bool export_csv(const char* data_file_name, bool with_byte_order_mark)
{
    if (!load_for_export(data_file_name))
        return false;
    std::string csv = with_byte_order_mark ? UTF8_BYTE_ORDER_MARK : "";
    append_csv_row({CSV_HEADER, CSV_HEADER + CSV_FIELD_COUNT}, csv);
    for (int i = 0; i < roster.count; ++i)
        if (!append_record_row(roster.records[i], i + 1, data_file_name, csv))
            return false;
    if (!write_result(csv)) {
        write_message(console_text("roster: CSV未能全部写到标准输出\n"));
        return false;
    }
    return true;
}
