// roster --export-csv: the data file as CSV on standard output or in a file of its own, a
// header row and one row per record in roster order, the texts in UTF-8 with the text mark
// where a spreadsheet needs it.
#include <string>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "operations/csv_table.h"
#include "operations/operations.h"
#include "platform/data_file.h"
#include "roster/roster_file.h"

bool export_csv(Session& session, const char* data_file_name, const char* output_file_name, bool with_byte_order_mark)
{
    std::string file_name = gbk_file_name(session, data_file_name);
    if (!load_for_reading(session, data_file_name, file_name))
        return false;
    // On a terminal the texts' control bytes must not act on it; a file or a pipe gets them all.
    bool to_terminal = output_reaches_terminal(session, output_file_name);
    std::string csv;
    if (int position = write_csv_export(session.roster, with_byte_order_mark, to_terminal, csv)) {
        write_message(console_text(session, format_text("数据文件%s中第%d条记录的姓名或性别不是GBK文字，无法写成CSV\n",
                                                        shown_in_message(session, file_name).c_str(), position)));
        return false;
    }
    return write_output(session, "CSV", csv, output_file_name, data_file_name);
}
