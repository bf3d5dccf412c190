// hold_file PATH SHARING MILLISECONDS: holds PATH open for reading, as a backup tool, an editor
// or a virus scanner does, letting others share it only as SHARING says ("none", or the letters
// r, w and d for reading, writing and deleting), for that long. "held" on standard output says
// that it holds the file; the status is 1 when it could not open it.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fputs("usage: hold_file PATH SHARING MILLISECONDS\n", stderr);
        return 2;
    }
    DWORD sharing = 0;
    for (const wchar_t* letter = argv[2]; *letter != L'\0'; ++letter)
        sharing |= *letter == L'r' ? FILE_SHARE_READ : *letter == L'w' ? FILE_SHARE_WRITE : *letter == L'd' ? FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot hold the file: error %lu\n", GetLastError());
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
