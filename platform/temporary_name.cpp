// The temporary-name scheme shared by the data file's twins.
#include "platform/temporary_name.h"

namespace {

constexpr std::size_t TAG_LENGTH = 16;  // hex digits between the target's name and the suffix
constexpr char SUFFIX[] = ".saving";
// Less the terminating null that sizeof counts: 8 - 1 = 7.
constexpr std::size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
constexpr char DIGITS[] = "0123456789abcdef";

template <class Char>
std::basic_string<Char> widened(const char* ascii)
{
    return std::basic_string<Char>(ascii, ascii + std::char_traits<char>::length(ascii));
}

template <class Char>
std::basic_string<Char> prefix_of(std::basic_string_view<Char> name)
{
    std::basic_string<Char> prefix(1, Char('.'));
    prefix.append(name);
    prefix.push_back(Char('.'));
    return prefix;
}

// Lower case only, as DIGITS has them; a change to one must be made in both, or is_temporary_of
// misses leftovers.
template <class Char>
bool is_tag_digit(Char c)
{
    return (c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('f'));
}

}  // namespace

template <class Char>
std::basic_string<Char> temporary_name(std::basic_string_view<Char> name, std::uint64_t tag)
{
    std::basic_string<Char> temporary = prefix_of(name);
    // Takes four bits at a time, from shift 60 down to 0, so leading zeros stay and the length is
    // fixed: tag 0x2a gives fourteen zeros, then 2a.
    for (int shift = 4 * (TAG_LENGTH - 1); shift >= 0; shift -= 4)
        temporary.push_back(Char(DIGITS[(tag >> shift) & 0xf]));
    return temporary + widened<Char>(SUFFIX);
}

template <class Char>
std::basic_string<Char> temporary_pattern(std::basic_string_view<Char> name)
{
    return prefix_of(name) + Char('*') + widened<Char>(SUFFIX);
}

template <class Char>
bool is_temporary_of(std::basic_string_view<Char> entry, std::basic_string_view<Char> name)
{
    const std::basic_string<Char> prefix = prefix_of(name);
    // The exact length is tested first: it keeps both substr calls in range and leaves 16
    // characters between prefix and suffix. For a.txt it is 7 + 16 + 7 = 30.
    if (entry.size() != prefix.size() + TAG_LENGTH + SUFFIX_LENGTH || entry.substr(0, prefix.size()) != prefix ||
        entry.substr(entry.size() - SUFFIX_LENGTH) != widened<Char>(SUFFIX))
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + TAG_LENGTH; ++i)
        if (!is_tag_digit(entry[i]))
            return false;
    return true;
}

// The template bodies stand in this file, out of the callers' sight, so a character type not
// instantiated here fails to link.
template std::string temporary_name(std::string_view, std::uint64_t);
template std::wstring temporary_name(std::wstring_view, std::uint64_t);
template std::string temporary_pattern(std::string_view);
template std::wstring temporary_pattern(std::wstring_view);
template bool is_temporary_of(std::string_view, std::string_view);
template bool is_temporary_of(std::wstring_view, std::wstring_view);
