// The class report's words and how its figures are written, for the console's text and the
// HTML page alike: every heading and label of the report is here, Chinese text in GBK, and
// nowhere else.
#pragma once

#include <string>

#include "roster/class_report.h"

extern const char REPORT_TITLE[];          // the report's heading
extern const char REPORT_DATA_FILE[];      // before the data file's name
extern const char REPORT_STUDENTS[];       // before the number of students
extern const char REPORT_FIGURES[];        // heading of the table of figures
extern const char REPORT_FIGURE_COLUMN[];  // over the figures' names
extern const char REPORT_SUBJECT_COLUMN[];  // over the subjects' names
extern const char REPORT_STUDENTS_COLUMN[]; // over the students who have a figure
extern const char REPORT_BAND_COLUMN[];     // over the bands' names
extern const char REPORT_INVALID_NOTE[];   // what an invalid score is, under the table
extern const char REPORT_EXTREMES[];       // heading of who has the highest and lowest
extern const char REPORT_HIGHEST[];
extern const char REPORT_LOWEST[];
extern const char REPORT_BANDS[];          // heading of the score bands
extern const char REPORT_BAND_CHART[];     // after a subject's name: the caption of its chart
extern const char REPORT_RANKING[];        // heading of the class ranked by average
extern const char REPORT_UNRANKED[];       // the place of a student whose average is not finite
extern const char REPORT_UNRANKED_NOTE[];  // under the ranking when some average is not finite
extern const char REPORT_GENDERS[];        // heading of the mean average of each gender
extern const char REPORT_EMPTY_GENDER[];   // a gender stored as empty text
extern const char REPORT_NONE[];           // a figure of no scores
extern const char REPORT_NO_STUDENTS[];    // in place of an empty list of students
extern const char REPORT_NAME_SEPARATOR[];

// The four courses in field order, then the average.
extern const char* const SUBJECT_NAMES[SUBJECT_COUNT];

// The figures of each subject, in the order the table shows them.
enum FigureRow { valid_count, invalid_count, mean, median, highest, lowest, deviation, pass_rate, excellence_rate };
inline constexpr int FIGURE_ROW_COUNT = 9;
extern const char* const FIGURE_NAMES[FIGURE_ROW_COUNT];

// Each band's grade and its scores, below 60 first.
extern const char* const BAND_GRADES[BAND_COUNT];
extern const char* const BAND_RANGES[BAND_COUNT];

inline constexpr int RANKING_COLUMN_COUNT = 5;
extern const char* const RANKING_COLUMNS[RANKING_COLUMN_COUNT];  // rank, number, name, gender, average
inline constexpr int GENDER_COLUMN_COUNT = 4;
extern const char* const GENDER_COLUMNS[GENDER_COLUMN_COUNT];  // gender, students, mean, invalid

// numerator / denominator with one decimal, exact halves away from zero as the listing
// rounds (85.25 shows as 85.3, and so does 426.25 / 5): the rounding is decided on the exact
// quotient wherever the numerator is exact, as sums of scores are. ASCII; "nan", "inf" or
// "-inf" for a value that is not finite; from 10^17 on, 17 significant digits and zeros.
std::string one_decimal(double numerator, int denominator = 1);

// The figure as the report shows it (GBK): REPORT_NONE when the subject has no scores,
// a rate as a percentage with one decimal.
std::string figure_text(const SubjectFigures& figures, FigureRow row);

// The mean of a sum of count values, REPORT_NONE when count is 0 (GBK).
std::string mean_text(double sum, int count);
