// What the command-line operations write: their result on standard output as it is, and
// their messages on standard error in the console's character set. The menus never use it.
#pragma once

#include <string>
#include <string_view>

struct Session;

// GBK text converted for the console, to be joined with bytes that are already the console's
// (a file name as the user typed it).
std::string console_text(const Session& session, std::string_view gbk);

// A file name typed on the command line, in GBK for a message that names it; what GBK cannot
// hold shows as '?'.
std::string gbk_file_name(const Session& session, const char* typed);

// Writes bytes to standard output unchanged; false when not all of them could be written.
bool write_result(std::string_view bytes);

// Writes console bytes to standard error.
void write_message(std::string_view console_bytes);
