// The figures of a class report: for each course and for the average, how many scores, their
// mean, median, extremes and spread, the pass and excellence counts and the score bands; the
// class ranked by average; the mean average of each gender. Pure functions over a roster;
// the words and the layout are the renderings' part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "roster/student_record.h"

// The subjects of the report: the four courses in field order, then the stored average.
inline constexpr int SUBJECT_COUNT = SCORE_COUNT + 1;
inline constexpr int AVERAGE_SUBJECT = SCORE_COUNT;

// The score bands, each half-open: below 60, 60 to under 70, 70 to under 80, 80 to under 90,
// 90 and above.
inline constexpr int BAND_COUNT = 5;
inline constexpr float PASS_MARK = 60;        // a pass is 60 or more
inline constexpr float EXCELLENCE_MARK = 90;  // excellent is 90 or more

// The band of a finite score, 0 (below 60) to 4 (90 and above).
int score_band(float score);

// The value of a subject for one record: scores[subject], or the stored average.
float subject_value(const StudentRecord& record, int subject);

// At most one entry for each record of a roster, held in place (a report allocates nothing).
template <typename T>
class PerRecord {
public:
    void push_back(const T& item) { items_[size_++] = item; }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }

private:
    std::array<T, ROSTER_CAPACITY> items_;
    std::size_t size_ = 0;
};

// A subject's values as whole numbers of 2^-33, where each of them is such a multiple of at most
// 2^10 in magnitude (0 and every float of magnitude 2^-10 to 2^10 is): the sum of 40 of them
// and of their squares then hold exactly, and so the deviation can be decided exactly.
__extension__ typedef __int128 ExactSum;
__extension__ typedef unsigned __int128 ExactSquares;
inline constexpr int EXACT_UNIT_EXPONENT = -33;  // the unit is 2^-33
inline constexpr float EXACT_LIMIT = 1024;       // 2^10

struct ExactSums {
    bool held = true;  // false once a value is no such multiple: then the sums mean nothing
    ExactSum sum = 0;
    ExactSquares squares = 0;
};

struct SubjectFigures {
    int count = 0;    // finite values; every figure below is over these alone
    int invalid = 0;  // NaN or infinite values, left out of everything else
    // With count 0 the figures below have no value.
    double sum = 0;   // exact for any scores a class has: floats of a few decimals
    double mean = 0;  // sum / count
    double median = 0;     // the middle value, or the mean of the two middle ones
    double deviation = 0;  // population standard deviation, in double precision
    ExactSums exact;       // the same values exactly, where they can be held so
    float highest = 0;
    float lowest = 0;
    PerRecord<int> highest_slots;  // every record with the highest value, roster order
    PerRecord<int> lowest_slots;
    int passed = 0;     // values of PASS_MARK or more
    int excellent = 0;  // values of EXCELLENCE_MARK or more
    std::array<int, BAND_COUNT> bands{};

    // How many values fall in a band, 0 to BAND_COUNT - 1 (bands are counted with int).
    int band(int index) const { return bands[static_cast<std::size_t>(index)]; }
};

// One line of the ranking: the record's slot and its rank, 0 for an average that is not
// finite (such records are not ranked and come last).
struct RankedStudent {
    int slot;
    int rank;
};

// The records of one gender text, exactly as stored.
struct GenderFigures {
    char gender[GENDER_SIZE];  // the stored bytes up to the zero byte, gender_size of them
    std::size_t gender_size = 0;
    int students = 0;
    int count = 0;    // finite averages among them
    int invalid = 0;  // averages that are NaN or infinite
    double sum = 0;   // of the finite averages
    double mean = 0;  // sum / count; no value when count is 0

    std::string_view gender_text() const { return {gender, gender_size}; }
};

struct ClassReport {
    int students = 0;
    std::array<SubjectFigures, SUBJECT_COUNT> subjects;
    // Every record: by average, highest first; equal averages share the rank of the first of
    // them (1, 2, 2, 4) and keep roster order; averages that are not finite last, roster order.
    PerRecord<RankedStudent> ranking;
    PerRecord<GenderFigures> genders;  // in the order each gender first appears

    // The figures of a subject, 0 to SUBJECT_COUNT - 1 (subjects are counted with int).
    const SubjectFigures& subject(int index) const { return subjects[static_cast<std::size_t>(index)]; }
    SubjectFigures& subject(int index) { return subjects[static_cast<std::size_t>(index)]; }
};

ClassReport make_class_report(const Roster& roster);

// Whether some subject has a value that is NaN or infinite.
bool has_invalid_values(const ClassReport& report);

// Whether the population standard deviation is at least twentieths / 20, decided on the exact
// sums: the square of the boundary against the exact variance, both as fractions of whole
// numbers. Only where figures.exact.held and figures.count > 0.
bool deviation_at_least(const SubjectFigures& figures, std::uint64_t twentieths);
