// The name of the folder that holds a file.
#pragma once

#include <string>

// The last component of the full path of the folder that holds the file at path (a command-line
// word or a name in the output's set), in the output's set with '?' for what that set cannot
// hold; empty for the root of a file system, or when the folder's path cannot be found.
std::string folder_name(const char* path);
