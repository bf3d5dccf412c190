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

// A slot of its exact size on the heap, so that a write past it is caught.
void check_record_form(Session& session)
{
    auto slot = std::make_unique<StudentRecord>();
    std::memset(slot.get(), 0x7f, sizeof(StudentRecord));
    fill_record_form(session, *slot, "fields\n", "scores\n");
    if (std::memchr(slot->name, '\0', NAME_SIZE) == nullptr || std::memchr(slot->gender, '\0', GENDER_SIZE) == nullptr)
        fail("a text field stored without its zero byte");
}

void check_new_file_name(Session& session)
{
    struct Name {
        char text[FILE_NAME_SIZE];
    };
    auto name = std::make_unique<Name>();
    read_new_file_name(session, name->text);
    if (std::memchr(name->text, '\0', FILE_NAME_SIZE) == nullptr)
        fail("a file name stored without its zero byte");
}

void check_word(Session& session)
{
    std::string word;
    scan_word(session, word);
    if (word.empty())
        fail("an empty word");
    for (char byte : word)
        if (is_white_space(byte))
            fail("white space inside a word");
}

void check_line(Session& session)
{
    std::string line;
    read_line(session, line);
    if (line.find('\n') != std::string::npos)
        fail("a newline inside a line");
}

void run_read(Session& session, std::uint8_t choice)
{
    std::int32_t number = 0;
    float score = 0;
    switch (choice % 11) {
    case 0: scan_int(session, number); break;
    case 1: scan_float(session, score); break;
    case 2: check_word(session); break;
    case 3: read_char(session); break;
    case 4: check_line(session); break;
    case 5: discard_rest_of_line(session); break;
    case 6: read_number(session, number); break;
    case 7: check_record_form(session); break;
    case 8: ask_continue(session); break;
    case 9: check_new_file_name(session); break;
    case 10: ask_whole_number(session, "number\n", "again\n"); break;
    }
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
    try {
        // Reads that take nothing (a number before a letter, a character at the end) may
        // repeat, so the chosen reads run a bounded number of times; then whole lines are
        // read until the end of input ends the program.
        for (std::size_t i = 0; choices > 0 && i < 4 * size + 64; ++i)
            run_read(session, chosen[i % choices]);
        for (;;)
            check_line(session);
    } catch (const ProgramEnd& ended) {
        if (ended.status != 0)
            fail("the end of input gave a status other than 0");
    }
    return 0;
}
