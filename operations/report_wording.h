// The class report's words and how its figures are written, for the console's text and the
// HTML page alike: every heading and label of the report is here, Chinese text in GBK, and
// nowhere else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/report_date.h"
#include "roster/class_report.h"

// What the report's heading shows beside its own words.
struct ReportHeading {
    std::string title_gbk;   // the class's title in GBK, '?' for what GBK cannot hold
    std::string title_utf8;  // the same title whole, for the page
    std::string data_file;   // the data file's name in GBK
    CalendarDate date;
};

extern const std::string_view REPORT_TITLE;          // what the report is, under the class's title
extern const std::string_view REPORT_DATE;           // before the report's date
extern const std::string_view REPORT_DATA_FILE;      // before the data file's name
extern const std::string_view REPORT_STUDENTS;       // before the number of students
extern const std::string_view REPORT_FIGURES;        // heading of the table of figures
extern const std::string_view REPORT_FIGURE_COLUMN;  // over the figures' names
extern const std::string_view REPORT_SUBJECT_COLUMN;  // over the subjects' names
extern const std::string_view REPORT_STUDENTS_COLUMN; // over the students who have a figure
extern const std::string_view REPORT_BAND_COLUMN;     // over the bands' names
extern const std::string_view REPORT_INVALID_NOTE;   // what an invalid score is, under the table
extern const std::string_view REPORT_EXTREMES;       // heading of who has the highest and lowest
extern const std::string_view REPORT_HIGHEST;
extern const std::string_view REPORT_LOWEST;
extern const std::string_view REPORT_BANDS;          // heading of the score bands
extern const std::string_view REPORT_BAND_LEGEND;    // each grade's scores, in one line
extern const std::string_view REPORT_BAND_CHART;     // after a subject's name: the caption of its chart
extern const std::string_view REPORT_RANKING;        // heading of the students' table, ranked by average
extern const std::string_view REPORT_UNRANKED;       // the place of a student whose average is not finite
extern const std::string_view REPORT_UNRANKED_NOTE;  // under the ranking when some average is not finite
extern const std::string_view REPORT_GENDERS;        // heading of the mean average of each gender
extern const std::string_view REPORT_EMPTY_GENDER;   // a gender stored as empty text
extern const std::string_view REPORT_NONE;           // a figure of no scores
extern const std::string_view REPORT_AVERAGE;        // the average as a subject
extern const std::string_view REPORT_NO_STUDENTS;    // in place of an empty list of students
extern const std::string_view REPORT_NAME_SEPARATOR;

// A subject's name: the course's own (COURSE_NAMES, in field order), or the average's.
std::string_view subject_name(int subject);

// A date as the report writes it, "2026年12月30日" (GBK).
std::string date_text(CalendarDate date);

// The tables of words are string views, their lengths known without counting.

// The figures of each subject, in the order the table shows them.
enum FigureRow { valid_count, invalid_count, mean, median, highest, lowest, deviation, pass_rate, excellence_rate };
inline constexpr int FIGURE_ROW_COUNT = 9;
extern const std::string_view FIGURE_NAMES[FIGURE_ROW_COUNT];

// Each band's grade and its scores, below 60 first.
extern const std::string_view BAND_GRADES[BAND_COUNT];
extern const std::string_view BAND_RANGES[BAND_COUNT];

// The students' table: number, name, gender, the four courses and the average, the place.
inline constexpr int STUDENT_COLUMN_COUNT = 3 + SUBJECT_COUNT + 1;
inline constexpr int FIRST_SUBJECT_COLUMN = 3;
std::string_view student_column(int column);
inline constexpr int GENDER_COLUMN_COUNT = 4;
extern const std::string_view GENDER_COLUMNS[GENDER_COLUMN_COUNT];  // gender, students, mean, invalid

// A figure as the report writes it, held without allocating: the longest is a float's 39
// digits with its sign, ".0" and "%".
struct FigureText {
    static constexpr std::size_t ROOM = 48;
    char bytes[ROOM];
    std::size_t size = 0;
    std::string_view text() const { return {bytes, size}; }
    void end_at(const char* at) { size = static_cast<std::size_t>(at - bytes); }  // at: in bytes
};

// numerator / denominator with one decimal, exact halves away from zero as the listing
// rounds (85.25 shows as 85.3, and so does 426.25 / 5): the rounding is decided on the exact
// quotient wherever the numerator is exact, as sums of scores are. ASCII; "nan", "inf" or
// "-inf" for a value that is not finite; from 10^17 on, 17 significant digits and zeros. A
// value that shows as zero has no sign ("0.0" for -0.0 and -0.04).
FigureText one_decimal(double numerator, int denominator = 1);

// The figure as the report shows it (GBK): REPORT_NONE when the subject has no scores,
// a rate as a percentage with one decimal. The deviation is rounded on its exact value where
// the class's values are held exactly (ExactSums), else on the double's.
FigureText figure_text(const SubjectFigures& figures, FigureRow row);

// The mean of a sum of count values, REPORT_NONE when count is 0 (GBK).
FigureText mean_text(double sum, int count);
