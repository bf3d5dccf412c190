// The main loop and the maintenance submenu.
#pragma once

#include <cstdint>

#include "console/flow.h"

struct Session;

// Runs the main menu until the user picks 0, the input ends or a load is refused; gives the
// exit status.
int run_main_menu(Session& session);

void show_main_menu(Session& session);
// Runs the maintenance submenu until the user picks 0 (go_on) or the dialogue stops.
Flow run_maintenance_menu(Session& session, std::int32_t& menu_choice, const char* data_file_name);
void show_maintenance_menu(Session& session);
