// The messages of loads and saves, and where the program stops or pauses because of them.
#include "console/roster_storage.h"

#include "console/charset.h"
#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "console/terminal.h"

std::string describe_load_failure(const Session& session, const char* file_name, const LoadReport& report)
{
    if (report.outcome != LoadOutcome::damaged)
        return "cannot open file\n";
    std::string name = shown_text(session, file_name);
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

std::string describe_save_failure(const Session& session, const char* file_name, SaveOutcome outcome)
{
    if (outcome == SaveOutcome::write_failed)
        return format_text("保存失败：文件%s未能写完，原有内容保持不变\n", shown_text(session, file_name).c_str());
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

bool save_roster_or_report(Session& session, const char* file_name)
{
    SaveOutcome outcome = save_roster(session.roster, native_file_name(session.console_set, file_name).c_str()).outcome;
    if (outcome == SaveOutcome::saved)
        return true;
    print_text(session, describe_save_failure(session, file_name, outcome));
    pause_console(session);
    return false;
}

void save_held_roster(Session& session, const char* file_name)
{
    if (!session.roster.in_use && data_file_exists(native_file_name(session.console_set, file_name).c_str()))
        return;
    save_roster_or_report(session, file_name);
}
