// Waiting a bounded while for another program to let go of a file it holds open. Windows
// refuses to open or replace a file that another program holds without sharing it (a backup
// tool, an editor, a virus scanner, or another run loading it); such a hold usually passes.
#pragma once

#include <string>
#include <windows.h>

#include "platform/system_failure.h"

// How long an open or a move of the data file is tried again while another program holds the
// file: a deadline in wall-clock time, shorter than a save waits for another run's lock
// (SAVE_LOCK_WAIT_MS), under which the move is made.
inline constexpr ULONGLONG HELD_FILE_WAIT_MS = 1000;

class HeldFileWait {
public:
    explicit HeldFileWait(std::wstring path);

    // Right after an open or move of the file failed: true, after a short sleep, when it failed
    // because another program holds the file and the deadline has not passed. A sharing or
    // lock violation counts as held, and so does a refused access where the file's attributes
    // say it may be written (a read-only file or a folder is a refusal that no wait mends).
    bool again();

    // The failure of the call that again() gave up on, as the user is told it: a file still
    // held when the wait ran out is in use, whatever code Windows gave. Only for a call whose
    // refused access cannot be the file's protection (a move over a file just opened for
    // writing says only that access is denied where the file is open).
    SystemFailure failure(const char* call) const;

private:
    std::wstring path_;
    ULONGLONG deadline_;
    bool held_ = false;  // whether the last failure that again() saw counted as a hold
};
