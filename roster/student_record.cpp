// The courses and the average rule.
#include "roster/student_record.h"

const char* const COURSE_NAMES[SCORE_COUNT] = {"计算机导论", "高等数学", "英语", "C语言"};
const char* const COURSE_LABELS[SCORE_COUNT] = {"导论", "高数", "英语", "C语言"};

std::string joined_course_names(const char* separator)
{
    std::string joined = COURSE_NAMES[0];
    for (int i = 1; i < SCORE_COUNT; ++i)
        joined.append(separator).append(COURSE_NAMES[i]);
    return joined;
}

void update_average(StudentRecord& record)
{
    // The sum is kept in double precision: summing in float32 gives other averages for
    // ordinary scores such as 99.9, 88.8, 77.7 and 66.6.
    double sum = record.scores[0];
    for (int i = 1; i < SCORE_COUNT; ++i)
        sum += record.scores[i];
    record.average = static_cast<float>(sum / SCORE_COUNT);
}
