// The main loop and the maintenance submenu.
#pragma once

#include <cstdint>

struct Session;

// Runs the main menu until the user picks 0; gives the exit status 0.
int run_main_menu(Session& session);

void show_main_menu(Session& session);
void run_maintenance_menu(Session& session, std::int32_t& menu_choice, const char* data_file_name);
void show_maintenance_menu(Session& session);
