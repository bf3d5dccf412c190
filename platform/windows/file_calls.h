// The Windows calls that the data file's loads and saves make, as plain functions, so that a
// build can choose what stands behind them. The program's own build links file_calls.cpp,
// which forwards each to the system and nothing more. The fault build (roster-faults.exe)
// links fault_file_calls.cpp instead: the same calls, which follow a fault plan
// (platform/fault_plan.h) before they forward. Each behaves as the system's call of its name,
// which is also the name a plan uses: on a planned failure it sets the planned error with
// SetLastError and returns the call's failure (INVALID_HANDLE_VALUE, FALSE, nullptr,
// WAIT_FAILED).
#pragma once

#include <windows.h>

namespace file_calls {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD done, LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE file);
BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL DeleteFileW(LPCWSTR path);
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry);  // the sweep of leftovers
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW entry);
// The save's lock. A plan's WAIT_TIMEOUT makes the wait end at once as if another run held the
// mutex; an error name makes it return WAIT_FAILED.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL owned, LPCWSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

}  // namespace file_calls
