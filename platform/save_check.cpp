// The comparison of a checked save: what the platform's read found against what was expected.
#include "platform/save_check.h"

#include <cstring>

bool holds_expected_bytes(bool read, const unsigned char* found, std::size_t size, const ReplaceCondition& condition)
{
    return read && size == condition.expected_size &&
           (size == 0 || std::memcmp(found, condition.expected, size) == 0);
}
