// The names of a save's temporary files, one scheme for every platform's twin: each sits in
// its target's folder, so the final rename never crosses file systems, and is named
// ".<name>.<16 hex digits>.saving" after the target's name. The digits differ for every save,
// so no two runs share a temporary file, and the leftovers of killed saves of one file are
// told by their shape alone. Char is char (POSIX names) or wchar_t (Windows' wide names).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The temporary name, within the target's folder, for the target name and this save's number.
template <class Char>
std::basic_string<Char> temporary_name(std::basic_string_view<Char> name, std::uint64_t tag);

// A pattern that matches every temporary name of the target, '*' standing for the digits
// (for a search by pattern; is_temporary_of then tells each match).
template <class Char>
std::basic_string<Char> temporary_pattern(std::basic_string_view<Char> name);

// Whether a folder's entry is a temporary file of the target name: exactly the shape above.
template <class Char>
bool is_temporary_of(std::basic_string_view<Char> entry, std::basic_string_view<Char> name);
