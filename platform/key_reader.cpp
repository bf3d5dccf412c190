// The escape sequences of the keys that terminals send (xterm, rxvt, the Linux console), read
// as ECMA-48 lays them out: ESC [ (CSI) or ESC O (SS3), parameter bytes 0x30 to 0x3F,
// intermediate bytes 0x20 to 0x2F and one final byte 0x40 to 0x7E; besides, the Linux
// console's ESC [ [ and one byte, and rxvt's $ that ends a sequence after its parameters. A
// sequence is always read to its end and only then looked at, so a key without a meaning here
// leaves nothing of itself behind.
#include "platform/key_reader.h"

#include "platform/console_characters.h"

namespace {

constexpr int ESCAPE = 0x1b;

bool between(int byte, int low, int high)
{
    return byte >= low && byte <= high;
}

Key named(KeyName name, bool meta = false)
{
    return {name, meta, {}};
}

// The cursor keys' final bytes, alike after CSI and SS3.
KeyName cursor_key(int final_byte)
{
    switch (final_byte) {
    case 'A': return KeyName::up;
    case 'B': return KeyName::down;
    case 'C': return KeyName::right;
    case 'D': return KeyName::left;
    case 'H': return KeyName::home;
    case 'F': return KeyName::end;
    default: return KeyName::unknown;
    }
}

// A cursor key with xterm's modifier parameter ("1;5" is Ctrl, "1;3" Alt; the modifier less
// one is a sum of Shift 1, Alt 2 and Ctrl 4), or the older "5" for Ctrl. Ctrl or Alt with
// Left or Right moves by words; other modified keys mean nothing here.
Key modified_cursor_key(const std::string& parameters, int final_byte)
{
    KeyName name = cursor_key(final_byte);
    if (parameters.empty() || parameters == "1")
        return named(name);
    std::string modifier = parameters.starts_with("1;") ? parameters.substr(2) : parameters;
    if (modifier.size() != 1 || !between(modifier[0], '2', '8'))
        return named(KeyName::unknown);
    int bits = modifier[0] - '1';
    bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
    if (shift || !(alt || ctrl) || (name != KeyName::right && name != KeyName::left))
        return named(KeyName::unknown);
    if (ctrl)
        return named(name == KeyName::right ? KeyName::word_right : KeyName::word_left);
    return named(name, true);
}

// ESC [ number ~: the editing keys of the VT220 keypad, as xterm and rxvt number them.
Key tilde_key(const std::string& parameters)
{
    if (parameters == "1" || parameters == "7")
        return named(KeyName::home);
    if (parameters == "4" || parameters == "8")
        return named(KeyName::end);
    if (parameters == "3")
        return named(KeyName::delete_key);
    return named(KeyName::unknown);
}

// What a whole sequence means: the cursor and editing keys, as xterm, rxvt and the Linux
// console send them; anything else is unknown.
Key sequence_key(int introducer, const std::string& parameters, int final_byte)
{
    if (introducer == 'O' && parameters.empty() && (final_byte == 'c' || final_byte == 'd'))
        return named(final_byte == 'c' ? KeyName::word_right : KeyName::word_left);  // rxvt's Ctrl-Right, Ctrl-Left
    if (introducer == '[' && final_byte == '~')
        return tilde_key(parameters);
    if (introducer == '[' && (final_byte == 'a' || final_byte == 'b' || final_byte == 'c' || final_byte == 'd'))
        return named(KeyName::unknown);  // rxvt's Shift-arrows
    return modified_cursor_key(parameters, final_byte);
}

}  // namespace

int KeyReader::next_byte(int timeout_ms)
{
    if (pushed_back_ >= 0) {
        int byte = pushed_back_;
        pushed_back_ = -1;
        return byte;
    }
    return bytes_.next(timeout_ms);
}

Key KeyReader::read()
{
    int byte = next_byte(-1);
    if (byte < 0)
        return named(KeyName::ended);
    if (byte != ESCAPE)
        return {KeyName::character, false, character(byte)};
    int after = next_byte(KEY_GAP_MS);
    if (after < 0)
        return named(KeyName::escape);
    return after_escape(after);
}

Key KeyReader::read_quoted()
{
    int byte = next_byte(-1);
    if (byte < 0)
        return named(KeyName::ended);
    return {KeyName::character, false, character(byte)};
}

// What follows an Escape: a sequence, or the key that Escape makes the Meta form of. ESC ESC
// [ C is Alt-Right as rxvt sends it; ESC ESC alone is Meta-Escape.
Key KeyReader::after_escape(int byte)
{
    if (byte == '[' || byte == 'O')
        return sequence(byte);
    if (byte == ESCAPE) {
        int after = next_byte(KEY_GAP_MS);
        if (after == '[' || after == 'O') {
            Key key = sequence(after);
            key.meta = true;
            return key;
        }
        pushed_back_ = after;
        return named(KeyName::escape, true);
    }
    return {KeyName::character, true, character(byte)};
}

// The rest of a sequence after ESC [ or ESC O: parameter and intermediate bytes and one final
// byte, and the Linux console's ESC [ [ with exactly one byte more. A byte that no sequence
// holds there (a control byte, or the gap running out) ends it as unknown, and that byte
// begins the next key.
Key KeyReader::sequence(int introducer)
{
    std::string parameters;
    bool overlong = false;
    for (bool first = true;; first = false) {
        int byte = next_byte(KEY_GAP_MS);
        if (first && introducer == '[' && byte == '[') {  // the Linux console's F1 to F5
            int last = next_byte(KEY_GAP_MS);
            if (!between(last, 0x20, 0x7e))
                pushed_back_ = last;
            return named(KeyName::unknown);
        }
        if (byte == '$' && !parameters.empty() && between(parameters.back(), 0x30, 0x3f))
            return named(KeyName::unknown);  // rxvt's Shift with an editing key ends in $
        if (between(byte, 0x20, 0x3f)) {
            if (parameters.size() < MAX_SEQUENCE_BYTES)
                parameters.push_back(static_cast<char>(byte));
            else
                overlong = true;
            continue;
        }
        if (!between(byte, 0x40, 0x7e)) {
            pushed_back_ = byte;
            return named(KeyName::unknown);
        }
        if (overlong)
            return named(KeyName::unknown);
        return sequence_key(introducer, parameters, byte);
    }
}

// One character of the console's set from its first byte; a byte that cannot go on with it
// is left for the next key, and what came before it stands as bytes of their own.
std::string KeyReader::character(int lead)
{
    std::string text(1, static_cast<char>(lead));
    while (text.size() < expected_character_length(text, gbk_)) {
        int byte = next_byte(KEY_GAP_MS);
        if (byte < 0)
            break;
        if (!continues_character(text, static_cast<unsigned char>(byte), gbk_)) {
            pushed_back_ = byte;
            break;
        }
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

namespace {

// The bytes of a line already read: none waits for more.
class LineBytes final : public KeyBytes {
public:
    explicit LineBytes(std::string_view line) : line_(line) {}
    int next(int) override
    {
        if (at_ == line_.size())
            return -1;
        return static_cast<unsigned char>(line_[at_++]);
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

}  // namespace

std::string without_escape_sequences(std::string_view line, bool gbk)
{
    if (line.find(static_cast<char>(ESCAPE)) == std::string_view::npos)
        return std::string(line);
    LineBytes bytes(line);
    KeyReader keys(bytes, gbk);
    std::string text;
    for (Key key = keys.read(); key.name != KeyName::ended; key = keys.read())
        if (key.name == KeyName::character && !key.meta)
            text += key.text;
    return text;
}
