// Standard output and standard error for the command line: nothing else writes to them while
// a command-line operation runs.
#include "console/command_output.h"

#include "console/charset.h"
#include "console/failure_text.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "platform/console_output.h"
#include "roster/roster_file.h"

std::string console_text(const Session& session, std::string_view gbk)
{
    std::string text;
    append_for_console(session.console_set, gbk, text);
    return text;
}

std::string gbk_file_name(const Session& session, const char* typed)
{
    return gbk_of_file_name(session.console_set, typed);
}

std::string shown_word(const Session& session, std::string_view typed)
{
    return session.error_is_terminal ? terminal_safe_text(session.console_set, typed) : std::string(typed);
}

bool write_result(std::string_view bytes, SystemFailure* failure)
{
    return write_standard_output(bytes.data(), bytes.size(), failure);
}

void write_message(std::string_view console_bytes)
{
    write_standard_error(console_bytes.data(), console_bytes.size());
}

void tell_file_failure(const Session& session, const char* what, const std::string& console_name,
                       const SystemFailure& failure)
{
    write_message(console_text(session, std::string("roster: ") + what) + shown_word(session, console_name) +
                  console_text(session, "：" + failure_cause(failure) + "\n"));
}

void tell_output_failure(const Session& session, const char* what, const SystemFailure& failure)
{
    write_message(console_text(session, format_text("roster: %s未能写到标准输出：%s\n", what,
                                                    failure_cause(failure).c_str())));
}

bool load_for_reading(Session& session, const char* data_file_name, const std::string& gbk_name)
{
    LoadReport report = load_roster(session.roster, data_file_name);
    if (report.outcome == LoadOutcome::cannot_open) {
        tell_file_failure(session, "无法读取数据文件", data_file_name, report.failure);
        return false;
    }
    if (report.outcome == LoadOutcome::damaged) {
        write_message(console_text(session, describe_damage(shown_in_message(session, gbk_name), report)));
        return false;
    }
    return true;
}
