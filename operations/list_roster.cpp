// Menu entry 2 (and the end of entry 4): the whole roster as the table, then the pause.
#include "console/listing.h"
#include "console/roster_storage.h"
#include "console/terminal.h"
#include "operations/operations.h"

void list_roster(const char* data_file_name)
{
    load_roster_or_end(data_file_name);
    print_table_header();
    for (std::int32_t i = 0; i < roster.count; ++i)
        print_table_row(i + 1, roster.records[i]);
    pause_console();
}
