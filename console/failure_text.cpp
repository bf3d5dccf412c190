// The kinds of failure in the program's words.
#include "console/failure_text.h"

#include "console/output.h"

// Puts a SystemFailure into GBK words, by its kind in failure_cause and by its call and number in
// failure_origin. The results are not yet in the console's set: a caller converts them, as
// tell_file_failure does.
std::string failure_cause(const SystemFailure& failure)
{
    switch (failure.kind) {
    case FailureKind::none: return "";
    case FailureKind::not_found: return "没有这个文件或目录";
    case FailureKind::no_permission: return "权限不够";
    case FailureKind::is_folder: return "这是一个文件夹";
    case FailureKind::not_regular_file: return "不是普通文件";
    case FailureKind::name_too_long: return "文件名太长";
    case FailureKind::link_loop: return "符号链接层数太多";
    case FailureKind::read_only: return "文件或文件系统是只读的";
    case FailureKind::disk_full: return "磁盘空间不足";
    case FailureKind::in_use: return "文件正被其他程序使用";
    case FailureKind::not_open: return "没有打开";
    case FailureKind::io_error: return "磁盘读写出错";
    case FailureKind::stale: return "网络共享上的文件已失效";
    case FailureKind::no_locks: return "系统没有可用的锁";
    case FailureKind::reader_gone: return "读取它的程序已经关闭了管道";
    case FailureKind::name_not_allowed: return "Windows不允许这样的文件名";
    // Leaves the switch for the general text below, the one cause built from call and code: "open"
    // with 13 gives "open失败（错误码13）".
    case FailureKind::other: break;
    }
    return format_text("%s失败（错误码%d）", failure.call, failure.code);
}

std::string failure_origin(const SystemFailure& failure)
{
    // Zero means there is no error number to show, so the call stands alone.
    if (failure.code == 0)
        return failure.call;
    return format_text("%s，错误码%d", failure.call, failure.code);
}
