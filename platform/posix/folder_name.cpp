// The folder's name from its real path: realpath resolves ".", ".." and symbolic links of the
// folders on the way, as the shell's pwd -P shows them.
#include "platform/folder_name.h"

#include <climits>
#include <cstdlib>
#include <string_view>

std::string folder_name(const char* path)
{
    std::string_view file(path);
    std::size_t slash = file.find_last_of('/');
    std::string folder = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(file.substr(0, slash));
    char* real = realpath(folder.c_str(), nullptr);
    if (real == nullptr)
        return "";
    std::string full(real);
    std::free(real);
    return full.substr(full.find_last_of('/') + 1);
}
