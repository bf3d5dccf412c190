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
#include "platform/output_file.h"
#include "roster/roster_file.h"

// Builds console messages from two kinds of bytes. GBK literals go through console_text, while
// names as typed are already in the console's set and are joined on unconverted; on a UTF-8
// console, converting such a name again would garble it. write_output and load_for_reading tell
// the user of a failure before they return false, whereas write_result only hands back the cause
// and leaves the telling to its caller.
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
    // Standard error alone decides, because messages go there: redirecting standard output does
    // not switch the replacement off.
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
    // The GBK pieces around the name are converted separately, since the name must stay out of the
    // conversion.
    write_message(console_text(session, std::string("roster: ") + what) + shown_word(session, console_name) +
                  console_text(session, "：" + failure_cause(failure) + "\n"));
}

void tell_output_failure(const Session& session, const char* what, const SystemFailure& failure)
{
    // Everything here is GBK, what included, so the line is formatted first and converted once as
    // a whole.
    write_message(console_text(session, format_text("roster: %s未能写到标准输出：%s\n", what,
                                                    failure_cause(failure).c_str())));
}

bool output_reaches_terminal(const Session& session, const char* file)
{
    // Null is tested first because a string_view cannot be made from it. The condition must match
    // the one in write_output, or the answer would be about another destination.
    if (file == nullptr || std::string_view(file) == "-")
        return session.output_is_terminal;
    return names_a_terminal(file);
}

bool write_output(Session& session, const char* what, std::string_view bytes, const char* file,
                  const char* data_file)
{
    SystemFailure failure;
    if (file == nullptr || std::string_view(file) == "-") {
        if (write_result(bytes, &failure))
            return true;
        tell_output_failure(session, what, failure);
        return false;
    }
    // Asked before write_output_file, as a refusal must leave the file untouched.
    switch (output_refusal(file, data_file)) {
    case OutputRefusal::is_the_data_file:
        write_message(console_text(session, "roster: 没有写入") + file + console_text(session, "：它就是数据文件") +
                      data_file + console_text(session, "，写入会覆盖其中的记录\n"));
        return false;
    case OutputRefusal::holds_a_roster:
        write_message(console_text(session, "roster: 没有写入") + file +
                      console_text(session, "：这是一个存有记录的数据文件，写入会覆盖这些记录\n"));
        return false;
    case OutputRefusal::none: break;
    }
    SaveReport saved = write_output_file(file, bytes);
    if (saved.outcome == SaveOutcome::saved)
        return true;
    tell_file_failure(session, "无法写入", file, saved.failure);
    return false;
}

bool load_for_reading(Session& session, const char* data_file_name, const std::string& gbk_name)
{
    LoadReport report = load_roster(session.roster, data_file_name);
    if (report.outcome == LoadOutcome::cannot_open) {
        tell_file_failure(session, "无法读取数据文件", data_file_name, report.failure);
        return false;
    }
    if (report.outcome == LoadOutcome::damaged) {
        // describe_damage composes GBK, hence gbk_name here and the name as typed for
        // tell_file_failure above. Any outcome but these two counts as loaded.
        write_message(console_text(session, describe_damage(shown_in_message(session, gbk_name), report)));
        return false;
    }
    return true;
}
