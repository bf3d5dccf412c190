// Standard output and standard error for the command line: nothing else writes to them while
// a command-line operation runs.
#include "console/command_output.h"

#include "console/charset.h"
#include "console/output.h"
#include "platform/console_output.h"

std::string console_text(std::string_view gbk)
{
    std::string text;
    append_for_console(gbk, text);
    return text;
}

std::string gbk_file_name(const char* typed)
{
    std::string gbk;
    return append_typed_line(typed, gbk) ? gbk : typed;
}

bool write_result(std::string_view bytes, FileError* error)
{
    return write_standard_output(bytes.data(), bytes.size(), error);
}

void write_message(std::string_view console_bytes)
{
    write_standard_error(console_bytes.data(), console_bytes.size());
}

std::string describe_cause(const FileError& error)
{
    switch (error.cause) {
    case FileCause::not_found: return "没有这个文件或文件夹";
    case FileCause::permission: return "没有权限";
    case FileCause::is_directory: return "这是一个文件夹";
    case FileCause::not_regular: return "不是普通文件";
    case FileCause::no_space: return "磁盘已满";
    case FileCause::too_large: return "文件超过了允许的大小";
    case FileCause::read_only: return "文件系统是只读的";
    case FileCause::name_too_long: return "文件名太长";
    case FileCause::link_loop: return "符号链接太多层或成环";
    case FileCause::closed: return "没有打开";
    case FileCause::broken_pipe: return "管道的另一端已关闭";
    case FileCause::io: return "输入输出错误";
    case FileCause::other: break;
    }
    return format_text("系统错误（%s，错误号%d）", error.call, error.system_error);
}

void tell_file_failure(const char* what, const std::string& console_name, const FileError& error)
{
    write_message(console_text(std::string("roster: ") + what) + console_name +
                  console_text("：" + describe_cause(error) + "\n"));
}

void tell_output_failure(const char* what, const FileError& error)
{
    write_message(console_text(format_text("roster: %s未能写到标准输出：%s\n", what, describe_cause(error).c_str())));
}
