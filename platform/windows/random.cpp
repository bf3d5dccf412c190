// The random source on Windows: rand_s, from the system's own generator. Should it fail, the
// process and thread ids and the clock make a number that no other running save has.
#define _CRT_RAND_S
#include "platform/random.h"

#include <cstdlib>
#include <windows.h>

std::uint64_t random_tag_number()
{
    unsigned int halves[2] = {0, 0};
    if (rand_s(&halves[0]) != 0 || rand_s(&halves[1]) != 0) {
        halves[0] = GetCurrentProcessId();
        halves[1] = static_cast<unsigned int>(GetTickCount64()) ^ GetCurrentThreadId();
    }
    return static_cast<std::uint64_t>(halves[0]) << 32 | halves[1];
}
