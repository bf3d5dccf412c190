// Terminal control through termios and terminfo. This is the one place that changes terminal
// settings.
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/console_output.h"
#include "platform/line_input.h"

#include <term.h>  // last: it defines macros with common names

namespace {

termios saved_settings;
volatile sig_atomic_t key_mode_active = 0;

// Only restores and leaves: the signal's own default action then ends the process.
void leave_on_signal(int signal_number)
{
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The terminal's clear sequence from its description. The line editor, when it is in use,
// reads the description as it starts and looks its capabilities up by their termcap names;
// asking it the same way serves the sequence without a second reading or a second table.
const char* described_clear_sequence()
{
    char* sequence = nullptr;
    if (line_editor_in_use()) {
        start_line_editor();
        if (cur_term != nullptr)
            sequence = tgetstr(const_cast<char*>("cl"), nullptr);
    } else {
        int error = 0;
        if (setupterm(nullptr, STDOUT_FILENO, &error) == 0)
            sequence = tigetstr(const_cast<char*>("clear"));
    }
    return sequence != reinterpret_cast<char*>(-1) ? sequence : nullptr;
}

std::string clear_sequence()
{
    if (const char* sequence = described_clear_sequence()) {
        static std::string padded;
        padded.clear();
        tputs(sequence, 1, [](int byte) { padded.push_back(static_cast<char>(byte)); return byte; });
        return padded;
    }
    return "\x1b[H\x1b[2J";
}

}  // namespace

bool input_is_terminal()
{
    return isatty(STDIN_FILENO);
}

bool output_is_terminal()
{
    return isatty(STDOUT_FILENO);
}

bool line_editor_in_use()
{
    static const bool on_terminal = input_is_terminal() && output_is_terminal();
    return on_terminal;
}

void install_terminal_guards()
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal_number, leave_on_signal);
    // A file-size limit then makes a write fail, which the save reports, instead of killing
    // the process in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    std::atexit(restore_terminal);
}

void clear_terminal()
{
    static const std::string sequence = clear_sequence();
    write_console(sequence.data(), sequence.size());
}

// Non-canonical, no-echo mode. The bytes of one key (an arrow key sends several) arrive
// together and are taken by the one read.
void wait_for_key()
{
    if (tcgetattr(STDIN_FILENO, &saved_settings) != 0)
        return;
    termios key_settings = saved_settings;
    key_settings.c_lflag &= ~(ICANON | ECHO);
    key_settings.c_cc[VMIN] = 1;
    key_settings.c_cc[VTIME] = 0;
    key_mode_active = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &key_settings) == 0) {
        char key[64];
        while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
        }
    }
    restore_terminal();
}

void restore_terminal()
{
    if (key_mode_active) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        key_mode_active = 0;
    }
}
