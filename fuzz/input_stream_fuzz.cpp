// Any bytes on standard input, read by any sequence of the input stream's reads and the
// dialogue pieces built on them: the stream ends without a crash, no text is stored past its
// room, and every loop that asks again takes input (a loop that does not shows as a timeout).
//
// Input: one byte n, then n % 8 + 1 bytes that choose the reads, cycled; the rest is standard
// input.
#include <cstring>
#include <memory>
#include <string>

#include "console/input_stream.h"
#include "console/record_form.h"
#include "fuzz_support.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

namespace {

bool is_white_space(char byte)
{
    return std::strchr(" \t\n\v\f\r", byte) != nullptr && byte != '\0';
}

Flow flow_of(Scan scan)
{
    return scan == Scan::ended ? Flow::input_ended : Flow::go_on;
}

// A slot of its exact size on the heap, so that a write past it is caught.
Flow check_record_form(Session& session)
{
    auto slot = std::make_unique<StudentRecord>();
    std::memset(slot.get(), 0x7f, sizeof(StudentRecord));
    Flow flow = fill_record_form(session, *slot, "fields\n", "scores\n");
    if (flow == Flow::input_ended)
        return flow;  // the slot is not written at all then
    if (std::memchr(slot->name, '\0', NAME_SIZE) == nullptr || std::memchr(slot->gender, '\0', GENDER_SIZE) == nullptr)
        fail("a text field stored without its zero byte");
    return flow;
}

Flow check_new_file_name(Session& session)
{
    struct Name {
        char text[FILE_NAME_SIZE];
    };
    auto name = std::make_unique<Name>();
    Flow flow = read_new_file_name(session, name->text);
    if (flow == Flow::go_on && std::memchr(name->text, '\0', FILE_NAME_SIZE) == nullptr)
        fail("a file name stored without its zero byte");
    return flow;
}

Flow check_word(Session& session)
{
    std::string word;
    if (scan_word(session, word) == Scan::ended)
        return Flow::input_ended;
    if (word.empty())
        fail("an empty word");
    for (char byte : word)
        if (is_white_space(byte))
            fail("white space inside a word");
    return Flow::go_on;
}

Flow check_line(Session& session)
{
    std::string line;
    Flow flow = read_line(session, line);
    if (line.find('\n') != std::string::npos)
        fail("a newline inside a line");
    return flow;
}

Flow run_read(Session& session, std::uint8_t choice)
{
    std::int32_t number = 0;
    float score = 0;
    switch (choice % 11) {
    case 0: return flow_of(scan_int(session, number));
    case 1: return flow_of(scan_float(session, score));
    case 2: return check_word(session);
    case 3: read_char(session); break;
    case 4: return check_line(session);
    case 5: discard_rest_of_line(session); break;
    case 6: return flow_of(read_number(session, number));
    case 7: return check_record_form(session);
    case 8: ask_continue(session); break;
    case 9: return check_new_file_name(session);
    case 10: return ask_whole_number(session, "number\n", "again\n", number);
    }
    return Flow::go_on;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_up_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t choices = std::min<std::size_t>(data[0] % 8 + 1, size - 1);
    const std::uint8_t* chosen = data + 1;
    feed_standard_input(data + 1 + choices, size - 1 - choices);
    Session session = fresh_session();
    // Reads that take nothing (a number before a letter, a character at the end) may repeat,
    // so the chosen reads run a bounded number of times; then whole lines are read until the
    // end of input, which only the reads that wait for a field or a line tell.
    Flow flow = Flow::go_on;
    for (std::size_t i = 0; flow == Flow::go_on && choices > 0 && i < 4 * size + 64; ++i)
        flow = run_read(session, chosen[i % choices]);
    while (flow == Flow::go_on)
        flow = check_line(session);
    if (flow != Flow::input_ended)
        fail("the end of input ended the reads as something else");
    return 0;
}
