// roster --report: the class report of the data file, as text on standard output or as an
// HTML page. Like the export it only reads the data file.
#include <string>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/session.h"
#include "operations/operations.h"
#include "operations/report_html.h"
#include "operations/report_text.h"
#include "operations/report_wording.h"
#include "platform/folder_name.h"
#include "platform/report_date.h"
#include "roster/class_report.h"
#include "roster/roster_file.h"

namespace {

// The report of the roster just loaded. Kept out of line: the benchmark counts what the report
// costs beyond the load as the instructions of this function (callgrind --toggle-collect).
[[gnu::noinline]] bool write_class_report(Session& session, const ReportHeading& heading, const char* data_file_name,
                                          const char* html_file_name)
{
    const Roster& roster = session.roster;
    ClassReport report = make_class_report(roster);
    if (html_file_name == nullptr) {
        std::string text = class_report_text(session, report, heading);
        std::string shown;
        shown.reserve(2 * text.size());  // GBK's two bytes a character become UTF-8's three
        append_for_console(session.console_set, text, shown);
        return write_output(session, "报告", shown, nullptr, data_file_name);
    }
    return write_output(session, "网页", class_report_html(roster, report, heading), html_file_name, data_file_name);
}

}  // namespace

bool report_class(Session& session, const char* data_file_name, const char* html_file_name, const char* title)
{
    ReportHeading heading;
    heading.data_file = gbk_file_name(session, data_file_name);
    if (!load_for_reading(session, data_file_name, heading.data_file))
        return false;
    // The title as typed, or the name of the folder that holds the class's data file.
    std::string typed = title != nullptr ? std::string(title) : folder_name(data_file_name);
    heading.title_gbk = gbk_file_name(session, typed.c_str());
    append_console_text_as_utf8(session.console_set, typed, heading.title_utf8);
    heading.date = report_date();
    return write_class_report(session, heading, data_file_name, html_file_name);
}
