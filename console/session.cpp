// The session over the process's own standard streams.
#include "console/session.h"

#include "platform/terminal.h"

Session open_session()
{
    Session session;
    platform_stream_sets(session.console_set, session.input_set);
    session.input_is_terminal = input_is_terminal();
    session.output_is_terminal = output_is_terminal();
    session.error_is_terminal = error_is_terminal();
    if (session.input_is_terminal && session.output_is_terminal)
        terminal_moves_cursor(session.terminal);  // read now, so that line_editor_in_use can ask
    return session;
}
