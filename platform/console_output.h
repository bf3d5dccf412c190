// The one way bytes reach the console.
#pragma once

#include <cstddef>

// Writes the bytes to standard output as they are; gives up silently when it is gone.
void write_console(const char* bytes, std::size_t size);
