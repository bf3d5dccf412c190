// The main loop: clear, draw the menu, read a choice, run the operation it names.
#include "app/main_menu.h"

#include <cstring>

#include "console/input_stream.h"
#include "console/listing.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "operations/operations.h"

// Draws the two menus and runs the loops behind them. Each turn clears the console, draws the
// menu, reads a number and hands the data file's name to the operation chosen. The operations
// answer with a Flow: go_on draws the menu again, anything else leaves the loop, and run_main_menu
// turns it into the exit status. The submenu's loop works the same way but passes its Flow up to
// the main loop.
void show_main_menu(Session& session)
{
    print_fixed_text(session, FIXED_TEXT(
        "*************************************\n"
        "*********Ostravelmindakor************\n"
        "* ================================= *\n"
        "*  1---添加学生的信息-------------- *\n"
        "*  2---浏览学生信息---------------- *\n"
        "*  3---保存录入的学生信息 --------- *\n"
        "*  4---按平均成绩排序 ------------- *\n"
        "*  5---信息统计查询----子菜单------ *\n"
        "*  6---按平均成绩选干部------------ *\n"
        "*  7---发挥------------------------ *\n"
        "*  0 --退出系统-------------------- *\n"
        "*================================== *\n"
        "*************************************\n"));
}

void show_maintenance_menu(Session& session)
{
    print_fixed_text(session, FIXED_TEXT(
        "*  1---学号修改该学生的信息-------- *\n"
        "*  2---删除学生信息---------------- *\n"
        "*  3---插入学生信息---------------- *\n"
        "*  0---返回------------------------ *\n"));
}

// menu_choice is the caller's own variable and is overwritten here. That is harmless to
// run_main_menu, which has finished its switch by then: a 0 picked here goes back to the main menu
// and does not end the program.
Flow run_maintenance_menu(Session& session, std::int32_t& menu_choice, const char* data_file_name)
{
    for (;;) {
        clear_console(session);
        show_maintenance_menu(session);
        Scan scan = read_number(session, menu_choice);
        if (scan == Scan::ended)
            return Flow::input_ended;
        if (scan != Scan::ok)
            continue;  // no number: the rest of the line is gone, the menu is drawn again
        // A number without an entry, such as 9, leaves this at go_on, so the menu is simply drawn
        // again.
        Flow flow = Flow::go_on;
        switch (menu_choice) {
        case 1: flow = modify_record(session, data_file_name); break;
        case 2: flow = delete_record(session, data_file_name); break;
        case 3: flow = insert_record(session, data_file_name); break;
        case 0: return Flow::go_on;
        default: break;
        }
        if (flow != Flow::go_on)
            return flow;
    }
}

namespace {

// Entry 4: the sort, and the listing unless the save the user chose failed.
Flow sort_and_list(Session& session, const char* data_file_name)
{
    // Starts true, so the listing is skipped only when the sort sets it to false. In that case
    // flow is still go_on and the main menu returns.
    bool saved = true;
    Flow flow = sort_by_average(session, data_file_name, saved);
    return flow == Flow::go_on && saved ? list_roster(session, data_file_name) : flow;
}

}  // namespace

int run_main_menu(Session& session)
{
    char data_file_name[FILE_NAME_SIZE] = {};
    // sizeof counts the terminating null, so the copy is a complete string.
    std::memcpy(data_file_name, DEFAULT_DATA_FILE, sizeof DEFAULT_DATA_FILE);
    std::int32_t menu_choice = 0;
    for (;;) {
        clear_console(session);
        show_main_menu(session);
        Scan scan = read_number(session, menu_choice);
        if (scan == Scan::ended)
            return exit_status(Flow::input_ended);
        // Going on to the switch would act on a number that this turn did not read.
        if (scan != Scan::ok)
            continue;
        Flow flow = Flow::go_on;
        switch (menu_choice) {
        case 1: flow = enter_records(session, data_file_name); break;
        case 2: flow = list_roster(session, data_file_name); break;
        case 3: save_held_roster(session, data_file_name); break;
        case 4: flow = sort_and_list(session, data_file_name); break;
        case 5: flow = query_roster(session, data_file_name); break;
        case 6: flow = elect_cadres(session, data_file_name); break;
        case 7: flow = run_maintenance_menu(session, menu_choice, data_file_name); break;
        case 0: return 0;
        default: break;
        }
        if (flow != Flow::go_on)
            return exit_status(flow);
    }
}
