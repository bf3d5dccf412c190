// The command line as GNU tools read it: the table of options, the request they make, the
// usage, and the refusal of anything else. getopt_long (platform/command_options) reads the
// words; this file decides what they ask for.
#include "app/command_line.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_menu.h"
#include "console/command_output.h"
#include "console/session.h"
#include "operations/operations.h"
#include "platform/command_options.h"
#include "roster/roster_file.h"

namespace {

const char USAGE[] =
    "用法：roster                       进入菜单，管理当前文件夹中的Kavrel.dat\n"
    "  或：roster --export-csv [--bom] [--output 文件] [数据文件]\n"
    "                                   把数据文件（默认Kavrel.dat）以CSV格式写到标准输出；\n"
    "                                   --bom：先写UTF-8的字节顺序标记；\n"
    "                                   --output：写到这个文件（写完才替换它，“-”为标准输出）\n"
    "  或：roster --import-csv [--replace] CSV文件\n"
    "                                   把CSV文件（“-”为标准输入）中的记录写入当前文件夹中的\n"
    "                                   Kavrel.dat；--replace：替换已有的Kavrel.dat\n"
    "  或：roster --report [--html 网页文件] [--title 标题] [数据文件]\n"
    "                                   把数据文件（默认Kavrel.dat）的成绩分析报告写到标准输出；\n"
    "                                   --html：写成一个可以打印的网页（写完才替换它，“-”为标准输出）；\n"
    "                                   --title：报告的标题（默认为数据文件所在文件夹的名字）\n"
    "  或：roster --help                显示本说明\n"
    "  或：roster --version             显示版本\n"
    "选项可以缩写（如--vers），位置不限；文件可以写在选项后面，也可以用“=”连上\n"
    "（--export-csv=数据文件）；“--”之后的都是文件名。\n";

// What follows a usage error, which tells in one line what was wrong.
const char HELP_HINT[] = "请用'roster --help'查看用法\n";

// What the command line asks for. help and version win wherever they stand; the menus are
// what a command line without options or operands asks for ("roster --").
enum class Action { menus, help, version, export_csv, import_csv, report };

// The options. Each either chooses an action (its value, if any, is the action's file) or
// belongs to one. A new action is a row that chooses it and a case in run_command_line; a new
// option of an action is a row that belongs to it and a case in take_option. An option that
// names a file to write hands it to write_output (console/command_output.h), the one way to
// an output file, which never replaces a data file.
enum class OptionId { help, version, export_csv, import_csv, report, bom, replace, output, html, title };

struct OptionRow {
    LongOption option;
    Action chooses;     // menus: none
    Action belongs_to;  // menus: none
};

constexpr int id(OptionId option) { return static_cast<int>(option); }

const OptionRow OPTION_TABLE[] = {
    {{"help", OptionValue::none, id(OptionId::help)}, Action::help, Action::menus},
    {{"version", OptionValue::none, id(OptionId::version)}, Action::version, Action::menus},
    {{"export-csv", OptionValue::optional, id(OptionId::export_csv)}, Action::export_csv, Action::menus},
    {{"import-csv", OptionValue::optional, id(OptionId::import_csv)}, Action::import_csv, Action::menus},
    {{"report", OptionValue::optional, id(OptionId::report)}, Action::report, Action::menus},
    {{"bom", OptionValue::none, id(OptionId::bom)}, Action::menus, Action::export_csv},
    {{"output", OptionValue::required, id(OptionId::output)}, Action::menus, Action::export_csv},
    {{"replace", OptionValue::none, id(OptionId::replace)}, Action::menus, Action::import_csv},
    {{"html", OptionValue::required, id(OptionId::html)}, Action::menus, Action::report},
    {{"title", OptionValue::required, id(OptionId::title)}, Action::menus, Action::report},
};

constexpr std::size_t OPTION_COUNT = std::size(OPTION_TABLE);

std::size_t row_index(int option_id)
{
    for (std::size_t i = 0; i < OPTION_COUNT; ++i)
        if (OPTION_TABLE[i].option.id == option_id)
            return i;
    return 0;
}

const OptionRow& row_of(int option_id)
{
    return OPTION_TABLE[row_index(option_id)];
}

// The option that chooses the action, as messages name it.
std::string action_option(Action action)
{
    for (const OptionRow& row : OPTION_TABLE)
        if (row.chooses == action)
            return std::string("--") + row.option.name;
    return "";
}

struct Request {
    Action action = Action::menus;
    bool value_given[OPTION_COUNT] = {};  // by row: the option came with a value
    Action shown = Action::menus;  // help or version, the first of them given
    bool with_byte_order_mark = false;
    bool replace = false;
    const char* file = nullptr;    // the export's and the report's data file, the import's CSV
    const char* output = nullptr;  // the export's --output
    const char* html = nullptr;    // the report's --html
    const char* title = nullptr;   // the report's --title
    std::string refusal;           // the first usage error, in the console's set
};

// Keeps the first usage error: before and after are GBK, the word is as typed (and shown so
// that it cannot act on a terminal).
void refuse(const Session& session, Request& request, const char* before, const std::string& word,
            const std::string& after)
{
    if (request.refusal.empty())
        request.refusal = console_text(session, before) + shown_word(session, word) + console_text(session, after);
}

// "roster: 选项“word”" and what is wrong with it.
void refuse_option(const Session& session, Request& request, const std::string& word, const std::string& what)
{
    refuse(session, request, "roster: 选项“", word, "”" + what + "\n");
}

void take_file(const Session& session, Request& request, const char* file, const std::string& word)
{
    if (request.file == nullptr)
        request.file = file;
    else
        refuse(session, request, "roster: 多余的参数“", word, "”\n");
}

// "“--report”“--replace”": the options an ambiguous word could be.
std::string candidate_list(const std::vector<int>& candidates)
{
    std::string list;
    for (int candidate : candidates)
        list += std::string("“--") + row_of(candidate).option.name + "”";
    return list;
}

void take_option(const Session& session, Request& request, const OptionRead& read)
{
    const OptionRow& row = row_of(read.id);
    // A value is given once: a second one would silently win over the first.
    if (read.value != nullptr) {
        bool& given = request.value_given[row_index(read.id)];
        if (given) {
            refuse_option(session, request, read.word, std::string("重复了：--") + row.option.name + "只能给一次");
            return;
        }
        given = true;
    }
    if (row.chooses == Action::help || row.chooses == Action::version) {
        if (request.shown == Action::menus)
            request.shown = row.chooses;
        return;
    }
    if (row.chooses != Action::menus) {
        if (request.action != Action::menus && request.action != row.chooses) {
            refuse_option(session, request, read.word, "不能与" + action_option(request.action) + "同用");
            return;
        }
        request.action = row.chooses;
        if (read.value != nullptr)
            take_file(session, request, read.value, read.word);
        return;
    }
    switch (static_cast<OptionId>(read.id)) {
    case OptionId::bom: request.with_byte_order_mark = true; return;
    case OptionId::replace: request.replace = true; return;
    case OptionId::output: request.output = read.value; return;
    case OptionId::html: request.html = read.value; return;
    case OptionId::title: request.title = read.value; return;
    default: return;
    }
}

Request read_request(const Session& session, std::vector<std::string>& words)
{
    std::vector<LongOption> options;
    for (const OptionRow& row : OPTION_TABLE)
        options.push_back(row.option);
    Request request;
    std::vector<OptionRead> reads = read_options(words, options);
    for (const OptionRead& read : reads) {
        switch (read.event) {
        case OptionEvent::option: take_option(session, request, read); break;
        case OptionEvent::operand:
            if (request.action == Action::menus)
                refuse(session, request, "roster: 多余的参数“", read.word, "”\n");
            else
                take_file(session, request, read.value, read.word);
            break;
        case OptionEvent::unknown: refuse(session, request, "roster: 不认识的选项“", read.word, "”\n"); break;
        case OptionEvent::ambiguous:
            refuse_option(session, request, read.word, "有歧义，可以是" + candidate_list(read.candidates));
            break;
        case OptionEvent::takes_no_value: refuse_option(session, request, read.word, "不带参数"); break;
        case OptionEvent::needs_value:
            refuse_option(session, request, read.word,
                          read.id == id(OptionId::title) ? "后面要给出标题" : "后面要给出文件名");
            break;
        }
    }
    // An option of an action belongs with that action, wherever it stands.
    for (const OptionRead& read : reads) {
        Action belongs_to = read.event == OptionEvent::option ? row_of(read.id).belongs_to : Action::menus;
        if (belongs_to != Action::menus && belongs_to != request.action)
            refuse_option(session, request, read.word, "只用于" + action_option(belongs_to));
    }
    if (request.action == Action::import_csv && request.file == nullptr)
        refuse(session, request, "roster: --import-csv后面要给出CSV文件名", "", "\n");
    return request;
}

int show(const Session& session, const char* what, std::string_view bytes)
{
    SystemFailure failure;
    if (write_result(bytes, &failure))
        return 0;
    tell_output_failure(session, what, failure);
    return 1;
}

}  // namespace

int run_command_line(Session& session, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = arguments;
    Request request = read_request(session, words);
    if (request.shown == Action::help)
        return show(session, "说明", console_text(session, USAGE));
    if (request.shown == Action::version)
        return show(session, "版本", "roster " ROSTER_VERSION "\n");
    if (!request.refusal.empty()) {
        write_message(request.refusal + console_text(session, HELP_HINT));
        return 2;
    }
    switch (request.action) {
    case Action::menus: return run_main_menu(session);
    // The words are the platform's file names as they are; "-" stands for a standard stream.
    case Action::export_csv: {
        bool to_standard_output = request.output == nullptr || std::string_view(request.output) == "-";
        bool done = export_csv(session, request.file ? request.file : DEFAULT_DATA_FILE,
                               to_standard_output ? nullptr : request.output, request.with_byte_order_mark);
        return done ? 0 : 1;
    }
    case Action::import_csv: return import_csv(session, request.file, request.replace) ? 0 : 1;
    case Action::report:  // --html - is standard output
        return report_class(session, request.file ? request.file : DEFAULT_DATA_FILE, request.html, request.title) ? 0
                                                                                                                    : 1;
    case Action::help:
    case Action::version: break;
    }
    return 2;
}
