// The file calls of the fault build of roster.exe: each counts its use, follows the fault plan
// (platform/fault_plan.h, read and counted by platform/fault_plan.cpp) and then makes the
// system's call. A planned error sets its Windows code with SetLastError and the call returns
// its failure without being made.
//
// The plan's error names are the POSIX ones, each given the Windows code that means the same
// to a save, and the Windows codes that have no such name under their own names:
//   ENOSPC  ERROR_DISK_FULL            EIO     ERROR_IO_DEVICE
//   EACCES  ERROR_ACCESS_DENIED        EPERM   ERROR_ACCESS_DENIED
//   EROFS   ERROR_WRITE_PROTECT        EBUSY   ERROR_SHARING_VIOLATION
//   EAGAIN  ERROR_LOCK_VIOLATION       ENOENT  ERROR_FILE_NOT_FOUND
//   EEXIST  ERROR_FILE_EXISTS          ENOMEM  ERROR_NOT_ENOUGH_MEMORY
//   EINVAL  ERROR_INVALID_PARAMETER    ESTALE  ERROR_UNEXP_NET_ERR
//   ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_NOT_READY, ERROR_CRC, and
//   WAIT_TIMEOUT, which WaitForSingleObject returns at once as if another run held the mutex.
// A power cut (stop) ends the process at once, before the call; what Windows had not written
// to the disk yet is not dropped. A stall suspends the calling thread until another program
// resumes it.
//
// A test double outside the program's library: its state is the process's own.
#include "platform/fault_plan_rules.h"
#include "platform/windows/file_calls.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

const std::pair<const char*, DWORD> ERROR_NAMES[] = {
    {"ENOSPC", ERROR_DISK_FULL},
    {"EIO", ERROR_IO_DEVICE},
    {"EACCES", ERROR_ACCESS_DENIED},
    {"EPERM", ERROR_ACCESS_DENIED},
    {"EROFS", ERROR_WRITE_PROTECT},
    {"EBUSY", ERROR_SHARING_VIOLATION},
    {"EAGAIN", ERROR_LOCK_VIOLATION},
    {"ENOENT", ERROR_FILE_NOT_FOUND},
    {"EEXIST", ERROR_FILE_EXISTS},
    {"ENOMEM", ERROR_NOT_ENOUGH_MEMORY},
    {"EINVAL", ERROR_INVALID_PARAMETER},
    {"ESTALE", ERROR_UNEXP_NET_ERR},
    {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION},
    {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION},
    {"ERROR_NOT_READY", ERROR_NOT_READY},
    {"ERROR_CRC", ERROR_CRC},
    {"WAIT_TIMEOUT", WAIT_TIMEOUT},
};

// The paths of the handles that the data file's calls opened, for the log.
struct HandlePaths {
    std::mutex mutex;
    std::map<HANDLE, std::string> paths;
};

HandlePaths& handle_paths()
{
    static HandlePaths kept;
    return kept;
}

std::string utf8_of(LPCWSTR wide)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(size - 1));
    return narrow;
}

std::string path_of(HANDLE handle)
{
    HandlePaths& kept = handle_paths();
    std::lock_guard<std::mutex> held(kept.mutex);
    auto found = kept.paths.find(handle);
    return found == kept.paths.end() ? std::string() : found->second;
}

// Counts and logs the call, then does what the plan says of this use: 0 to make the call,
// else the Windows code it fails with instead.
DWORD before(const char* call, const std::string& path)
{
    PlannedFault planned = planned_fault(call, path);
    if (planned.kind == PlannedFault::stop)
        TerminateProcess(GetCurrentProcess(), 137);
    if (planned.kind == PlannedFault::stall)
        SuspendThread(GetCurrentThread());
    return planned.kind == PlannedFault::error ? static_cast<DWORD>(planned.code) : 0;
}

template <class Result>
Result failed(DWORD code, Result value)
{
    SetLastError(code);
    return value;
}

}  // namespace

int planned_error_named(const std::string& name)
{
    for (const auto& [text, code] : ERROR_NAMES)
        if (name == text)
            return static_cast<int>(code);
    return 0;
}

void forget_unsynced_changes()
{
    // Nothing is kept for a power cut on Windows.
}

namespace file_calls {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model)
{
    std::string name = utf8_of(path);
    if (DWORD code = before("CreateFileW", name))
        return failed(code, INVALID_HANDLE_VALUE);
    HANDLE file = ::CreateFileW(path, access, sharing, security, disposition, flags, model);
    if (file != INVALID_HANDLE_VALUE) {
        HandlePaths& kept = handle_paths();
        std::lock_guard<std::mutex> held(kept.mutex);
        kept.paths[file] = name;
    }
    return file;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped)
{
    if (DWORD code = before("ReadFile", path_of(file)))
        return failed(code, FALSE);
    return ::ReadFile(file, buffer, size, done, overlapped);
}

BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD done, LPOVERLAPPED overlapped)
{
    if (DWORD code = before("WriteFile", path_of(file)))
        return failed(code, FALSE);
    return ::WriteFile(file, bytes, size, done, overlapped);
}

BOOL FlushFileBuffers(HANDLE file)
{
    if (DWORD code = before("FlushFileBuffers", path_of(file)))
        return failed(code, FALSE);
    if (planned_no_sync())
        return TRUE;
    return ::FlushFileBuffers(file);
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information)
{
    if (DWORD code = before("GetFileInformationByHandle", path_of(file)))
        return failed(code, FALSE);
    return ::GetFileInformationByHandle(file, information);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    if (DWORD code = before("MoveFileExW", utf8_of(from) + " " + utf8_of(to)))
        return failed(code, FALSE);
    return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(LPCWSTR path)
{
    if (DWORD code = before("DeleteFileW", utf8_of(path)))
        return failed(code, FALSE);
    return ::DeleteFileW(path);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry)
{
    if (DWORD code = before("FindFirstFileW", utf8_of(pattern)))
        return failed(code, INVALID_HANDLE_VALUE);
    return ::FindFirstFileW(pattern, entry);
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW entry)
{
    if (DWORD code = before("FindNextFileW", ""))
        return failed(code, FALSE);
    return ::FindNextFileW(search, entry);
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL owned, LPCWSTR name)
{
    if (DWORD code = before("CreateMutexW", utf8_of(name)))
        return failed(code, static_cast<HANDLE>(nullptr));
    return ::CreateMutexW(security, owned, name);
}

HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name)
{
    if (DWORD code = before("OpenMutexW", utf8_of(name)))
        return failed(code, static_cast<HANDLE>(nullptr));
    return ::OpenMutexW(access, inherit, name);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    DWORD code = before("WaitForSingleObject", "");
    if (code == WAIT_TIMEOUT)
        return WAIT_TIMEOUT;
    if (code != 0)
        return failed(code, WAIT_FAILED);
    return ::WaitForSingleObject(object, milliseconds);
}

}  // namespace file_calls
