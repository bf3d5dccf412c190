// Terminal control through termios and terminfo. This is the one place that changes terminal
// settings.
#include "platform/terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/console_output.h"
#include "platform/posix/editor_terminal.h"
#include "platform/posix/file_calls.h"

#include <term.h>  // last: it defines macros with common names

namespace {

// The state a signal handler must reach, so it stands at file level: the settings that
// restore_terminal puts back and the key mode's own, the flags the handlers set for the key
// wait, and the dispositions the key wait replaced while it lasts.
termios saved_settings;
termios key_settings;
volatile sig_atomic_t key_mode_active = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
struct sigaction stop_action_before;
struct sigaction resize_action_before;

// What the line editor has the terminal show when Ctrl-C ends the program in the middle of a
// line: two copies, the editor writing one while the other stands, so that the handler never
// sees one half written.
struct InterruptEcho {
    char bytes[64];
    volatile sig_atomic_t size;
};
InterruptEcho interrupt_echoes[2];
volatile sig_atomic_t interrupt_echo_shown = -1;  // the copy in force, or -1 for none

// Only restores and leaves: the signal's own default action then ends the process.
void leave_on_signal(int signal_number)
{
    int shown = interrupt_echo_shown;
    if (signal_number == SIGINT && shown >= 0) {
        ssize_t written = write(STDOUT_FILENO, interrupt_echoes[shown].bytes,
                                static_cast<std::size_t>(interrupt_echoes[shown].size));
        (void)written;  // the program ends either way
    }
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Ctrl-Z during the key wait: the terminal gets its settings back while the program is
// stopped, and the key mode again when it goes on.
void stop_with_terminal_given_back(int signal_number)
{
    int saved_errno = errno;
    bool was_in_key_mode = key_mode_active;
    restore_terminal();
    struct sigaction stop{};
    stop.sa_handler = SIG_DFL;
    struct sigaction handler{};
    sigaction(signal_number, &stop, &handler);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(signal_number);  // the default action stops the program here until it is continued
    sigaction(signal_number, &handler, nullptr);
    if (was_in_key_mode && tcsetattr(STDIN_FILENO, TCSANOW, &key_settings) == 0)
        key_mode_active = 1;
    continued = 1;
    errno = saved_errno;
}

void note_resize(int)
{
    resized = 1;
}

// Without SA_RESTART, so that the wait for a key returns and the line editor can draw its
// line again; the pause just goes on waiting.
void catch_during_key_wait(int signal_number, void (*handler)(int), struct sigaction* before)
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, before);
}

// A string capability of the terminal's description; null when it has none.
const char* string_capability(const char* capability)
{
    char* value = tigetstr(const_cast<char*>(capability));
    return value != reinterpret_cast<char*>(-1) ? value : nullptr;
}

bool has_string(const char* capability)
{
    return string_capability(capability) != nullptr;
}

// What the program asks of the terminal's description: its clear sequence, and whether it can
// move the cursor at all. terminfo is read once, when a screen is first cleared or the session
// asks whether lines can be edited.
void read_description(TerminalState& terminal)
{
    if (terminal.description_read)
        return;
    terminal.description_read = true;
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0)
        return;  // a terminal that terminfo does not know: ANSI
    terminal.moves_cursor = has_string("cup") || has_string("cuu1") || has_string("cuu");
    if (const char* clear = string_capability("clear"))
        terminal.clear_sequence = clear;
}

// tputs hands the sequence over one byte at a time, its padding worked out, to a function
// that takes no context: each byte goes straight to standard output.
int write_byte(int byte)
{
    char out = static_cast<char>(byte);
    write_standard_output(&out, 1);
    return byte;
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

bool error_is_terminal()
{
    return isatty(STDERR_FILENO);
}

bool terminal_moves_cursor(TerminalState& terminal)
{
    read_description(terminal);
    return terminal.moves_cursor;
}

void install_terminal_guards()
{
    // One disposition for all, as std::signal sets it (interrupted calls restarted, the signal
    // held while its handler runs, no other signal masked), set with one sigaction each.
    // SIGABRT: abort, and std::terminate, which an exception that nothing catches also ends in.
    struct sigaction leave{};
    leave.sa_handler = leave_on_signal;
    sigemptyset(&leave.sa_mask);
    leave.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT})
        sigaction(signal_number, &leave, nullptr);
    // A file-size limit then makes a write fail, which the save reports, instead of killing
    // the process in the middle of it.
    struct sigaction ignore = leave;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    std::atexit(restore_terminal);
}

void clear_terminal(TerminalState& terminal)
{
    read_description(terminal);
    if (!terminal.moves_cursor) {
        write_standard_output("\f", 1);  // a terminal such as dumb: as off a terminal
    } else if (terminal.clear_sequence.empty()) {
        constexpr char ANSI_CLEAR[] = "\x1b[H\x1b[2J";
        write_standard_output(ANSI_CLEAR, sizeof ANSI_CLEAR - 1);
    } else if (terminal.clear_sequence.find("$<") == std::string::npos) {
        // No padding to work out: tputs would hand the bytes on as they are, one write each.
        write_standard_output(terminal.clear_sequence.data(), terminal.clear_sequence.size());
    } else {
        tputs(terminal.clear_sequence.c_str(), 1, write_byte);
    }
}

