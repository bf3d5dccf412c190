// The table of command-line arguments: which ones the program takes, the usage it shows,
// and the refusal of anything else.
#include "app/command_line.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/command_output.h"
#include "console/session.h"
#include "operations/operations.h"
#include "roster/roster_file.h"

namespace {

const char USAGE[] =
    "用法：roster                       进入菜单，管理当前文件夹中的Kavrel.dat\n"
    "  或：roster --export-csv [--bom] [文件]\n"
    "                                   把数据文件（默认Kavrel.dat）以CSV格式写到标准输出；\n"
    "                                   --bom：先写UTF-8的字节顺序标记\n"
    "  或：roster --import-csv [--replace] CSV文件\n"
    "                                   把CSV文件中的记录写入当前文件夹中的Kavrel.dat；\n"
    "                                   --replace：替换已有的Kavrel.dat\n"
    "  或：roster --help                显示本说明\n"
    "  或：roster --version             显示版本\n";

enum class Action { help, version, export_csv, import_csv };

struct Request {
    Action action = Action::help;
    bool with_byte_order_mark = false;
    bool replace = false;
    const char* file_name = nullptr;
};

bool is_option(std::string_view argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

bool refuse(Session& session, const char* before, std::string_view argument, const char* after)
{
    write_message(console_text(session, before) + std::string(argument) + console_text(session, after) + console_text(session, USAGE));
    return false;
}

bool read_action(Session& session, std::string_view argument, Action& action)
{
    if (argument == "--help")
        action = Action::help;
    else if (argument == "--version")
        action = Action::version;
    else if (argument == "--export-csv")
        action = Action::export_csv;
    else if (argument == "--import-csv")
        action = Action::import_csv;
    else if (is_option(argument))
        return refuse(session, "roster: 不认识的选项“", argument, "”\n");
    else
        return refuse(session, "roster: 多余的参数“", argument, "”\n");
    return true;
}

// One argument after the action: an option of that action or its one file name.
bool read_argument(Session& session, const std::string& text, Request& request)
{
    std::string_view argument = text;
    if (request.action == Action::export_csv && argument == "--bom")
        request.with_byte_order_mark = true;
    else if (request.action == Action::import_csv && argument == "--replace")
        request.replace = true;
    else if (is_option(argument))
        return refuse(session, "roster: 不认识的选项“", argument, "”\n");
    else if (request.file_name == nullptr && (request.action == Action::export_csv || request.action == Action::import_csv))
        request.file_name = text.c_str();
    else
        return refuse(session, "roster: 多余的参数“", argument, "”\n");
    return true;
}

bool read_request(Session& session, const std::vector<std::string>& arguments, Request& request)
{
    if (!read_action(session, arguments[1], request.action))
        return false;
    for (std::size_t i = 2; i < arguments.size(); ++i)
        if (!read_argument(session, arguments[i], request))
            return false;
    if (request.action == Action::import_csv && request.file_name == nullptr)
        return refuse(session, "roster: --import-csv后面要给出CSV文件名", "", "\n");
    return true;
}

int show(std::string_view bytes)
{
    return write_result(bytes) ? 0 : 1;
}

}  // namespace

int run_command_line(Session& session, const std::vector<std::string>& arguments)
{
    Request request;
    if (!read_request(session, arguments, request))
        return 2;
    switch (request.action) {
    case Action::help: return show(console_text(session, USAGE));
    case Action::version: return show("roster " ROSTER_VERSION "\n");
    case Action::export_csv:
        return export_csv(session, request.file_name ? request.file_name : DEFAULT_DATA_FILE, request.with_byte_order_mark) ? 0 : 1;
    case Action::import_csv: return import_csv(session, request.file_name, request.replace) ? 0 : 1;
    }
    return 2;
}
