// Keys out of the bytes a terminal sends: one byte, one whole character of the console's set,
// or one whole escape sequence, with Escape before a key as that key's Meta (Alt) form. One
// reader for the pause and the line editor alike, so neither ever takes part of a key as text.
#pragma once

#include <string>
#include <string_view>

// What a key is, as far as the reader can tell from its bytes.
enum class KeyName {
    character,  // text holds one whole character, a lone byte or a control byte
    escape,     // Escape alone: no byte came within KEY_GAP_MS after it
    up, down, right, left, home, end, delete_key,
    word_right, word_left,  // Ctrl-Right and Ctrl-Left, however the terminal sends them
    unknown,    // an escape sequence without a meaning here, read whole and dropped
    ended,      // no more input
};

struct Key {
    KeyName name = KeyName::unknown;
    bool meta = false;  // Escape came first (or Alt, which terminals send that way)
    std::string text;   // for KeyName::character
};

// The bytes of one key may come apart over a slow link; a gap longer than this ends the key,
// so Escape alone is a key of its own after it.
inline constexpr int KEY_GAP_MS = 500;

// The longest run of parameter and intermediate bytes kept from an escape sequence; a longer
// one is still read to its end, counted but not kept, and is unknown.
inline constexpr std::size_t MAX_SEQUENCE_BYTES = 16;

// Where the reader gets bytes: the next one, waiting at most timeout_ms (for ever when
// negative); a negative value when none came (the gap ran out, or the input ended).
class KeyBytes {
public:
    virtual int next(int timeout_ms) = 0;

protected:
    ~KeyBytes() = default;
};

class KeyReader {
public:
    // gbk: the set of what is typed is GBK (input_set_is_gbk), which decides how long a
    // character is.
    KeyReader(KeyBytes& bytes, bool gbk) : bytes_(bytes), gbk_(gbk) {}

    // The next key, waiting for its first byte as long as it takes.
    Key read();

    // The next character as it is, whatever it is (an Escape or a control byte too): what
    // Ctrl-V quotes.
    Key read_quoted();

private:
    int next_byte(int timeout_ms);
    Key after_escape(int byte);
    Key sequence(int introducer);
    std::string character(int lead);

    KeyBytes& bytes_;
    bool gbk_;
    int pushed_back_ = -1;  // a byte read past the end of a key: the start of the next one
};

// A line as a terminal's canonical mode passed it on, with the keys that are not text taken
// out: every escape sequence whole, and Escape with the key after it, read as the reader reads
// them. The rest stays byte for byte.
std::string without_escape_sequences(std::string_view line, bool gbk);
