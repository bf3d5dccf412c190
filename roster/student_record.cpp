// The process-wide roster and the average rule.
#include "roster/student_record.h"

Roster roster;

void update_average(StudentRecord& record)
{
    // The sum is kept in double precision: summing in float32 gives other averages for
    // ordinary scores such as 99.9, 88.8, 77.7 and 66.6.
    double sum = record.scores[0];
    for (int i = 1; i < SCORE_COUNT; ++i)
        sum += record.scores[i];
    record.average = static_cast<float>(sum / 4.0);
}
