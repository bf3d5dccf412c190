// The class report's figures, computed in double precision from the stored float values: a
// sum of 40 floats, and their squares, stay exact or nearly so, and nothing overflows even
// for the largest float. Beside them, the sums in whole units that decide the deviation exactly.
#include "roster/class_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

double median_of(float* values, int count)
{
    // Only the middle values are needed: partition around them, no whole sort.
    int middle = count / 2;
    std::nth_element(values, values + middle, values + count);
    if (count % 2 == 1)
        return values[middle];
    float below = *std::max_element(values, values + middle);
    return (static_cast<double>(below) + values[middle]) / 2;
}

// Adds a value to the exact sums, or gives them up when it is no whole number of units.
void add_exactly(ExactSums& exact, float value)
{
    if (!exact.held)
        return;
    constexpr double PER_UNIT = 8589934592.0;  // 2^33
    static_assert(EXACT_UNIT_EXPONENT == -33);
    double units = static_cast<double>(value) * PER_UNIT;  // exact: a power of two
    if (!(std::fabs(value) <= EXACT_LIMIT) || units != static_cast<double>(static_cast<std::int64_t>(units))) {
        exact.held = false;
        return;
    }
    auto whole = static_cast<std::int64_t>(units);  // at most 2^43 in magnitude
    exact.sum += whole;
    ExactSquares magnitude = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
    exact.squares += magnitude * magnitude;
}

// Fills one subject's figures where they lie (they hold the lists of slots); they start empty.
void fill_figures(const Roster& roster, int subject, SubjectFigures& figures)
{
    float values[ROSTER_CAPACITY];
    double sum = 0;
    for (int slot = 0; slot < roster.count; ++slot) {
        float value = subject_value(roster.records[slot], subject);
        if (!std::isfinite(value)) {
            ++figures.invalid;
            continue;
        }
        bool first = figures.count == 0;
        if (first || value > figures.highest) {
            figures.highest = value;
            figures.highest_slots.clear();
        }
        if (value == figures.highest)
            figures.highest_slots.push_back(slot);
        if (first || value < figures.lowest) {
            figures.lowest = value;
            figures.lowest_slots.clear();
        }
        if (value == figures.lowest)
            figures.lowest_slots.push_back(slot);
        values[figures.count++] = value;
        sum += value;
        add_exactly(figures.exact, value);
        ++figures.bands[static_cast<std::size_t>(score_band(value))];
    }
    if (figures.count == 0)
        return;
    figures.passed = figures.count - figures.band(0);
    figures.excellent = figures.band(BAND_COUNT - 1);
    figures.sum = sum;
    figures.mean = sum / figures.count;
    double squares = 0;
    for (int i = 0; i < figures.count; ++i)
        squares += (values[i] - figures.mean) * (values[i] - figures.mean);
    figures.deviation = std::sqrt(squares / figures.count);
    figures.median = median_of(values, figures.count);
}

void fill_ranking(const Roster& roster, PerRecord<RankedStudent>& ranking)
{
    struct Entry {
        float average;
        int slot;
    };
    Entry finite[ROSTER_CAPACITY];
    int count = 0;
    for (int slot = 0; slot < roster.count; ++slot)
        if (std::isfinite(roster.records[slot].average))
            finite[count++] = {roster.records[slot].average, slot};
    // Highest first; equal averages in roster order.
    std::sort(finite, finite + count, [](const Entry& a, const Entry& b) {
        return a.average > b.average || (a.average == b.average && a.slot < b.slot);
    });
    for (int i = 0; i < count; ++i) {
        bool tied = i > 0 && finite[i].average == finite[i - 1].average;
        ranking.push_back({finite[i].slot, tied ? ranking[static_cast<std::size_t>(i) - 1].rank : i + 1});
    }
    for (int slot = 0; slot < roster.count; ++slot)
        if (!std::isfinite(roster.records[slot].average))
            ranking.push_back({slot, 0});
}

// A gender text of at most GENDER_SIZE bytes and its length as one number, compared at once.
std::uint64_t gender_key(const StudentRecord& record)
{
    static_assert(GENDER_SIZE < 8);
    std::uint64_t length = field_length(record.gender);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, record.gender, GENDER_SIZE);
    // The bytes after the text carry no meaning: only the text's own bytes count.
    std::uint64_t text = length == 0 ? 0 : bytes & (~std::uint64_t{0} >> (64 - 8 * length));
    return text << 8 | length;
}

void fill_genders(const Roster& roster, PerRecord<GenderFigures>& genders)
{
    std::uint64_t keys[ROSTER_CAPACITY];
    for (int slot = 0; slot < roster.count; ++slot) {
        const StudentRecord& record = roster.records[slot];
        std::uint64_t key = gender_key(record);
        std::size_t found = 0;
        while (found < genders.size() && keys[found] != key)
            ++found;
        if (found == genders.size()) {
            keys[found] = key;
            GenderFigures first;
            first.gender_size = field_length(record.gender);
            std::memcpy(first.gender, record.gender, first.gender_size);
            genders.push_back(first);
        }
        GenderFigures& figures = genders[found];
        ++figures.students;
        if (std::isfinite(record.average)) {
            ++figures.count;
            figures.sum += record.average;
        } else {
            ++figures.invalid;
        }
    }
    for (GenderFigures& figures : genders)
        if (figures.count > 0)
            figures.mean = figures.sum / figures.count;
}

}  // namespace

bool has_invalid_values(const ClassReport& report)
{
    return std::any_of(report.subjects.begin(), report.subjects.end(),
                       [](const SubjectFigures& figures) { return figures.invalid > 0; });
}

bool deviation_at_least(const SubjectFigures& figures, std::uint64_t twentieths)
{
    // The values are x_i = k_i 2^-33; with S = sum k_i and Q = sum k_i^2 the variance is
    // (nQ - S^2) / n^2 2^-66, so the deviation is at least t / 20 exactly when
    // 400 (nQ - S^2) >= t^2 n^2 2^66. The deviation is at most 2^10, below 20481 / 20: a
    // larger t is never reached, and below that bound both sides stay under 2^106.
    constexpr std::uint64_t BEYOND = 20481;
    if (twentieths >= BEYOND)
        return false;
    auto n = static_cast<ExactSquares>(figures.count);
    ExactSum sum = figures.exact.sum;
    ExactSquares sum_magnitude = static_cast<ExactSquares>(sum < 0 ? -sum : sum);
    ExactSquares spread = n * figures.exact.squares - sum_magnitude * sum_magnitude;  // never below 0
    ExactSquares boundary = static_cast<ExactSquares>(twentieths) * twentieths * n * n << 66;
    return 400 * spread >= boundary;
}

int score_band(float score)
{
    // Ten points a band from the pass mark up to excellence.
    return (score >= PASS_MARK) + (score >= 70) + (score >= 80) + (score >= EXCELLENCE_MARK);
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
        fill_figures(roster, subject, report.subject(subject));
    fill_ranking(roster, report.ranking);
    fill_genders(roster, report.genders);
    return report;
}
