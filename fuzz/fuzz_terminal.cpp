// The terminal as the program sees it off a terminal, except that the end of the program is
// thrown as ProgramEnded, so that the fuzzer's one process survives it.
#include "console/terminal.h"

#include "console/output.h"
#include "fuzz_support.h"

void init_terminal() {}

void clear_console()
{
    print_raw("\f");
    flush_output();
}

void pause_console()
{
    print_text("\xc7\xeb\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8. . .");  // the pause prompt, GBK
    flush_output();
    print_text("\n");
}

void end_program(int status)
{
    flush_output();
    throw ProgramEnded{status};
}
