// The date that a report bears.
#pragma once

struct CalendarDate {
    int year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};

// The day of SOURCE_DATE_EPOCH, in UTC, where that variable holds a whole number of seconds
// since 1970-01-01 00:00 UTC (a page made again gives the same bytes); otherwise today, as the
// local clock has it. A value that is no such number (or beyond the year 9999) is not used.
CalendarDate report_date();
