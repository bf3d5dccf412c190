// The messages of loads and saves, and where the program stops or pauses because of them.
#include "console/roster_storage.h"

#include "console/charset.h"
#include "console/failure_text.h"
#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "console/terminal.h"

// Turns the reports of roster loads and saves into messages and decides what follows them. A
// refused load is printed and handed back as a Flow for the caller to act on, while a failed save
// is printed and followed by a pause, with the roster still in memory. Paths reach the file
// functions through native_file_name, but messages carry the name in the form shown_text gives it.
// Saves that follow a caller's rule meet in one helper; saving a roster not yet in use goes its
// own way, because there an existing file is no failure.
std::string describe_damage(std::string_view shown_name, const LoadReport& report)
{
    // A string_view need not end in a zero byte, which the %s of the formats needs, so the name is
    // copied into a string first.
    std::string name(shown_name);
    // The meaning of report.detail depends on the damage: a byte count for too_short, the stored
    // record count for the other two. A detail of -1 under count_out_of_range is told as a count
    // of -1.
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
    // Any outcome but damaged gets the open message, loaded and empty too, so callers must sort
    // those out first, as load_roster_or_end does.
    if (report.outcome != LoadOutcome::damaged)
        return "cannot open file\n";
    return describe_damage(shown_text(session, file_name), report);
}

namespace {

// Which file the failure met and why, on a line of its own.
std::string describe_cause(const Session& session, const char* file_name, const SystemFailure& failure)
{
    // The empty text lets describe_save_failure append the result without a test of its own.
    if (failure.kind == FailureKind::none)
        return "";
    std::string name = shown_text(session, file_name);
    std::string where;
    // For an unknown file where stays empty, and the line goes straight from its heading to the
    // cause.
    switch (failure.file) {
    case FailedFile::data_file: where = "文件" + name + "："; break;
    case FailedFile::temporary: where = "文件" + name + "的临时文件："; break;
    case FailedFile::folder: where = "文件" + name + "所在的文件夹："; break;
    case FailedFile::unknown: break;
    }
    std::string cause = failure_cause(failure);
    if (failure.kind != FailureKind::other)
        cause += "（" + failure_origin(failure) + "）";
    return "原因：" + where + cause + "\n";
}

// Each text returned here serves as a format with exactly one %s, filled with the shown file name;
// a new text must keep to that.
const char* save_failure_message(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::write_failed: return "保存失败：文件%s未能写完，原有内容保持不变\n";
    case SaveOutcome::move_failed: return "保存失败：文件%s未能替换，原有内容保持不变\n";
    case SaveOutcome::lock_failed: return "保存失败：文件%s未能加锁，这次的修改没有保存\n";
    case SaveOutcome::busy: return "保存失败：文件%s正在被另一个程序保存，这次的修改没有保存\n";
    case SaveOutcome::read_locked: return "保存失败：文件%s被另一个程序加了读锁，这次的修改没有保存\n";
    case SaveOutcome::unread: return "保存失败：文件%s未能读出以作比较，这次的修改没有保存\n";
    case SaveOutcome::changed_meanwhile: return "保存失败：文件%s已被另一个程序修改，这次的修改没有保存\n";
    // These outcomes have no text of their own. The null they lead to becomes "cannot open file"
    // in describe_save_failure, so a saved report should not be passed there.
    case SaveOutcome::cannot_create:
    case SaveOutcome::exists_now:
    case SaveOutcome::saved: break;
    }
    return nullptr;
}

}  // namespace

std::string describe_save_failure(const Session& session, const char* file_name, const SaveReport& report)
{
    const char* message = save_failure_message(report.outcome);
    std::string first = message == nullptr ? "cannot open file\n"
                                           : format_text(message, shown_text(session, file_name).c_str());
    return first + describe_cause(session, file_name, report.failure);
}

std::string describe_unconfirmed_save(const Session& session, const char* file_name, const SaveReport& report)
{
    // A report can be saved and still carry a failure: the file has its new content, but a later
    // step went wrong. Only that pair yields the notice.
    if (report.outcome != SaveOutcome::saved || report.failure.kind == FailureKind::none)
        return "";
    return format_text("注意：文件%s已保存，但系统未能确认它已写到磁盘上：%s\n", shown_text(session, file_name).c_str(),
                       failure_cause(report.failure).c_str());
}

Flow load_roster_or_end(Session& session, const char* file_name)
{
    LoadReport report = load_roster(session.roster, native_file_name(session.console_set, file_name).c_str());
    // An empty load counts as success, so the program goes on with it just as with a loaded
    // roster.
    if (report.outcome == LoadOutcome::loaded || report.outcome == LoadOutcome::empty)
        return Flow::go_on;
    print_text(session, describe_load_failure(session, file_name, report));
    return Flow::load_refused;
}

namespace {

// Saves to the file at path, telling a failure under the name shown; on success shows the
// success message, if any, and then that the save is unconfirmed, if it is.
bool save_or_report(Session& session, const std::string& path, const char* shown_name, SaveRule rule,
                    const char* success_message = nullptr)
{
    SaveReport report = save_roster(session.roster, path.c_str(), rule);
    if (report.outcome == SaveOutcome::saved) {
        if (success_message != nullptr)
            print_text(session, success_message);
        // An unconfirmed save still returns true; the notice is extra, and its text is empty when
        // there is nothing to tell.
        print_text(session, describe_unconfirmed_save(session, shown_name, report));
        return true;
    }
    print_text(session, describe_save_failure(session, shown_name, report));
    pause_console(session);
    return false;
}

}  // namespace

bool save_roster_or_report(Session& session, const char* file_name, SaveRule rule, const char* success_message)
{
    return save_or_report(session, native_file_name(session.console_set, file_name), file_name, rule, success_message);
}

bool save_under_typed_name(Session& session, const char* typed_name, const char* data_file_name,
                           SaveRule data_file_rule)
{
    // Both names are made native before they are compared. If b.dat is typed and is a link to the
    // data file a.dat, the save goes to a.dat under data_file_rule, while the messages speak of
    // b.dat.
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
    // A roster in use is saved under the default rule, replace. The result can be dropped because
    // a failure has already been shown.
    if (session.roster.in_use) {
        save_roster_or_report(session, file_name);
        return;
    }
    std::string path = native_file_name(session.console_set, file_name);
    if (data_file_exists(path.c_str()))
        return;
    // A file may appear between the check above and this save. With create_only the save itself
    // refuses to overwrite it and reports exists_now.
    SaveReport report = save_roster(session.roster, path.c_str(), SaveRule::create_only);
    if (report.outcome == SaveOutcome::exists_now)
        return;  // a file that another run created meanwhile stays as it is, as any stored one does
    if (report.outcome == SaveOutcome::saved) {
        print_text(session, describe_unconfirmed_save(session, file_name, report));
        return;
    }
    print_text(session, describe_save_failure(session, file_name, report));
    pause_console(session);
}
