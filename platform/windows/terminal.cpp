// The Windows console behind the standard streams: whether there is one, clearing it through
// the console API, and the pause's key from the console's input events.
#include "platform/terminal.h"

#include <algorithm>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <string>
#include <windows.h>

#include "platform/console_charset.h"
#include "platform/windows/wide_text.h"

namespace {

// A console answers GetConsoleMode; _isatty would also take the NUL device for one.
bool is_console(DWORD stream)
{
    DWORD mode = 0;
    HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool is_modifier(WORD virtual_key)
{
    switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

// Reads the next input event, waiting at most timeout_ms (for ever when negative); false when
// none came in that time or the console is gone.
bool read_event(HANDLE in, int timeout_ms, INPUT_RECORD& event)
{
    DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    DWORD count = 0;
    return WaitForSingleObject(in, wait) == WAIT_OBJECT_0 && ReadConsoleInputW(in, &event, 1, &count) && count == 1;
}

// The next key pressed, a key-down event that is not a modifier alone, as bytes: its character
// in the console's set, or one zero byte for a key without one (an arrow, F1). A character
// beyond the first 65536 comes as two events, one for each half.
bool read_key(int timeout_ms, std::string& bytes)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms < 0 ? 0 : timeout_ms);
    std::wstring character;
    for (;;) {
        ULONGLONG now = GetTickCount64();
        // What is left of the wait: at most timeout_ms, so it fits an int.
        int left = timeout_ms < 0 ? -1 : now >= deadline ? 0 : static_cast<int>(deadline - now);
        INPUT_RECORD event;
        if (!read_event(in, left, event))
            return false;
        const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
        if (event.EventType != KEY_EVENT || !key.bKeyDown || is_modifier(key.wVirtualKeyCode))
            continue;
        character.push_back(key.uChar.UnicodeChar);
        if (character.size() == 1 && character[0] >= 0xD800 && character[0] <= 0xDBFF)
            continue;
        if (character[0] == 0)
            bytes.push_back('\0');
        else
            append_narrowed(character, bytes, input_set_is_gbk(false));
        return true;
    }
}

// The console input's mode as the program found it, put back on every way out. At file level,
// as the POSIX twin's terminal settings are: the Ctrl-C handler, on a thread of its own, must
// reach it.
DWORD saved_input_mode = 0;
bool input_mode_changed = false;

// Ctrl-C and Ctrl-Break end the program at once, with the status Windows gives a program
// that the console's own handler ends (Wine's own handler would end it with status 0). The
// handler runs on a thread of its own while the main thread may hold a lock of the C runtime,
// so it puts the console back and ends the process without the runtime's shutdown.
BOOL WINAPI end_on_interrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    restore_terminal();
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

// Lines are typed with the console's own editing and echo, and Ctrl-C comes as a signal,
// whatever mode the program that started this one left the console in.
void set_line_input_mode()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (!input_is_terminal() || !GetConsoleMode(in, &saved_input_mode))
        return;
    DWORD kept = saved_input_mode & (ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS);
    DWORD line_mode = kept | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    input_mode_changed = line_mode != saved_input_mode && SetConsoleMode(in, line_mode);
}

}  // namespace

bool input_is_terminal()
{
    return is_console(STD_INPUT_HANDLE);
}

bool output_is_terminal()
{
    return is_console(STD_OUTPUT_HANDLE);
}

bool error_is_terminal()
{
    return is_console(STD_ERROR_HANDLE);
}

void install_terminal_guards()
{
    // The program reads and writes its standard streams with ReadFile and WriteFile; should
    // anything reach them through the C runtime, binary mode keeps "\n" one byte and Ctrl-Z a
    // byte like any other, as in every transcript on other systems.
    for (int stream : {0, 1, 2})
        _setmode(stream, _O_BINARY);
    // The pause reads input events, which needs no other mode than the line input's.
    set_line_input_mode();
    SetConsoleCtrlHandler(end_on_interrupt, TRUE);
}

// A console moves its cursor through its own calls.
bool terminal_moves_cursor(TerminalState&)
{
    return true;
}

void clear_terminal(TerminalState&)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(out, &screen))
        return;
    DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(out, L' ', cells, home, &done);
    FillConsoleOutputAttribute(out, screen.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(out, home);
}

bool begin_key_wait(TerminalState& terminal)
{
    // Input events come whatever the console's mode, so there is no mode to change.
    terminal.key_bytes.clear();
    return input_is_terminal();
}

int next_key_byte(TerminalState& terminal, int timeout_ms)
{
    std::string& key_bytes = terminal.key_bytes;  // the rest of the key read last, in the console's set
    if (key_bytes.empty() && !read_key(timeout_ms, key_bytes))
        return -1;
    auto first = static_cast<unsigned char>(key_bytes[0]);
    key_bytes.erase(0, 1);
    return first;
}

void end_key_wait(TerminalState& terminal)
{
    terminal.key_bytes.clear();
}

void restore_terminal()
{
    if (input_mode_changed)
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved_input_mode);
}
