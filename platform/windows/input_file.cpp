// Input files through the wide Windows calls, a chunk at a time; a pipe's end counts as the
// end of its bytes.
#include "platform/input_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <windows.h>

#include "platform/windows/file_path.h"

bool read_input_start(const char* path, std::size_t capacity, std::string& bytes, SystemFailure& failure)
{
    bool standard_input = std::string_view(path) == "-";
    std::wstring name;
    if (!standard_input && !windows_path(path, name)) {
        failure = name_refusal();
        return false;
    }
    HANDLE file = standard_input ? GetStdHandle(STD_INPUT_HANDLE)
                                 : CreateFileW(name.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        failure = last_failure(standard_input ? "GetStdHandle" : "CreateFileW");
        // A folder cannot be opened as a file: Windows says only that access is denied.
        DWORD attributes = standard_input ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            failure.kind = FailureKind::is_folder;
        return false;
    }
    bool read_all = true;
    char chunk[65536];
    for (std::size_t left = capacity; left > 0;) {
        DWORD done = 0;
        if (!ReadFile(file, chunk, static_cast<DWORD>(std::min(left, sizeof chunk)), &done, nullptr)) {
            read_all = GetLastError() == ERROR_BROKEN_PIPE;
            if (!read_all)
                failure = last_failure("ReadFile");
            break;
        }
        if (done == 0)
            break;
        bytes.append(chunk, done);
        left -= done;
    }
    if (!standard_input)
        CloseHandle(file);
    return read_all;
}
