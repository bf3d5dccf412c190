// The data file through the wide Windows calls, so that a Chinese file name is the name the
// user typed. The replace writes a temporary file of its own beside the target, flushes it and
// moves it over the target, so a failure or a crash at any moment leaves the old file or the
// new one, and runs saving in the same folder at once never touch each other's temporary files.
#include "platform/data_file.h"

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

#include "platform/random.h"
#include "platform/save_check.h"
#include "platform/temporary_name.h"
#include "platform/windows/file_calls.h"
#include "platform/windows/file_path.h"
#include "platform/windows/file_protection.h"
#include "platform/windows/held_file.h"
#include "platform/windows/write_all.h"

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int CREATE_ATTEMPTS = 100;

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

// CreateFileW with every sharing, tried again while another program holds the file.
HANDLE open_shared(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags)
{
    HeldFileWait wait(path);
    HANDLE file;
    do
        file = file_calls::CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, disposition, flags, nullptr);
    while (file == INVALID_HANDLE_VALUE && wait.again());
    return file;
}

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
    Handle file(open_shared(path, FILE_READ_ATTRIBUTES | FILE_WRITE_DATA, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (!file.valid()) {
        failure = last_failure("CreateFileW");
        return failure.code == ERROR_FILE_NOT_FOUND ? path : L"";
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!is_disk_file(file)) {
        failure = refusal("GetFileType", FailureKind::not_regular_file);
        return L"";
    }
    if (!file_calls::GetFileInformationByHandle(file.get(), &information)) {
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
    DWORD size = GetFinalPathNameByHandleW(file.get(), nullptr, 0, FILE_NAME_NORMALIZED);
    std::wstring final_path(size, L'\0');
    DWORD length = size == 0 ? 0 : GetFinalPathNameByHandleW(file.get(), final_path.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size)
        return path;
    final_path.resize(length);
    return final_path;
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
    HANDLE search = file_calls::FindFirstFileW((folder + temporary_pattern<wchar_t>(name)).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!is_temporary_of<wchar_t>(entry.cFileName, name))
            continue;
        HANDLE alone = file_calls::CreateFileW((folder + entry.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (alone != INVALID_HANDLE_VALUE)
            CloseHandle(alone);
    } while (file_calls::FindNextFileW(search, &entry));
    FindClose(search);
}

// Creates a temporary file of this save's own beside the target, hidden (Explorer does not
// show it) until it takes the target's attributes. Its handle lets others read it and move it
// but not open it alone, which tells a live save from a killed one.
HANDLE create_temporary(const std::wstring& target, std::wstring& temporary, SystemFailure& failure)
{
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temporary = folder_of(target) + temporary_name<wchar_t>(name_in_folder(target), random_tag_number());
        HANDLE file = open_shared(temporary, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        failure = met(last_failure("CreateFileW"), FailedFile::folder);
        if (failure.code != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Windows refuses to replace a file while anyone holds it open, as another run does for the
// moment it loads the file or finishes its own save; such a moment passes, so the move is
// tried again for a while before the save counts as failed. A file still held then is told as
// in use: the move says only that access is denied, but the target was just opened for writing.
bool move_over(const std::wstring& temporary, const std::wstring& target, SystemFailure& failure)
{
    HeldFileWait wait(target);
    while (!file_calls::MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (!wait.again()) {
            failure = wait.failure("MoveFileExW");
            return false;
        }
    }
    return true;
}

bool read_wide_start(const std::wstring& path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure)
{
    Handle file(open_shared(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        failure = last_failure("CreateFileW");
        // A folder cannot be opened as a file: Windows says only that access is denied.
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            failure.kind = FailureKind::is_folder;
        return false;
    }
    if (!is_disk_file(file)) {
        failure = refusal("GetFileType", FailureKind::not_regular_file);
        return false;
    }
    size = 0;
    while (size < capacity) {
        DWORD done = 0;
        if (!file_calls::ReadFile(file.get(), buffer + size, static_cast<DWORD>(capacity - size), &done, nullptr)) {
            failure = last_failure("ReadFile");
            return false;
        }
        if (done == 0)
            break;
        size += done;
    }
    return true;
}

// Whether the target holds what the condition expects, read as a load reads it: unread when
// it cannot be read, changed when it holds other bytes or is gone.
ReplaceOutcome compare(const std::wstring& target, const ReplaceCondition& condition, SystemFailure& failure)
{
    std::vector<unsigned char> found(condition.read_limit);
    std::size_t size = 0;
    SystemFailure unread;
    if (!read_wide_start(target, found.data(), found.size(), size, unread)) {
        if (unread.code == ERROR_FILE_NOT_FOUND)
            return ReplaceOutcome::changed;
        failure = met(unread, FailedFile::data_file);
        return ReplaceOutcome::unread;
    }
    return holds_expected_bytes(true, found.data(), size, condition) ? ReplaceOutcome::replaced
                                                                      : ReplaceOutcome::changed;
}

// Where a file is: the volume and the index of a file or folder that exists; failed_call
// names the call that failed when it cannot be told.
bool identity_of(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& information, const char*& failed_call)
{
    Handle file(file_calls::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    failed_call = "CreateFileW";
    if (!file.valid())
        return false;
    failed_call = "GetFileInformationByHandle";
    return file_calls::GetFileInformationByHandle(file.get(), &information);
}

// The lock that every save of a file takes around its check and its move: a named mutex of
// the system, named after the folder's identity (its volume and index, so that every spelling
// of the folder meets the same one) and the file's name in capitals (so that every case of it
// does). Nothing of it lies in the folder, and the system releases it when the run ends,
// however it ends. The mutex lets every user of the machine open it, so that a run of a second
// user meets the one that the first made; a name that still cannot be had refuses the save,
// as a folder whose identity cannot be read does: no save goes on without the lock.
class SaveLock {
public:
    enum State { held, busy, failed };

    SaveLock(const std::wstring& target, SystemFailure& failure)
    {
        std::wstring folder = folder_of(target);
        BY_HANDLE_FILE_INFORMATION information;
        const char* failed_call = "";
        if (!identity_of(folder.empty() ? L"." : folder, information, failed_call)) {
            failure = met(last_failure(failed_call), FailedFile::folder);
            return;
        }
        // In capitals, as the file system compares names (a kernel call, not User32's).
        std::wstring given = target.substr(folder.size());
        std::wstring name(given.size(), L'\0');
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, given.c_str(), static_cast<int>(given.size()),
                          name.data(), static_cast<int>(name.size()), nullptr, nullptr, 0) == 0)
            name = given;
        // The name, hashed: a mutex name is short and may hold no backslash.
        unsigned long long hash = 14695981039346656037ull;
        for (wchar_t c : name)
            hash = (hash ^ static_cast<unsigned long long>(c)) * 1099511628211ull;
        wchar_t mutex_name[96];
        std::swprintf(mutex_name, std::size(mutex_name), L"Global\\roster-save-%08lx-%08lx%08lx-%016llx",
                      information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow, hash);
        SECURITY_DESCRIPTOR open_to_all;
        InitializeSecurityDescriptor(&open_to_all, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&open_to_all, TRUE, nullptr, FALSE);
        SECURITY_ATTRIBUTES attributes{sizeof attributes, &open_to_all, FALSE};
        const char* call = "CreateMutexW";
        mutex_ = file_calls::CreateMutexW(&attributes, FALSE, mutex_name);
        if (mutex_ == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
            call = "OpenMutexW";
            mutex_ = file_calls::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, mutex_name);
        }
        if (mutex_ == nullptr) {
            failure = met(last_failure(call), FailedFile::data_file);
            return;
        }
        DWORD waited = file_calls::WaitForSingleObject(mutex_, SAVE_LOCK_WAIT_MS);
        // An owner that ended without letting go leaves the mutex abandoned, and now this run's.
        // A wait that failed is no other run's hold: the save is refused with its cause.
        if (waited == WAIT_FAILED) {
            failure = met(last_failure("WaitForSingleObject"), FailedFile::data_file);
            return;
        }
        state_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED ? held : busy;
    }
    ~SaveLock()
    {
        if (state_ == held)
            ReleaseMutex(mutex_);
        if (mutex_ != nullptr)
            CloseHandle(mutex_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    State state() const { return state_; }

private:
    HANDLE mutex_ = nullptr;
    State state_ = failed;
};

// Puts the flushed temporary file in the target's place as the condition allows.
ReplaceOutcome move_into_place(const std::wstring& temporary, const std::wstring& target,
                               const ReplaceCondition& condition, SystemFailure& failure)
{
    if (condition.rule == ReplaceRule::absent) {
        // Without replace-existing the move itself refuses a file that is there.
        if (file_calls::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return ReplaceOutcome::replaced;
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return ReplaceOutcome::exists;
        failure = met(last_failure("MoveFileExW"), FailedFile::data_file);
        return ReplaceOutcome::move_failed;
    }
    SaveLock lock(target, failure);
    if (lock.state() == SaveLock::busy)
        return ReplaceOutcome::busy;
    if (lock.state() == SaveLock::failed)
        return ReplaceOutcome::lock_failed;
    if (condition.rule == ReplaceRule::unchanged) {
        ReplaceOutcome compared = compare(target, condition, failure);
        if (compared != ReplaceOutcome::replaced)
            return compared;
    }
    if (move_over(temporary, target, failure))
        return ReplaceOutcome::replaced;
    failure.file = FailedFile::data_file;
    return ReplaceOutcome::move_failed;
}

// The wide name to open for path; false, with the refusal of file_path.h's check, for a name
// that Windows would change or not allow.
bool name_to_open(const char* path, std::wstring& name, SystemFailure& failure)
{
    if (windows_path(path, name))
        return true;
    failure = name_refusal();
    return false;
}

}  // namespace

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size,
                     SystemFailure& failure)
{
    std::wstring name;
    return name_to_open(path, name, failure) && read_wide_start(name, buffer, capacity, size, failure);
}

bool file_exists(const char* path)
{
    std::wstring name;
    return windows_path(path, name) && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size, const ReplaceCondition& condition,
                            SystemFailure& failure)
{
    std::wstring given;
    if (!name_to_open(path, given, failure))
        return ReplaceOutcome::cannot_create;
    std::wstring target = file_to_replace(given, failure);
    if (target.empty()) {
        failure.file = failure.code == ERROR_PATH_NOT_FOUND ? FailedFile::folder : FailedFile::data_file;
        return ReplaceOutcome::cannot_create;
    }
    if (condition.rule == ReplaceRule::absent && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return ReplaceOutcome::exists;
    remove_leftovers(target);
    std::wstring temporary;
    Handle file(create_temporary(target, temporary, failure));
    if (!file.valid())
        return ReplaceOutcome::cannot_create;
    // The handle stays open until after the move, so no other save takes the file for a
    // leftover; it lets the move through.
    ReplaceOutcome outcome = ReplaceOutcome::write_failed;
    if (!write_all(file.get(), bytes, size, file_calls::WriteFile))
        failure = met(last_failure("WriteFile"), FailedFile::temporary);
    else if (!file_calls::FlushFileBuffers(file.get()))
        failure = met(last_failure("FlushFileBuffers"), FailedFile::temporary);
    else if (!take_over_protection(file.get(), temporary, target, failure))
        outcome = ReplaceOutcome::write_failed;
    else
        outcome = move_into_place(temporary, target, condition, failure);
    if (outcome != ReplaceOutcome::replaced)
        file_calls::DeleteFileW(temporary.c_str());  // gone as the handle closes
    else
        failure = {};  // what the save got past (no file yet, a held file for a moment) is no failure
    return outcome;
}

bool same_file(const char* first, const char* second)
{
    std::wstring first_name;
    std::wstring second_name;
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    const char* failed_call = "";
    return windows_path(first, first_name) && windows_path(second, second_name) &&
           identity_of(first_name, a, failed_call) && identity_of(second_name, b, failed_call) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}
