// Menu entry 2 (and the end of entry 4): the whole roster as the table, then the pause.
#include "console/listing.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "console/terminal.h"
#include "operations/operations.h"

Flow list_roster(Session& session, const char* data_file_name)
{
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    print_table_header(session);
    for (std::int32_t i = 0; i < session.roster.count; ++i)
        print_table_row(session, i + 1, session.roster.records[i]);
    pause_console(session);
    return Flow::go_on;
}
