// Control bytes and broken characters of stored text shown as '?' on a terminal.
#include "console/shown_text.h"

#include "console/charset.h"
#include "console/session.h"

namespace {

// Replaces bytes that a terminal should not receive with '?', one for one, and leaves text bound
// elsewhere unchanged. The entry points differ in the stream whose terminal flag they test, and in
// working on a copy or in place.
bool is_control_byte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

void show_on_terminal(char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (is_control_byte(static_cast<unsigned char>(text[i])))
            text[i] = '?';
    // Runs after the control bytes are replaced: 0x81 0x0A is by now 0x81 '?', and as '?' cannot
    // be a second byte, 0x81 is marked too.
    mark_broken_gbk(text, size);
}

std::string shown_if(bool on_terminal, std::string_view text)
{
    std::string shown(text);
    if (on_terminal)
        show_on_terminal(shown.data(), shown.size());
    return shown;
}

}  // namespace

std::string shown_text(const Session& session, std::string_view text)
{
    return shown_if(session.output_is_terminal, text);
}

void show_in_place(const Session& session, char* text, std::size_t size)
{
    if (session.output_is_terminal)
        show_on_terminal(text, size);
}

std::string shown_in_message(const Session& session, std::string_view text)
{
    return shown_if(session.error_is_terminal, text);
}
