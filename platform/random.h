// A number for each save's temporary name, from the system's random source where it has one.
#pragma once

#include <cstdint>

// A number that no other save, of this run or another, is likely to draw.
std::uint64_t random_tag_number();
