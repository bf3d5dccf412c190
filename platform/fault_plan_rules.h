// The half of the fault build that both systems share: the plan's grammar
// (platform/fault_plan.h), the count of each call's uses, the log of the calls made, and the
// actions that are no system's (the ways out and the added ones). Each system's fault file
// calls (platform/posix/fault_file_calls.cpp, platform/windows/fault_file_calls.cpp) give
// it the error names that system knows, and do what only it can: fail its call with the error,
// cut the power, stall.
#pragma once

#include <string>
#include <string_view>

// What the plan says of this use of a call.
struct PlannedFault {
    enum Kind { none, error, stop, stall } kind = none;
    int code = 0;  // error: the system's error number
    bool memory = false;  // the plan serves relative names from the folder kept in memory
};

// The error number of an error name of this system's plans, 0 for a name it does not know.
// Each system's fault file calls define it.
int planned_error_named(const std::string& name);

// Forgets what a power cut would undo. Each system's fault file calls define it; it runs
// while set_fault_plan holds the plan's lock.
void forget_unsynced_changes();

// Counts this use of the call and logs it with its path (when it has one), then tells what
// the plan says of it. An added action or a way out runs here, before the call; on return
// the call is made. The plan of the environment is read at the first use.
PlannedFault planned_fault(const char* call, std::string_view path);

// Whether an entry of the plan can cut the power: only then do the calls record what a cut
// undoes, which spares every other plan the looks and copies it takes.
bool planned_cut();

// Whether the plan serves the working folder's names from the folder kept in memory, for the
// calls that no plan faults (the looks), which planned_fault does not tell.
bool planned_memory();

// Whether the plan asks syncs to be recorded rather than waited for.
bool planned_no_sync();
