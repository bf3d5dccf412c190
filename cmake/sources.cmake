# The program's sources, one list for the program, its tests and the fuzz targets: every
# source but the entry (app/main.cpp), with the platform's twins for the system built for.
# Paths are relative to the project's root. Everything that calls the operating system lives
# in platform/, one file per concern, with a twin for each platform; the portable code never
# sees a system header.
if(WIN32)
  set(ROSTER_PLATFORM_SOURCES
    platform/windows/arguments.cpp
    platform/windows/console_charset.cpp
    platform/windows/console_output.cpp
    platform/windows/data_file.cpp
    platform/windows/file_path.cpp
    platform/windows/file_protection.cpp
    platform/windows/folder_name.cpp
    platform/windows/held_file.cpp
    platform/windows/input_file.cpp
    platform/windows/line_input.cpp
    platform/windows/output_file.cpp
    platform/windows/random.cpp
    platform/windows/standard_streams.cpp
    platform/windows/system_failure.cpp
    platform/windows/terminal.cpp
    platform/windows/wide_text.cpp
  )
else()
  set(ROSTER_PLATFORM_SOURCES
    platform/posix/arguments.cpp
    platform/posix/character_editing.cpp
    platform/posix/console_charset.cpp
    platform/posix/console_output.cpp
    platform/posix/data_file.cpp
    platform/posix/folder_name.cpp
    platform/posix/input_file.cpp
    platform/posix/line_display.cpp
    platform/posix/line_input.cpp
    platform/posix/output_file.cpp
    platform/posix/standard_streams.cpp
    platform/posix/system_failure.cpp
    platform/posix/terminal.cpp
    platform/linux/random.cpp
  )
endif()

set(ROSTER_SOURCES
  ${ROSTER_PLATFORM_SOURCES}
  platform/command_options.cpp
  platform/console_characters.cpp
  platform/key_reader.cpp
  platform/locale_name.cpp
  platform/report_date.cpp
  platform/save_check.cpp
  platform/temporary_name.cpp
  roster/student_record.cpp
  roster/roster_file.cpp
  roster/roster_csv.cpp
  roster/csv_encoding.cpp
  roster/class_report.cpp
  console/charset.cpp
  console/output.cpp
  console/shown_text.cpp
  console/line_source.cpp
  console/input_stream.cpp
  console/terminal.cpp
  console/record_form.cpp
  console/listing.cpp
  console/text_line.cpp
  console/roster_storage.cpp
  console/command_output.cpp
  console/failure_text.cpp
  console/session.cpp
  operations/enter_records.cpp
  operations/sort_by_average.cpp
  operations/query_roster.cpp
  operations/modify_record.cpp
  operations/delete_record.cpp
  operations/insert_record.cpp
  operations/elect_cadres.cpp
  operations/record_search.cpp
  operations/export_csv.cpp
  operations/import_csv.cpp
  operations/csv_table.cpp
  operations/list_roster.cpp
  operations/report_wording.cpp
  operations/report_text.cpp
  operations/report_html.cpp
  operations/report_class.cpp
  app/main_menu.cpp
  app/command_line.cpp
)

# The file calls of loads and saves (platform/posix/file_calls.h, platform/windows/file_calls.h),
# chosen by the build: the system's for the program, the fault plan's for the fault build
# (roster-faults, the tests, the fuzz targets), whose plan both systems read alike.
if(WIN32)
  set(ROSTER_FILE_CALLS_SOURCES platform/windows/file_calls.cpp)
  set(ROSTER_FAULT_FILE_CALLS_SOURCES platform/windows/fault_file_calls.cpp platform/fault_plan.cpp)
else()
  set(ROSTER_FILE_CALLS_SOURCES platform/posix/file_calls.cpp)
  set(ROSTER_FAULT_FILE_CALLS_SOURCES platform/posix/fault_file_calls.cpp platform/posix/memory_folder.cpp
      platform/fault_plan.cpp)
endif()
