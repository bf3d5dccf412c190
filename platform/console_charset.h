// The console's character set as the platform names it, and strict conversions between GBK
// and UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when the console's character set, as the locale names it, is GBK or one of the sets
// that hold GBK's bytes unchanged (GB2312, GB18030, CP936).
bool console_set_is_gbk();

// Append the whole text converted to out. False, with out holding what was converted before
// it, at a byte sequence the source set does not allow, a truncated one at the end included.
bool append_utf8_from_gbk(std::string_view gbk, std::string& out);
bool append_gbk_from_utf8(std::string_view utf8, std::string& out);
