// The characters of the console's set as their bytes arrive one at a time (a key, a typed
// line): one rule for the pause and the line editor alike. gbk says the set of what is typed
// is GBK (input_set_is_gbk), asked once by the caller.
#pragma once

#include <cstddef>
#include <string_view>

// The length the character that starts with these bytes will have, judged from them so far:
// UTF-8 by its lead byte; GBK two bytes after a lead byte, four when the second is a digit
// (GB18030's four-byte form); 1 for a byte that begins no longer character.
std::size_t expected_character_length(std::string_view start, bool gbk);

// Whether byte can follow start (a character's first bytes) inside the same character.
bool continues_character(std::string_view start, unsigned char byte, bool gbk);
