// The Windows console behind the standard streams: whether there is one, clearing it through
// the console API, and the pause's key as one input event.
#include "platform/terminal.h"

#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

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

// The next key pressed: a key-down event that is not a modifier alone. The low half of a
// character beyond the first 65536 comes as an event of its own and belongs to the same key.
void read_one_key(HANDLE in)
{
    bool half_taken = false;
    for (;;) {
        INPUT_RECORD event;
        DWORD count = 0;
        if (!ReadConsoleInputW(in, &event, 1, &count))
            return;
        if (count == 0 || event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown)
            continue;
        const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
        if (is_modifier(key.wVirtualKeyCode))
            continue;
        wchar_t unit = key.uChar.UnicodeChar;
        if (half_taken || unit < 0xD800 || unit > 0xDBFF)
            return;
        half_taken = true;
    }
}

// Ctrl-C and Ctrl-Break end the program at once, with the status Windows gives a program
// that the console's own handler ends (Wine's own handler would end it with status 0).
BOOL WINAPI end_on_interrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

bool input_is_terminal()
{
    static const bool console = is_console(STD_INPUT_HANDLE);
    return console;
}

bool output_is_terminal()
{
    static const bool console = is_console(STD_OUTPUT_HANDLE);
    return console;
}

bool line_editor_in_use()
{
    return input_is_terminal() && output_is_terminal();
}

void install_terminal_guards()
{
    // The program reads and writes its standard streams with ReadFile and WriteFile; should
    // anything reach them through the C runtime, binary mode keeps "\n" one byte and Ctrl-Z a
    // byte like any other, as in every transcript on other systems.
    for (int stream : {0, 1, 2})
        _setmode(stream, _O_BINARY);
    // No settings to put back: the pause reads input events, which needs no other console
    // mode, so the console's settings are never changed.
    SetConsoleCtrlHandler(end_on_interrupt, TRUE);
}

void clear_terminal()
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

void wait_for_key()
{
    read_one_key(GetStdHandle(STD_INPUT_HANDLE));
}

void restore_terminal()
{
}
