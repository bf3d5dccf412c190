// The program's state, owned in one place: the roster, the console's character set and what
// the program learned of its standard streams, the output buffer, the line source, the input
// stream and what the platform keeps of the terminal. main makes one and passes it to the menus, and they to every operation;
// nothing reaches any of it otherwise.
#pragma once

#include "console/charset.h"
#include "console/input_stream.h"
#include "console/line_source.h"
#include "console/output.h"
#include "platform/terminal.h"
#include "roster/student_record.h"

struct Session {
    // Where the standard streams go does not change while the program runs: asked once.
    ConsoleSet console_set = ConsoleSet::utf8;  // the output's
    ConsoleSet input_set = ConsoleSet::utf8;    // what is typed: on Windows standard input's own
    bool input_is_terminal = false;
    bool output_is_terminal = false;
    bool error_is_terminal = false;  // where the command line's messages go
    Output output;
    LineSource lines;
    InputStream input;
    TerminalState terminal;
    Roster roster{};  // all zero at start-up

    // True when typed lines come from the line editor: both streams are a terminal, and one
    // that can move its cursor (a dumb terminal's lines are read in its own canonical mode).
    bool line_editor_in_use() const { return input_is_terminal && output_is_terminal && terminal.moves_cursor; }
};

// A session over the process's own standard streams, the console's set as the platform names it.
Session open_session();

// Where the program stops when standard output takes no more of the dialogue (status 1):
// thrown by the flush that met the failed write, wherever output is written, and caught only
// in main, where the program ends. (The end of input and a refused load are no exception:
// they come back as a Flow, console/flow.h.)
struct ProgramEnd {
    int status;
};
