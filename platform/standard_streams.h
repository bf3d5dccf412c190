// The standard streams as the program finds them at start.
#pragma once

// Opens each standard stream that was closed when the program started on the null device, for
// reading only: no file the program opens later takes a standard stream's place, a read of it
// meets the end at once, and a write to it still fails, so the failure is told.
void open_closed_standard_streams();
