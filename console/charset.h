// The console's character set and the conversions between it and GBK, the program's own.
// Texts, stored fields and widths stay GBK inside; only the console's bytes may differ.
#pragma once

#include <string>
#include <string_view>

// The console's character set: a GBK, GB2312, GB18030 or CP936 console gets GBK bytes
// unchanged; any other console, the C locale included, is taken to be UTF-8.
enum class ConsoleSet { utf8, gbk };

// The console's set as the platform names it, the output's, and the set of what is typed
// as platform_input_set(false) gives it, at the start.
void platform_stream_sets(ConsoleSet& output, ConsoleSet& input);

// The set of what is typed as the platform names it: on Windows standard input decides its own
// (a console is read in UTF-16 and handed on as UTF-8; a pipe or file follows the locale's name,
// else GBK). byte_order_mark: the input began with UTF-8's byte-order mark, which makes it UTF-8
// where nothing names its set.
ConsoleSet platform_input_set(bool byte_order_mark);

// Appends GBK text converted for the console; a byte that begins no GBK character shows as '?'.
void append_for_console(ConsoleSet set, std::string_view gbk, std::string& out);

// Appends one typed line to gbk, converted to GBK. False, with gbk as it was, when the line is
// not valid in the console's set or holds a character that GBK cannot store: such a line is
// refused whole.
bool append_typed_line(ConsoleSet set, std::string_view typed, std::string& gbk);

// The name under which a file named in GBK is created and opened: the name as the user
// typed it, in the console's set.
std::string native_file_name(ConsoleSet set, const char* gbk_name);

// A file name as the platform spells it (in the output's set, as native_file_name gives it and
// the command line's words come) in GBK, for a message that names it: each character or byte
// that cannot become GBK shows as '?'.
std::string gbk_of_file_name(ConsoleSet set, std::string_view name);

// Text in the console's set (a file name as the user typed it) shown on a terminal: every
// control character (bytes below 0x20, 0x7F, and in UTF-8 U+0080 to U+009F, the 8-bit
// controls) and every byte that is no part of a character of the set becomes '?'.
std::string terminal_safe_text(ConsoleSet set, std::string_view text);

// Strict conversions whatever the console's set, for text that leaves or enters the program
// as UTF-8. False when the text is not valid in its set or holds a character the other
// cannot store.
bool convert_gbk_to_utf8(std::string_view gbk, std::string& utf8);

// GB18030 (GBK and its four-byte sequences) as UTF-8; false where the bytes are not GB18030,
// utf8 then holding what came before.
bool convert_gb18030_to_utf8(std::string_view gb18030, std::string& utf8);

// Appends GBK text as UTF-8 whatever the console's set (a page written in UTF-8); a byte that
// begins no GBK character shows as '?'.
void append_gbk_as_utf8(std::string_view gbk, std::string& utf8);

// Appends a text in the console's set (a command-line word) as UTF-8, every character it has
// kept, also those GBK cannot hold; a byte that begins no character of that set shows as '?'.
void append_console_text_as_utf8(ConsoleSet set, std::string_view text, std::string& utf8);

// Shows every byte of the GBK text that begins no GBK character as '?', where the text lies, so
// that such a byte at the end of a stored text cannot pair with the first byte after it.
void mark_broken_gbk(char* text, std::size_t size);
bool convert_utf8_to_gbk(std::string_view utf8, std::string& gbk);

// UTF-8 text as GBK for a message that quotes it: each character GBK cannot store, and each
// byte that is no UTF-8, shows as '?'.
std::string gbk_shown_of_utf8(std::string_view utf8);
