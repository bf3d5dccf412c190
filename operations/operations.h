// The menu operations. Each takes the main loop's data file name, which it only reads.
#pragma once

void enter_records(const char* data_file_name);
// Gives false when the save the user chose failed (the user has been told).
bool sort_by_average(const char* data_file_name);
void query_roster(const char* data_file_name);
void elect_cadres(const char* data_file_name);
void modify_record(const char* data_file_name);
void delete_record(const char* data_file_name);
void insert_record(const char* data_file_name);
