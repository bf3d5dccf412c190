// The data file as the operations meet it: a load or save of the roster, and what the user is
// told when it goes wrong. File names here are GBK, as the user typed them.
#pragma once

#include <string>
#include <string_view>

#include "console/flow.h"
#include "roster/roster_file.h"

struct Session;

// Loads the named file into the roster. A file that cannot be opened, or whose content is
// damaged, is reported and gives load_refused, which ends the program with status 1; the file
// is not touched.
Flow load_roster_or_end(Session& session, const char* file_name);

// Saves the roster to the named file as the rule allows. On failure (a save that would undo
// another run's change included) the file keeps its former bytes, the user is told and has
// pressed a key, the roster stays in memory, and the result is false.
// On success success_message, if given, is shown, and after it a line when the system could
// not confirm that the save reached the disk.
bool save_roster_or_report(Session& session, const char* file_name, SaveRule rule = SaveRule::replace,
                           const char* success_message = nullptr);

// Saves under a new name the user typed. A name that is the data file itself (another
// spelling, or a link to it, by the file's identity) is a save to the data file under the
// data file's rule; any other name is replaced on purpose. Messages name the file as typed.
bool save_under_typed_name(Session& session, const char* typed_name, const char* data_file_name,
                           SaveRule data_file_rule);

// Entry 3: saves the roster held in memory. Before this run has loaded or entered anything,
// that is the empty start-up roster, which must not wipe a stored file: it is written only
// where no file is, and a file that appears meanwhile is left as it is.
void save_held_roster(Session& session, const char* file_name);

// What the user is told of a save that failed: "cannot open file" or the message of what kept
// the save from its end, then, when a call failed, a line with which file it met and why.
// GBK, with its line ends.
std::string describe_save_failure(const Session& session, const char* file_name, const SaveReport& report);

// The line that tells that a save succeeded but the system could not confirm it reached the
// disk; "" for any other save.
std::string describe_unconfirmed_save(const Session& session, const char* file_name, const SaveReport& report);

// What the user is told of a load that failed: "cannot open file" or the refusal of a damaged
// file, naming it. GBK, with its line end.
std::string describe_load_failure(const Session& session, const char* file_name, const LoadReport& report);

// The refusal of a damaged file, under the name as the message shows it (GBK).
std::string describe_damage(std::string_view shown_name, const LoadReport& report);
