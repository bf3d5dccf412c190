// The console's character set and the conversions between it and GBK, the program's own.
// Texts, stored fields and widths stay GBK inside; only the console's bytes may differ.
#pragma once

#include <string>
#include <string_view>

// Reads the locale: a GBK, GB2312, GB18030 or CP936 console gets GBK bytes unchanged;
// any other console, the C locale included, is taken to be UTF-8.
void init_console_charset();

bool console_is_gbk();

// Appends GBK text converted for the console; a byte that begins no GBK character shows as '?'.
void append_for_console(std::string_view gbk, std::string& out);

// Converts one typed line to GBK. False when the line is not valid in the console's set or
// holds a character that GBK cannot store: such a line is refused whole.
bool convert_typed_line(std::string_view typed, std::string& gbk);

// The name under which a file named in GBK is created and opened: the name as the user
// typed it, in the console's set.
std::string native_file_name(const char* gbk_name);
