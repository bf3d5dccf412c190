// The data file through the wide Windows calls, so that a Chinese file name is the name the
// user typed. The replace writes a temporary file of its own beside the target, flushes it and
// moves it over the target, so a failure or a crash at any moment leaves the old file or the
// new one, and runs saving in the same folder at once never touch each other's temporary files.
#include "platform/data_file.h"

#include <string>
#include <windows.h>

#include "platform/random.h"
#include "platform/temporary_name.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/write_all.h"

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int CREATE_ATTEMPTS = 100;
constexpr int MOVE_ATTEMPTS = 200;
constexpr DWORD MOVE_RETRY_MS = 5;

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

// The file that is really written, after any symbolic links, so that a link stays a link; ""
// when the path names something that is not a plain file, or a file this user may not write
// (opening it for writing tells, and a read-only file is refused even where that open would
// not be: moving a file over it would bypass its protection).
std::wstring file_to_replace(const std::wstring& path, SystemFailure& failure)
{
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_DATA, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        failure = last_failure("CreateFileW");
        return failure.code == ERROR_FILE_NOT_FOUND ? path : L"";
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!is_disk_file(file)) {
        failure = refusal("GetFileType", FailureKind::not_regular_file);
        return L"";
    }
    if (!GetFileInformationByHandle(file.get(), &information)) {
        failure = last_failure("GetFileInformationByHandle");
        return L"";
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        failure = refusal("GetFileInformationByHandle", FailureKind::is_folder);
        return L"";
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        failure = refusal("GetFileInformationByHandle", FailureKind::read_only);
        return L"";
    }
    wchar_t final_path[MAX_PATH * 4];
    DWORD length = GetFinalPathNameByHandleW(file.get(), final_path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(final_path, length) : path;
}

// The folder part of a path, with its separator ("" for the working folder), and the name.
std::wstring folder_of(const std::wstring& path)
{
    std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? L"" : path.substr(0, separator + 1);
}

// The target's name within its folder.
std::wstring name_in_folder(const std::wstring& path)
{
    return path.substr(folder_of(path).size());
}

// A killed save leaves its temporary file behind. A live save holds its temporary file open
// from its creation until after the move, so a file of that shape that can be opened alone
// belongs to no running save and is removed as that handle closes; one still open is left.
void remove_leftovers(const std::wstring& target)
{
    const std::wstring folder = folder_of(target);
    const std::wstring name = name_in_folder(target);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + temporary_pattern<wchar_t>(name)).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!is_temporary_of<wchar_t>(entry.cFileName, name))
            continue;
        HANDLE alone = CreateFileW((folder + entry.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (alone != INVALID_HANDLE_VALUE)
            CloseHandle(alone);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// Creates a temporary file of this save's own beside the target. Its handle lets others read
// it and move it but not open it alone, which tells a live save from a killed one.
HANDLE create_temporary(const std::wstring& target, std::wstring& temporary, SystemFailure& failure)
{
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = folder_of(target) + temporary_name<wchar_t>(name_in_folder(target), random_tag_number());
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        failure = last_failure("CreateFileW");
        if (failure.code != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Windows refuses to replace a file while anyone holds it open, as another run does for the
// moment it loads the file or finishes its own save; such a moment passes, so the move is
// tried again for a while before the save counts as failed.
bool move_over(const std::wstring& temporary, const std::wstring& target, SystemFailure& failure)
{
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        failure = last_failure("MoveFileExW");
        DWORD error = static_cast<DWORD>(failure.code);
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == MOVE_ATTEMPTS)
            return false;
        Sleep(MOVE_RETRY_MS);
    }
}

}  // namespace

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure)
{
    Handle file(CreateFileW(widen(path).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        failure = last_failure("CreateFileW");
        return false;
    }
    if (!is_disk_file(file)) {
        failure = refusal("GetFileType", FailureKind::not_regular_file);
        return false;
    }
    size = 0;
    while (size < capacity) {
        DWORD done = 0;
        if (!ReadFile(file.get(), buffer + size, static_cast<DWORD>(capacity - size), &done, nullptr)) {
            failure = last_failure("ReadFile");
            return false;
        }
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

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, SystemFailure& failure)
{
    std::wstring given = widen(path);
    if (given.empty()) {
        failure = {FailureKind::not_found, "CreateFileW", ERROR_FILE_NOT_FOUND};
        return ReplaceOutcome::cannot_create;
    }
    std::wstring target = file_to_replace(given, failure);
    if (target.empty())
        return ReplaceOutcome::cannot_create;
    remove_leftovers(target);
    std::wstring temporary;
    Handle file(create_temporary(target, temporary, failure));
    if (!file.valid())
        return ReplaceOutcome::cannot_create;
    // The handle stays open until after the move, so no other save takes the file for a
    // leftover; it lets the move through.
    bool written = write_all(file.get(), bytes, size);
    if (!written)
        failure = last_failure("WriteFile");
    else if (!(written = FlushFileBuffers(file.get())))
        failure = last_failure("FlushFileBuffers");
    else
        written = move_over(temporary, target, failure);
    if (!written) {
        DeleteFileW(temporary.c_str());  // gone as the handle closes
        return ReplaceOutcome::write_failed;
    }
    return ReplaceOutcome::replaced;
}
