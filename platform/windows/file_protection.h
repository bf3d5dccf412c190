// What a replaced file keeps besides its content: its attributes, creation time and access list.
#pragma once

#include <string>
#include <windows.h>

#include "platform/system_failure.h"

// Gives the temporary file (open as handle) what the target has: its attributes (hidden,
// system, archive, not indexed), its creation time and its access list, where the system keeps
// one; the plain attributes of a new file where there is no target yet. False, with the
// failure, when they could not be given, so that the replace does not change who may read the
// file.
bool take_over_protection(HANDLE temporary_handle, const std::wstring& temporary, const std::wstring& target,
                          SystemFailure& failure);
