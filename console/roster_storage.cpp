// The messages of loads and saves, and where the program stops or pauses because of them.
#include "console/roster_storage.h"

#include "console/charset.h"
#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "console/terminal.h"

std::string describe_damage(std::string_view shown_name, const LoadReport& report)
{
    std::string name(shown_name);
    switch (report.damage) {
    case Damage::too_short:
        return format_text("数据文件%s已损坏：只有%ld个字节，不足以存放记录数\n", name.c_str(), report.detail);
    case Damage::count_out_of_range:
        return format_text("数据文件%s已损坏：记录数%ld不在0到%d之间\n", name.c_str(), report.detail, ROSTER_CAPACITY);
    case Damage::records_incomplete:
        break;
    }
    return format_text("数据文件%s已损坏：记录数为%ld，记录却不完整\n", name.c_str(), report.detail);
}

std::string describe_load_failure(const Session& session, const char* file_name, const LoadReport& report)
{
    if (report.outcome != LoadOutcome::damaged)
        return "cannot open file\n";
    return describe_damage(shown_text(session, file_name), report);
}

std::string describe_save_failure(const Session& session, const char* file_name, SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::write_failed:
        return format_text("保存失败：文件%s未能写完，原有内容保持不变\n", shown_text(session, file_name).c_str());
    case SaveOutcome::changed_meanwhile:
        return format_text("保存失败：文件%s已被另一个程序修改，这次的修改没有保存\n", shown_text(session, file_name).c_str());
    case SaveOutcome::cannot_create:
    case SaveOutcome::exists_now:
    case SaveOutcome::saved:
        break;
    }
    return "cannot open file\n";
}

void load_roster_or_end(Session& session, const char* file_name)
{
    LoadReport report = load_roster(session.roster, native_file_name(session.console_set, file_name).c_str());
    if (report.outcome == LoadOutcome::loaded || report.outcome == LoadOutcome::empty)
        return;
    print_text(session, describe_load_failure(session, file_name, report));
    throw ProgramEnd{1};
}

namespace {

// Saves to the file at path, telling a failure under the name shown.
bool save_or_report(Session& session, const std::string& path, const char* shown_name, SaveRule rule)
{
    SaveOutcome outcome = save_roster(session.roster, path.c_str(), rule).outcome;
    if (outcome == SaveOutcome::saved)
        return true;
    print_text(session, describe_save_failure(session, shown_name, outcome));
    pause_console(session);
    return false;
}

}  // namespace

bool save_roster_or_report(Session& session, const char* file_name, SaveRule rule)
{
    return save_or_report(session, native_file_name(session.console_set, file_name), file_name, rule);
}

bool save_under_typed_name(Session& session, const char* typed_name, const char* data_file_name,
                           SaveRule data_file_rule)
{
    std::string path = native_file_name(session.console_set, typed_name);
    std::string data_file = native_file_name(session.console_set, data_file_name);
    // The save goes to the data file's own name: a rename over a hard link would leave the
    // data file as it was.
    if (is_same_file(path.c_str(), data_file.c_str()))
        return save_or_report(session, data_file, typed_name, data_file_rule);
    return save_or_report(session, path, typed_name, SaveRule::replace);
}

void save_held_roster(Session& session, const char* file_name)
{
    if (session.roster.in_use) {
        save_roster_or_report(session, file_name);
        return;
    }
    std::string path = native_file_name(session.console_set, file_name);
    if (data_file_exists(path.c_str()))
        return;
    SaveOutcome outcome = save_roster(session.roster, path.c_str(), SaveRule::create_only).outcome;
    if (outcome == SaveOutcome::saved || outcome == SaveOutcome::exists_now)
        return;  // a file that another run created meanwhile stays as it is, as any stored one does
    print_text(session, describe_save_failure(session, file_name, outcome));
    pause_console(session);
}
