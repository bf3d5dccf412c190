// GBK through code page 936, which agrees with GBK on every character but the user-defined
// ones; UTF-8 decoded and encoded here, strictly, so both directions refuse the same bytes as
// the conversions of the POSIX build.
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace {

constexpr UINT GBK_CODE_PAGE = 936;

bool is_private_use(char32_t code_point)
{
    return code_point >= 0xE000 && code_point <= 0xF8FF;
}

// One UTF-16 character (a surrogate pair counts as one) from the start of wide; its units.
std::size_t decode_utf16(std::wstring_view wide, char32_t& code_point)
{
    // Reads wide[0] unchecked, so wide must not be empty.
    char32_t first = static_cast<char16_t>(wide[0]);
    if (first >= 0xD800 && first <= 0xDBFF && wide.size() > 1) {
        char32_t second = static_cast<char16_t>(wide[1]);
        if (second >= 0xDC00 && second <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code_point = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            return 2;
        }
    }
    // 0xFFFFFFFF lies above the last code point, 0x10FFFF, so append_narrowed can tell it from
    // every real character.
    code_point = first >= 0xD800 && first <= 0xDFFF ? 0xFFFFFFFF : first;  // a lone half is no character
    return 1;
}

void append_utf16(char32_t code_point, std::wstring& out)
{
    if (code_point < 0x10000) {
        out.push_back(static_cast<wchar_t>(code_point));
        return;
    }
    code_point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
}

}  // namespace

bool wide_from_gbk(const char* gbk, std::size_t size, wchar_t& wide)
{
    // With room for a single unit, any result but 1 is a failure; the flag makes bad bytes fail
    // instead of turning into a substitute. wide may have been written even when this returns
    // false.
    return MultiByteToWideChar(GBK_CODE_PAGE, MB_ERR_INVALID_CHARS, gbk, static_cast<int>(size), &wide, 1) == 1 &&
           !is_private_use(static_cast<char16_t>(wide));
}

std::size_t gbk_from_wide(wchar_t wide, char gbk[2])
{
    if (is_private_use(static_cast<char16_t>(wide)) || (wide >= 0xD800 && wide <= 0xDFFF))
        return 0;
    BOOL defaulted = FALSE;
    // Without the flag a merely similar character could be stored, and without the check of
    // defaulted the code page's substitute would pass for the real one.
    int size = WideCharToMultiByte(GBK_CODE_PAGE, WC_NO_BEST_FIT_CHARS, &wide, 1, gbk, 2, nullptr, &defaulted);
    return size > 0 && !defaulted ? static_cast<std::size_t>(size) : 0;
}

std::size_t gbk_character_length(unsigned char first)
{
    // Judged by the first byte alone: the trail may be wrong or absent, which widen checks.
    return first >= 0x81 && first <= 0xFE ? 2 : 1;
}

std::size_t decode_utf8(std::string_view text, char32_t& code_point)
{
    auto first = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (first < 0x80) {
        code_point = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, smallest = 0x80, code_point = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, smallest = 0x800, code_point = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, smallest = 0x10000, code_point = first & 0x07;
    } else {
        // Trail bytes end here, and so do C0 and C1, which could begin only overlong forms, and F5
        // upwards, which would pass 0x10FFFF.
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code_point = (code_point << 6) | (next & 0x3F);
    }
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    // E0 80 AF has the right shape but decodes to 0x2F, below the 0x800 that needs three bytes, so
    // it is refused. code_point is already overwritten by then.
    return code_point < smallest || code_point > 0x10FFFF || surrogate ? 0 : length;
}

void append_utf8(char32_t code_point, std::string& out)
{
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
        return;
    }
    int trail_count = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
    static constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
    // U+73ED has two trail bytes: the lead is E0 | 7 = E7, then the loop adds 8F and AD at shifts
    // 6 and 0.
    out.push_back(static_cast<char>(lead_marks[trail_count] | (code_point >> (6 * trail_count))));
    for (int shift = 6 * (trail_count - 1); shift >= 0; shift -= 6)
        out.push_back(static_cast<char>(0x80 | ((code_point >> shift) & 0x3F)));
}

std::wstring widen(std::string_view console_bytes, bool gbk)
{
    std::wstring wide;
    std::size_t at = 0;
    while (at < console_bytes.size()) {
        std::string_view rest = console_bytes.substr(at);
        char32_t code_point = U'?';
        wchar_t unit = L'?';
        std::size_t taken = gbk ? gbk_character_length(static_cast<unsigned char>(rest[0])) : decode_utf8(rest, code_point);
        // The length is compared first, so that wide_from_gbk never reads past the end when a lead
        // byte comes last.
        if (taken == 0 || taken > rest.size() || (gbk && !wide_from_gbk(rest.data(), taken, unit))) {
            // The byte after a bad lead is tried afresh: in GBK, 81 20 becomes '?' and a space.
            taken = 1;  // this byte begins no character: '?' for it alone
            code_point = U'?';
            unit = L'?';
        }
        append_utf16(gbk ? static_cast<char16_t>(unit) : code_point, wide);
        at += taken;
    }
    return wide;
}

void append_narrowed(std::wstring_view wide, std::string& out, bool gbk, char missing)
{
    std::size_t at = 0;
    while (at < wide.size()) {
        char32_t code_point = 0;
        std::size_t taken = decode_utf16(wide.substr(at), code_point);
        char bytes[2];
        // GBK has no surrogate pairs, so a pair keeps size 0 and gives one missing byte, not two.
        std::size_t size = taken == 1 ? gbk_from_wide(wide[at], bytes) : 0;
        if (code_point == 0xFFFFFFFF || (gbk && size == 0))
            out.push_back(missing);
        else if (gbk)
            out.append(bytes, size);
        else
            append_utf8(code_point, out);
        at += taken;
    }
}
