// The class report's figures, computed in double precision from the stored float values: a
// sum of 40 floats, and their squares, stay exact or nearly so, and nothing overflows even
// for the largest float.
#include "roster/class_report.h"

#include <algorithm>
#include <cmath>

namespace {

void find_extremes(const Roster& roster, int subject, SubjectFigures& figures)
{
    bool first = true;
    for (int slot = 0; slot < roster.count; ++slot) {
        float value = subject_value(roster.records[slot], subject);
        if (!std::isfinite(value))
            continue;
        if (first || value > figures.highest) {
            figures.highest = value;
            figures.highest_slots.clear();
        }
        if (first || value < figures.lowest) {
            figures.lowest = value;
            figures.lowest_slots.clear();
        }
        first = false;
        if (value == figures.highest)
            figures.highest_slots.push_back(slot);
        if (value == figures.lowest)
            figures.lowest_slots.push_back(slot);
    }
}

double median_of(float* values, int count)
{
    std::sort(values, values + count);
    int middle = count / 2;
    if (count % 2 == 1)
        return values[middle];
    return (static_cast<double>(values[middle - 1]) + values[middle]) / 2;
}

SubjectFigures figures_of(const Roster& roster, int subject)
{
    SubjectFigures figures;
    float values[ROSTER_CAPACITY];
    double sum = 0;
    for (int slot = 0; slot < roster.count; ++slot) {
        float value = subject_value(roster.records[slot], subject);
        if (!std::isfinite(value)) {
            ++figures.invalid;
            continue;
        }
        values[figures.count++] = value;
        sum += value;
        figures.passed += value >= PASS_MARK;
        figures.excellent += value >= EXCELLENCE_MARK;
        ++figures.bands[score_band(value)];
    }
    if (figures.count == 0)
        return figures;
    figures.sum = sum;
    figures.mean = sum / figures.count;
    double squares = 0;
    for (int i = 0; i < figures.count; ++i)
        squares += (values[i] - figures.mean) * (values[i] - figures.mean);
    figures.deviation = std::sqrt(squares / figures.count);
    figures.median = median_of(values, figures.count);
    find_extremes(roster, subject, figures);
    return figures;
}

std::vector<RankedStudent> ranking_of(const Roster& roster)
{
    std::vector<RankedStudent> ranking;
    ranking.reserve(roster.count);
    for (int slot = 0; slot < roster.count; ++slot)
        if (std::isfinite(roster.records[slot].average))
            ranking.push_back({slot, 0});
    std::stable_sort(ranking.begin(), ranking.end(), [&](RankedStudent a, RankedStudent b) {
        return roster.records[a.slot].average > roster.records[b.slot].average;
    });
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        bool tied = i > 0 && roster.records[ranking[i].slot].average == roster.records[ranking[i - 1].slot].average;
        ranking[i].rank = tied ? ranking[i - 1].rank : static_cast<int>(i + 1);
    }
    for (int slot = 0; slot < roster.count; ++slot)
        if (!std::isfinite(roster.records[slot].average))
            ranking.push_back({slot, 0});
    return ranking;
}

std::vector<GenderFigures> genders_of(const Roster& roster)
{
    std::vector<GenderFigures> genders;
    for (int slot = 0; slot < roster.count; ++slot) {
        const StudentRecord& record = roster.records[slot];
        std::string gender(record.gender, field_length(record.gender));
        auto found = std::find_if(genders.begin(), genders.end(), [&](const GenderFigures& g) { return g.gender == gender; });
        if (found == genders.end())
            found = genders.insert(found, {gender});
        ++found->students;
        if (std::isfinite(record.average)) {
            ++found->count;
            found->sum += record.average;
        } else {
            ++found->invalid;
        }
    }
    for (GenderFigures& figures : genders)
        if (figures.count > 0)
            figures.mean = figures.sum / figures.count;
    return genders;
}

}  // namespace

int score_band(float score)
{
    static constexpr float BAND_TOPS[BAND_COUNT - 1] = {PASS_MARK, 70, 80, EXCELLENCE_MARK};
    int band = 0;
    while (band < BAND_COUNT - 1 && score >= BAND_TOPS[band])
        ++band;
    return band;
}

float subject_value(const StudentRecord& record, int subject)
{
    return subject == AVERAGE_SUBJECT ? record.average : record.scores[subject];
}

ClassReport make_class_report(const Roster& roster)
{
    ClassReport report;
    report.students = roster.count;
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
        report.subjects[subject] = figures_of(roster, subject);
    report.ranking = ranking_of(roster);
    report.genders = genders_of(roster);
    return report;
}