// Non-canonical, no-echo mode, one byte at a time, so that a read takes no byte past the key.
bool begin_key_wait(TerminalState& terminal)
{
    if (tcgetattr(STDIN_FILENO, &saved_settings) != 0)
        return false;
    key_settings = saved_settings;
    key_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_settings.c_cc[VMIN] = 1;
    key_settings.c_cc[VTIME] = 0;
    continued = 0;
    resized = 0;
    catch_during_key_wait(SIGTSTP, stop_with_terminal_given_back, &stop_action_before);
    catch_during_key_wait(SIGWINCH, note_resize, &resize_action_before);
    key_mode_active = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &key_settings) == 0) {
        set_interrupt_echo({});  // the pause's: ^C after its prompt
        int waiting = 0;
        terminal.typed_ahead = ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 ? waiting : 0;
        return true;
    }
    end_key_wait(terminal);
    return false;
}

int next_key_byte(TerminalState& terminal, int timeout_ms)
{
    int byte;
    while ((byte = next_edit_byte(terminal, timeout_ms)) == KEYS_RESIZED) {
    }
    return byte;
}

void end_key_wait(TerminalState&)
{
    interrupt_echo_shown = -1;
    restore_terminal();
    sigaction(SIGTSTP, &stop_action_before, nullptr);
    sigaction(SIGWINCH, &resize_action_before, nullptr);
}

// The signals whose handlers set the key wait's flags, held back but inside the wait for a
// key, so that one coming just after the flags were looked at still ends the wait: otherwise a
// read would go on waiting with the flag set, and the line editor, holding its drawing back for
// a resize it has not heard of, would show nothing of the keys that follow.
class FlagSignalsHeld {
public:
    FlagSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGWINCH);
        sigaddset(&held, SIGTSTP);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~FlagSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    FlagSignalsHeld(const FlagSignalsHeld&) = delete;
    FlagSignalsHeld& operator=(const FlagSignalsHeld&) = delete;

    const sigset_t* let_in() const { return &before_; }

private:
    sigset_t before_;
};

constexpr int CTRL_D_BYTE = 0x04;  // the line editor's end of input on an empty line

// A Ctrl-D typed before the key wait began, while the terminal was in its line mode, is kept
// there as an end-of-file mark, which reads as a NUL once that mode is off: among the bytes
// typed ahead, a NUL is that Ctrl-D.
static int typed_byte(TerminalState& terminal, unsigned char byte)
{
    if (terminal.typed_ahead <= 0)
        return byte;
    --terminal.typed_ahead;
    return byte == 0 ? CTRL_D_BYTE : byte;
}

int next_edit_byte(TerminalState& terminal, int timeout_ms)
{
    FlagSignalsHeld held;
    for (;;) {
        if (continued) {
            continued = 0;
            return KEYS_CONTINUED;
        }
        if (resized) {
            resized = 0;
            return KEYS_RESIZED;
        }
        timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = file_calls::wait_key(&input, timeout_ms >= 0 ? &timeout : nullptr, held.let_in());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return KEYS_ENDED;
        unsigned char byte;
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1)
            return typed_byte(terminal, byte);
        if (n == 0 || errno != EINTR)
            return KEYS_ENDED;
    }
}

bool input_waiting()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0;
}

bool resize_waiting()
{
    return resized != 0;
}

EditingCharacters editing_characters()
{
    auto character = [](cc_t value) { return value == _POSIX_VDISABLE ? -1 : static_cast<int>(value); };
    return {character(saved_settings.c_cc[VERASE]), character(saved_settings.c_cc[VKILL]),
            character(saved_settings.c_cc[VWERASE])};
}

void set_interrupt_echo(std::string_view moves)
{
    // The moves, the terminal's echo of the interrupt character and a line end, laid out in
    // the spare copy as far as it has room.
    int spare = interrupt_echo_shown == 0 ? 1 : 0;
    InterruptEcho& copy = interrupt_echoes[spare];
    std::size_t size = std::min(moves.size(), sizeof copy.bytes);
    if (size > 0)
        std::memcpy(copy.bytes, moves.data(), size);
    auto put = [&copy, &size](char byte) {
        if (size < sizeof copy.bytes)
            copy.bytes[size++] = byte;
    };
    cc_t interrupt = saved_settings.c_cc[VINTR];
    if (interrupt != _POSIX_VDISABLE) {
        if (interrupt < 0x20 || interrupt == 0x7f) {
            put('^');
            put(static_cast<char>(interrupt ^ 0x40));
        } else {
            put(static_cast<char>(interrupt));
        }
    }
    put('\n');
    copy.size = static_cast<sig_atomic_t>(size);
    interrupt_echo_shown = spare;
}

int terminal_columns()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 2)
        return size.ws_col;
    return 80;
}

void restore_terminal()
{
    if (key_mode_active) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        key_mode_active = 0;
    }
}
