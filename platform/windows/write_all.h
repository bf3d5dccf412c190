// The one write loop of the Windows twins: the data file's bytes and the standard streams'
// alike (a console aside, which takes UTF-16).
#pragma once

#include <cstddef>
#include <windows.h>

// Writes every byte with WriteFile (or the call given in its place, the data file's:
// platform/windows/file_calls.h); false when the handle takes no more. A full disk may first
// take part of the bytes, then refuse the rest.
using WriteCall = BOOL (*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
inline bool write_all(HANDLE handle, const void* data, std::size_t size, WriteCall write = ::WriteFile)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD done = 0;
        if (!write(handle, bytes, static_cast<DWORD>(size), &done, nullptr) || done == 0)
            return false;
        bytes += done;
        size -= done;
    }
    return true;
}
