// The fault plan of the fault build: which of the file calls of loads and saves
// (platform/posix/file_calls.h) fail, stop or stall the run, and at which use. Only the fault
// build has these functions (roster-faults, the test program, the fuzz targets); the
// program's own build never contains them.
//
// A plan is a list of entries separated by commas, read from the environment variable
// ROSTER_FAULTS at the first file call of a run, or given by set_fault_plan in process:
//
//   CALL[:K[+]]=ACTION     CALL's K-th use (1 when left out; K+ is the K-th and every later
//                          one) does ACTION before, or instead of, the call itself
//   nosync                 fsync, fsync_folder and syncfs are recorded as done without
//                          waiting for the disk (a power cut still drops only what was not
//                          synced)
//   nolog                  the calls are counted but not logged: fault_call_log gives none
//                          and the ROSTER_FAULT_LOG file gets none (for runs that never ask,
//                          as the fuzz targets')
//   memory                 (POSIX fault build) names in the working folder (no '/', not
//                          "..") are served from a folder kept in the process's memory
//                          instead of the disk: files with their bytes, mode, links and
//                          inode numbers, open descriptions with their offsets, fcntl and
//                          flock locks, the listing of ".". Its descriptors start at
//                          MEMORY_FD_BASE of platform/posix/memory_folder.h, far above the
//                          system's. The faults of the plan apply first, as to any call; a
//                          power cut (stop) undoes nothing there. Its files stay from one plan
//                          naming memory to the next, and are there again once a later plan
//                          names it: unlink removes them.
//
// CALL is a name from file_calls.h (open, read, write, fsync, fsync_folder, syncfs, lock,
// lock_query, flock, rename, renameat2, link, unlink, opendir, readdir, close, and key, a read
// of keys during the terminal's key wait) or, in the Windows fault build (roster-faults.exe),
// a name from platform/windows/file_calls.h, the Windows call's own (CreateFileW, WriteFile,
// MoveFileExW, WaitForSingleObject, ...); or "*", any call, counted over all of them. ACTION
// is one of:
//   an errno name (ENOSPC, EIO, EACCES, EPERM, EROFS, ENOLCK, EAGAIN, EINTR, ESTALE, ...):
//                          the call is not made and fails with that error (on Windows with
//                          the Windows code that platform/windows/fault_file_calls.cpp
//                          gives the name, or a Windows name it lists);
//   stop                   a power cut: every write not synced and every create, rename and
//                          unlink of a folder not synced since are undone, and the process is
//                          killed (SIGKILL) before the call (on Windows: ended, nothing undone);
//   stall                  the process stops itself (SIGSTOP) before the call and makes it
//                          once continued (SIGCONT) (on Windows: its thread is suspended);
//   throw_bad_alloc, throw_error, throw_other
//                          the call throws std::bad_alloc, a std::runtime_error, or a value of
//                          no standard type;
//   abort, terminate       the call calls std::abort or std::terminate;
//   any name given to add_fault_action, which runs it before the call (it may throw, abort
//                          or return; on return the call is made).
// Examples: "write:2=ENOSPC", "lock:1+=EAGAIN", "*:7=stop", "rename=stall,nosync".
// Every call made, with its path where it has one, is appended as a line "CALL PATH" to
// the file that ROSTER_FAULT_LOG names, and kept for fault_call_log in process.
#pragma once

#include <string>
#include <vector>

// Replaces the plan (""  for none) and forgets the calls counted and logged so far, and what
// a power cut would undo. False, with the reason in error, for a plan that cannot be read.
bool set_fault_plan(const std::string& plan, std::string& error);

// An action for plans: before the planned call, act runs with the call's name. A plan may
// name only actions added before it is read: in process, before set_fault_plan; in the
// binary, before its first file call (a static initializer of a source of the fault build
// does, e.g. one that adds "throw" and "abort").
void add_fault_action(const std::string& name, void (*act)(const char* call));

// The calls made since the plan was set, as "CALL PATH" or "CALL" lines.
std::vector<std::string> fault_call_log();
