// What the command-line operations write: their result on standard output as it is, and
// their messages on standard error in the console's character set. The menus use only
// tell_output_failure, for a dialogue that cannot be shown.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_failure.h"

struct Session;

// GBK text converted for the console, to be joined with bytes that are already the console's
// (a file name as the user typed it).
std::string console_text(const Session& session, std::string_view gbk);

// A file name typed on the command line, in GBK for a message that names it; what GBK cannot
// hold shows as '?'.
std::string gbk_file_name(const Session& session, const char* typed);

// A word or a file name of the command line, in the console's set as typed, as a message on
// standard error shows it: when that is a terminal, no byte of it may act on the terminal
// (terminal_safe_text); elsewhere it passes unchanged.
std::string shown_word(const Session& session, std::string_view typed);

// Writes bytes to standard output unchanged; false when not all of them could be written,
// with the cause in failure where it is given.
bool write_result(std::string_view bytes, SystemFailure* failure = nullptr);

// Writes console bytes to standard error.
void write_message(std::string_view console_bytes);

// Tells on standard error that something failed with a file: "roster: " what (GBK), the
// file's name (in the console's set, as typed; shown as shown_word shows it), "：" and the
// cause in words.
void tell_file_failure(const Session& session, const char* what, const std::string& console_name,
                       const SystemFailure& failure);

// Tells that standard output took not all of what (GBK: "CSV", "说明", ...), and why.
void tell_output_failure(const Session& session, const char* what, const SystemFailure& failure);

// Writes what a command made (named by what, GBK: "CSV", "报告", ...) where its output option
// sends it: standard output when file is null or "-", else the file, written as
// write_output_file writes it. Every output option of the command line goes through here, so
// that none replaces a data file: a file that is the command's data file (data_file, after
// links and in any spelling) or holds a roster is refused, nothing written. False, the user
// told on standard error, when the output was refused or could not be written.
bool write_output(Session& session, const char* what, std::string_view bytes, const char* file,
                  const char* data_file);

// Whether what write_output writes for file is shown on a terminal (standard output that is
// one, or a file that names one), where a text's control bytes must show as '?'.
bool output_reaches_terminal(const Session& session, const char* file);

// Loads the data file into the session's roster for a command-line action that only reads it
// (the export, the report); false, the refusal told on standard error, when the file cannot
// be read or is damaged. gbk_name is the file's name as gbk_file_name gives it.
bool load_for_reading(Session& session, const char* data_file_name, const std::string& gbk_name);
