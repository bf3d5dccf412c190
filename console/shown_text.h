// Stored and typed text (names, genders, file names) as the console shows it: on a terminal
// none of its bytes may act as a control character and retitle, clear or switch the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Session;

// GBK text for standard output. When it is a terminal, every byte below 0x20 and the byte
// 0x7F becomes '?', and so does every byte that begins no GBK character (on a GBK console
// 0x9B would be the 8-bit control that starts an escape sequence; nor may a lone first byte
// pair with the byte after the text), so the text keeps its width; off a terminal the bytes
// pass unchanged and transcripts stay exact. No GBK character has a byte below 0x40 or 0x7F
// after its first, so no character is cut.
std::string shown_text(const Session& session, std::string_view text);

// The same, on size bytes where they lie (a line being laid out).
void show_in_place(const Session& session, char* text, std::size_t size);

// The same for a message on standard error: shown so when standard error is a terminal.
std::string shown_in_message(const Session& session, std::string_view text);
