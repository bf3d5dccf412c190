// Standard handles that the program was started without given the NUL device.
#include "platform/standard_streams.h"

#include <initializer_list>
#include <windows.h>

// Checks input, output and error in turn and puts a NUL handle behind each that is missing; a
// stream that already has a handle keeps it.
void open_closed_standard_streams()
{
    for (DWORD stream : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        HANDLE handle = GetStdHandle(stream);
        // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE
        // when the call itself fails.
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            continue;
        HANDLE null = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (null != INVALID_HANDLE_VALUE)
            SetStdHandle(stream, null);
    }
}
