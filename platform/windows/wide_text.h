// Text between the program's bytes (GBK, or the console's set) and the UTF-16 of Windows' wide
// calls: one character at a time through code page 936, and UTF-8 by its own rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One GBK character (one byte, or a lead byte and its trail) as its UTF-16 unit. False for
// bytes that make no GBK character, and for the user-defined pairs, which Windows maps to
// private-use characters that GBK elsewhere does not know.
bool wide_from_gbk(const char* gbk, std::size_t size, wchar_t& wide);

// One UTF-16 unit as GBK bytes (one or two, into gbk); 0 when GBK cannot store it, a
// private-use character included.
std::size_t gbk_from_wide(wchar_t wide, char gbk[2]);

// How many bytes the GBK character that begins with this byte takes: 2 after a lead byte.
std::size_t gbk_character_length(unsigned char first);

// One UTF-8 character from the start of text as its code point; the number of bytes it takes,
// or 0 when text does not start with a whole, shortest, valid UTF-8 character.
std::size_t decode_utf8(std::string_view text, char32_t& code_point);
void append_utf8(char32_t code_point, std::string& out);

// The byte that stands for a character the set cannot hold: 0xFF begins no character of
// either set, so a typed line that holds one is refused whole.
inline constexpr char NO_CHARACTER = '\xff';

// Bytes in GBK, or in UTF-8 where gbk is false, as UTF-16; a byte that begins no character of
// that set becomes '?'.
std::wstring widen(std::string_view bytes, bool gbk);

// UTF-16 as bytes in GBK, or in UTF-8 where gbk is false. A character the set cannot hold
// becomes the byte missing.
void append_narrowed(std::wstring_view wide, std::string& out, bool gbk, char missing = NO_CHARACTER);
