// The bounded wait for a held file: a deadline from GetTickCount64, so the sleeps' length
// (which Windows' default timer stretches) does not change how long it lasts.
#include "platform/windows/held_file.h"

#include <utility>

namespace {

constexpr DWORD RETRY_SLEEP_MS = 5;

// A file that another save is replacing this moment refuses even its attributes until the
// last handle to it closes: that passes too.
bool attributes_say_writable(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_ACCESS_DENIED;
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

HeldFileWait::HeldFileWait(std::wstring path)
    : path_(std::move(path)), deadline_(GetTickCount64() + HELD_FILE_WAIT_MS)
{
}

bool HeldFileWait::again()
{
    DWORD error = GetLastError();
    held_ = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
            (error == ERROR_ACCESS_DENIED && attributes_say_writable(path_));
    if (!held_ || GetTickCount64() >= deadline_) {
        SetLastError(error);
        return false;
    }
    Sleep(RETRY_SLEEP_MS);
    return true;
}

SystemFailure HeldFileWait::failure(const char* call) const
{
    SystemFailure failure = last_failure(call);
    if (held_)
        failure.kind = FailureKind::in_use;
    return failure;
}
