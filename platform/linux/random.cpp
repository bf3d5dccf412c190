// The random source on Linux: getrandom(2), which other POSIX systems spell otherwise
// (arc4random, getentropy); a BSD or macOS build would replace only this file. Should it
// fail, the process id and the clock make a number that no other running save has.
#include "platform/random.h"

#include <ctime>
#include <sys/random.h>
#include <unistd.h>

std::uint64_t random_tag_number()
{
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value)
        return value;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           static_cast<std::uint64_t>(now.tv_sec) << 20;
}
