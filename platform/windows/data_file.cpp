// The data file through the wide Windows calls, so that a Chinese file name is the name the
// user typed. The replace writes a temporary file beside the target, flushes it and moves it
// over the target, so a failure or a crash at any moment leaves the old file or the new one.
#include "platform/data_file.h"

#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close()
    {
        bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// Only a file on a disk is a data file: a device (NUL, CON, COM1) opens too, but is refused.
bool is_disk_file(const Handle& file)
{
    return file.valid() && GetFileType(file.get()) == FILE_TYPE_DISK;
}

bool write_fully(HANDLE file, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD done = 0;
        // A full disk may first take part of the bytes, then refuse the rest.
        if (!WriteFile(file, bytes, static_cast<DWORD>(size), &done, nullptr) || done == 0)
            return false;
        bytes += done;
        size -= done;
    }
    return true;
}

// The file that is really written, after any symbolic links, so that a link stays a link; ""
// when the path names something that is not a plain file, or a file this user may not write.
std::wstring file_to_replace(const std::wstring& path)
{
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid())
        return GetLastError() == ERROR_FILE_NOT_FOUND ? path : L"";
    BY_HANDLE_FILE_INFORMATION information;
    if (!is_disk_file(file) || !GetFileInformationByHandle(file.get(), &information))
        return L"";
    // Moving a file over a read-only one would bypass its protection.
    if (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return L"";
    wchar_t final_path[MAX_PATH * 4];
    DWORD length = GetFinalPathNameByHandleW(file.get(), final_path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(final_path, length) : path;
}

// The temporary file sits in the target's folder, so the move never crosses volumes. Its name
// is fixed, so a save after a crash removes what the crash left.
std::wstring temporary_name(const std::wstring& target)
{
    std::size_t separator = target.find_last_of(L"\\/:");
    std::size_t base = separator == std::wstring::npos ? 0 : separator + 1;
    return target.substr(0, base) + L"." + target.substr(base) + L".saving";
}

}  // namespace

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size)
{
    Handle file(CreateFileW(widen(path).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!is_disk_file(file))
        return false;
    size = 0;
    while (size < capacity) {
        DWORD done = 0;
        if (!ReadFile(file.get(), buffer + size, static_cast<DWORD>(capacity - size), &done, nullptr))
            return false;
        if (done == 0)
            break;
        size += done;
    }
    return true;
}

bool file_exists(const char* path)
{
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size)
{
    std::wstring given = widen(path);
    std::wstring target = given.empty() ? L"" : file_to_replace(given);
    if (target.empty())
        return ReplaceOutcome::cannot_create;
    std::wstring temporary = temporary_name(target);
    DeleteFileW(temporary.c_str());
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return ReplaceOutcome::cannot_create;
    bool written = write_fully(file.get(), bytes, size) && FlushFileBuffers(file.get());
    written = file.close() && written;
    if (!written ||
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return ReplaceOutcome::write_failed;
    }
    return ReplaceOutcome::replaced;
}
