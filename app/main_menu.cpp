// The main loop: clear, draw the menu, read a choice, run the operation it names.
#include "app/main_menu.h"

#include <cstring>

#include "console/input_stream.h"
#include "console/listing.h"
#include "console/output.h"
#include "console/roster_storage.h"
#include "console/terminal.h"
#include "operations/operations.h"

void show_main_menu()
{
    print_fixed_text("*************************************\n"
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

void show_maintenance_menu()
{
    print_fixed_text("*  1---学号修改该学生的信息-------- *\n"
               "*  2---删除学生信息---------------- *\n"
               "*  3---插入学生信息---------------- *\n"
               "*  0---返回------------------------ *\n");
}

void run_maintenance_menu(std::int32_t& menu_choice, const char* data_file_name)
{
    for (;;) {
        clear_console();
        show_maintenance_menu();
        if (!read_number(menu_choice))
            continue;  // no number: the rest of the line is gone, the menu is drawn again
        switch (menu_choice) {
        case 1: modify_record(data_file_name); break;
        case 2: delete_record(data_file_name); break;
        case 3: insert_record(data_file_name); break;
        case 0: return;
        default: break;
        }
    }
}

int run_main_menu()
{
    char data_file_name[FILE_NAME_SIZE] = {};
    std::memcpy(data_file_name, DEFAULT_DATA_FILE, sizeof DEFAULT_DATA_FILE);
    std::int32_t menu_choice = 0;
    for (;;) {
        clear_console();
        show_main_menu();
        if (!read_number(menu_choice))
            continue;
        switch (menu_choice) {
        case 1: enter_records(data_file_name); break;
        case 2: list_roster(data_file_name); break;
        case 3: save_held_roster(data_file_name); break;
        case 4:
            if (sort_by_average(data_file_name))
                list_roster(data_file_name);
            break;
        case 5: query_roster(data_file_name); break;
        case 6: elect_cadres(data_file_name); break;
        case 7: run_maintenance_menu(menu_choice, data_file_name); break;
        case 0: return 0;
        default: break;
        }
    }
}
