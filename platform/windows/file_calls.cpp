// The file calls of the program's own build: the system's, unchanged.
#include "platform/windows/file_calls.h"

namespace file_calls {

// Each function passes its arguments to the system's call and returns the result directly, with
// nothing run in between that could overwrite the error code GetLastError gives the caller.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model)
{
    return ::CreateFileW(path, access, sharing, security, disposition, flags, model);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped)
{
    // A synchronous read at the end of the file returns TRUE with zero in done, so the count marks
    // the end.
    return ::ReadFile(file, buffer, size, done, overlapped);
}

BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD done, LPOVERLAPPED overlapped)
{
    return ::WriteFile(file, bytes, size, done, overlapped);
}

BOOL FlushFileBuffers(HANDLE file)
{
    // Without "::" the name would find this function itself, which would call itself without end.
    return ::FlushFileBuffers(file);
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information)
{
    return ::GetFileInformationByHandle(file, information);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(LPCWSTR path)
{
    return ::DeleteFileW(path);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry)
{
    return ::FindFirstFileW(pattern, entry);
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW entry)
{
    return ::FindNextFileW(search, entry);
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL owned, LPCWSTR name)
{
    // If the named mutex exists already, its handle comes back with ERROR_ALREADY_EXISTS as the
    // last error, and owned is ignored.
    return ::CreateMutexW(security, owned, name);
}

HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name)
{
    return ::OpenMutexW(access, inherit, name);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    // WAIT_ABANDONED passes through too; the caller then owns the mutex, as with WAIT_OBJECT_0.
    return ::WaitForSingleObject(object, milliseconds);
}

}  // namespace file_calls
