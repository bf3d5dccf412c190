// Room opened or closed inside a row by the terminal itself, as terminfo describes it: the
// line editor's cheap way to insert or delete in a long line.
#include <string>

#include "platform/posix/editor_terminal.h"

#include <term.h>  // last: it defines macros with common names

namespace {

const char* capability(const char* name)
{
    char* value = tigetstr(const_cast<char*>(name));
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The capability that takes the count (ich, dch), or the one for a single column (ich1, dch1)
// as many times; empty where the terminal has neither.
std::string room(const char* for_count, const char* for_one, int count)
{
    if (const char* with_count = capability(for_count)) {
        const char* sequence = tiparm(with_count, count);
        return sequence != nullptr ? std::string(sequence) : std::string();
    }
    std::string sequence;
    if (const char* one = capability(for_one))
        for (int i = 0; i < count; ++i)
            sequence += one;
    return sequence;
}

}  // namespace

std::string columns_inserted(int count)
{
    return room("ich", "ich1", count);
}

std::string columns_deleted(int count)
{
    return room("dch", "dch1", count);
}
