// How a file name that the program was given becomes the name that Windows opens.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_failure.h"

// The wide name to open for a path in the output's set (a typed name as native_file_name
// gives it, or a command-line word, which is taken as the wide word it arrived as). A name
// that Windows would change or read as something else is refused (false): a last component
// that ends with a dot or a space, is a device's name (CON, NUL, COM1, LPT1, also with an
// extension) or holds a character that names may not hold. The name is judged as given; the
// name opened is the full path with "\\?\" before it, so no length limit or stripping of
// Windows' applies to it, nor to the temporary file beside it.
bool windows_path(const char* path, std::wstring& wide);

// What a refusal of windows_path is told as: a name Windows does not allow, no call having failed.
SystemFailure name_refusal();

// A word of the command line as the program holds it: in the output's set, with '?' for each
// character that set cannot hold (a character no name may hold). A path that is such a word,
// or its part after "=", opens under the wide word it came as.
void append_command_line_word(std::wstring_view wide, std::string& narrowed);
