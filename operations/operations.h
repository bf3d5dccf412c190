// The menu operations. Each works on the session it is given and takes the main loop's data file
// name, which it only reads; each gives whether the dialogue goes on (console/flow.h).
#pragma once

#include "console/flow.h"

struct Session;

Flow enter_records(Session& session, const char* data_file_name);
// Loads the data file, prints the whole roster as the table and pauses.
Flow list_roster(Session& session, const char* data_file_name);
// Sets saved to false when the save the user chose failed (the user has been told).
Flow sort_by_average(Session& session, const char* data_file_name, bool& saved);
Flow query_roster(Session& session, const char* data_file_name);
Flow elect_cadres(Session& session, const char* data_file_name);
Flow modify_record(Session& session, const char* data_file_name);
Flow delete_record(Session& session, const char* data_file_name);
Flow insert_record(Session& session, const char* data_file_name);

// The command line's operations. Each tells of a failure on standard error, naming the file
// and the cause, and gives false. File names are as the platform takes them.
// Writes the data file as CSV, the UTF-8 byte order mark first if asked: to the output file,
// replaced whole as a save replaces the data file, or with output nullptr to standard output.
bool export_csv(Session& session, const char* data_file_name, const char* output_file_name, bool with_byte_order_mark);
// Replaces Kavrel.dat by the records of a CSV file ("-": standard input); an existing one only
// when replace is set.
bool import_csv(Session& session, const char* csv_file_name, bool replace);
// Writes the class report of the data file: as text on standard output, or, when
// html_file_name is given, as an HTML page to that file ("-": standard output). Its heading is
// the title as typed, or with title nullptr the name of the folder that holds the data file.
bool report_class(Session& session, const char* data_file_name, const char* html_file_name, const char* title);
