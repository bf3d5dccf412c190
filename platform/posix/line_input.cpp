// Typed bytes through POSIX reads, and lines through GNU Readline, which lets the user edit
// the line and recall earlier ones.
#include "platform/line_input.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include "platform/console_charset.h"

namespace {

// The editor moves over characters as the C library's locale defines them. A console taken
// to be UTF-8 under a locale that is not (the C locale) gets UTF-8 character handling, so a
// Chinese character is one character of two columns there too. The editor takes its
// character handling from the locale variables at every read, so the locale goes there.
// False when no UTF-8 locale is installed.
bool match_editor_to_console()
{
    load_console_locale();
    if (console_set_is_gbk() || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        return false;
    setenv("LC_ALL", "C.UTF-8", 1);
    return true;
}

// Without a locale for the console's characters, bytes from 0x80 up still pass whole (one
// column each) instead of being taken for Meta keys.
void pass_bytes_through()
{
    rl_variable_bind("input-meta", "on");
    rl_variable_bind("output-meta", "on");
    rl_variable_bind("convert-meta", "off");
}

std::size_t line_limit = 0;
bool line_overflowed = false;

// Every key the editor reads comes through here. Once its line holds more than the limit,
// the keys are dropped up to Enter, which then ends the line, so the line stops growing
// however much is typed or pasted. The check falls between keys, never inside a character.
int bounded_key(FILE* stream)
{
    for (;;) {
        int key = rl_getc(stream);
        if (static_cast<std::size_t>(rl_end) > line_limit)
            line_overflowed = true;
        if (!line_overflowed || key == EOF || key == '\r' || key == '\n')
            return key;
    }
}

// The rest of a key sequence that begins ESC O (F1 to F4 send ESC O P to ESC O S), when the
// editor has no binding for it: it is dropped, not typed.
int skip_ss3_key(int, int)
{
    rl_read_key();
    return 0;
}

void start_editor()
{
    rl_readline_name = "roster";
    bool characters_known = match_editor_to_console();
    rl_initialize();
    if (!characters_known)
        pass_bytes_through();
    // A pasted script then arrives as typed lines, one at a time, just as it would without
    // the editor; and no paste mode is left switched on at the terminal.
    rl_variable_bind("enable-bracketed-paste", "off");
    // Tab is typed text here (white space between fields), not a request to complete.
    rl_bind_key('\t', rl_insert);
    // A key the editor has no binding for (F5 sends ESC [ 1 5 ~) is swallowed whole instead
    // of leaving the end of its sequence in the line.
    rl_bind_keyseq("\033[", rl_skip_csi_sequence);
    rl_bind_keyseq("\033O", skip_ss3_key);
    rl_getc_function = bounded_key;
    using_history();
}

// Non-empty lines join the history for Up and Down, a line the same as the one before
// only once.
void remember_line(const char* typed)
{
    if (typed[0] == '\0')
        return;
    HIST_ENTRY* last = history_get(history_base + history_length - 1);
    if (last == nullptr || std::strcmp(last->line, typed) != 0)
        add_history(typed);
}

}  // namespace

std::size_t read_input(char* buffer, std::size_t size)
{
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

void start_line_editor()
{
    static bool started = false;
    if (!started)
        start_editor();
    started = true;
}

EditedLine edit_line(const std::string& prompt, std::size_t max_bytes, std::string& line)
{
    start_line_editor();
    line_limit = max_bytes;
    line_overflowed = false;
    char* typed = readline(prompt.c_str());
    std::fflush(stdout);  // the editor writes through stdio; the program writes around it
    if (typed == nullptr)
        return EditedLine::ended;
    EditedLine outcome = line_overflowed ? EditedLine::too_long : EditedLine::typed;
    if (outcome == EditedLine::typed) {
        remember_line(typed);
        line = typed;
    }
    std::free(typed);
    return outcome;
}
