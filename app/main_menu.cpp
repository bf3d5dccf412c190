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

// Draws two numbered menus and turns the number typed into a call of the matching operation. The
// main loop owns the data file name and the last choice, and lends both to the maintenance loop,
// which overwrites the choice. Printing a menu neither clears the screen nor reads, so each loop
// clears first and reads after. Neither loop tests for end of input; main catches that as
// ProgramEnd.
void show_main_menu(Session& session)
{
    print_fixed_text(session, "*************************************\n"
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
               "*************************************\n");
}

void show_maintenance_menu(Session& session)
{
    print_fixed_text(session, "*  1---学号修改该学生的信息-------- *\n"
               "*  2---删除学生信息---------------- *\n"
               "*  3---插入学生信息---------------- *\n"
               "*  0---返回------------------------ *\n");
}

// Returns only on 0, and menu_choice is then 0 in the caller too.
void run_maintenance_menu(Session& session, std::int32_t& menu_choice, const char* data_file_name)
{
    for (;;) {
        clear_console(session);
        show_maintenance_menu(session);
        if (!read_number(session, menu_choice))
            continue;  // no number: the rest of the line is gone, the menu is drawn again
        switch (menu_choice) {
        case 1: modify_record(session, data_file_name); break;
        case 2: delete_record(session, data_file_name); break;
        case 3: insert_record(session, data_file_name); break;
        case 0: return;
        default: break;
        }
    }
}

int run_main_menu(Session& session)
{
    char data_file_name[FILE_NAME_SIZE] = {};
    // sizeof, unlike strlen, counts the terminating zero of an array, and FILE_NAME_SIZE must be
    // at least that large.
    std::memcpy(data_file_name, DEFAULT_DATA_FILE, sizeof DEFAULT_DATA_FILE);
    std::int32_t menu_choice = 0;
    for (;;) {
        clear_console(session);
        show_main_menu(session);
        // Skipping the switch keeps a failed read from running an operation on an earlier choice.
        if (!read_number(session, menu_choice))
            continue;
        switch (menu_choice) {
        case 1: enter_records(session, data_file_name); break;
        case 2: list_roster(session, data_file_name); break;
        case 3: save_held_roster(session, data_file_name); break;
        case 4:
            // The list follows only when the sort reports success.
            if (sort_by_average(session, data_file_name))
                list_roster(session, data_file_name);
            break;
        case 5: query_roster(session, data_file_name); break;
        case 6: elect_cadres(session, data_file_name); break;
        // The submenu leaves 0 in menu_choice, but this switch has already branched, so 7 then 0
        // redraws the main menu and a second 0 ends the program.
        case 7: run_maintenance_menu(session, menu_choice, data_file_name); break;
        case 0: return 0;
        default: break;
        }
    }
}
