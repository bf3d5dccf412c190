// The class report's figures, in process: the fixture's figures worked out by hand, the
// bands' edges, the ranking's shared places, an empty class, and the one decimal of a figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "harness.h"
#include "operations/report_wording.h"
#include "platform/report_date.h"
#include "report_fixture.h"
#include "roster/class_report.h"

using namespace harness;

namespace {

// Puts record i into slot i, so the slot numbers the tests expect are positions in the list given
// here. The list may hold at most ROSTER_CAPACITY records, which is not checked.
Roster roster_of(const std::vector<StudentRecord>& records)
{
    Roster roster{};
    roster.count = static_cast<int>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        roster.records[i] = records[i];
    return roster;
}

// Copies the slots into a plain vector, so that EXPECT_EQ can compare them with a written-out list
// and print both.
std::vector<int> slots_of(const PerRecord<int>& slots)
{
    return {slots.begin(), slots.end()};
}

// The expected figures of one subject. There is no mean here, because the test derives it from sum
// and count.
struct SubjectCase {
    const char* label;
    int count, invalid;
    double sum, median, deviation;
    float highest, lowest;
    // Every slot that shares the extreme, in roster order: 90 stands in slots 0 and 3 of the first
    // course, so its highest_slots are {0, 3}.
    std::vector<int> highest_slots, lowest_slots;
    int passed, excellent;
    // The bands add up to count, as invalid scores are in none of them. For 90 60 59.5 90 45 80
    // they are 2 below 60, 1 in the sixties, none in the seventies, 1 in the eighties and 2 from
    // 90 up.
    std::array<int, BAND_COUNT> bands;
};

// Worked out by hand from report_fixture.h, slot by slot:
//   计算机导论 90 60 59.5 90 45 80: sum 424.5, mean 70.75; sorted 45 59.5 60 80 90 90, median
//     (60 + 80) / 2; squared deviations 370.5625 115.5625 126.5625 370.5625 663.0625 85.5625,
//     1731.875 / 6 = 288.6458..., deviation 16.9896...
//   高等数学 85 70 69.5 NaN inf 80: four valid, sum 304.5, mean 76.125; median (70 + 80) / 2;
//     squares 78.765625 37.515625 43.890625 15.015625, 175.1875 / 4, deviation 6.6179...
//   英语 77.5 80 89.5 70 80 76.25: sum 473.25, mean 78.875; median (77.5 + 80) / 2; squares
//     1.890625 1.265625 112.890625 78.765625 1.265625 6.890625, 202.96875 / 6, deviation 5.8162...
//   C语言 60 90 100 80 95 76.25: sum 501.25, mean 83.5417; median (80 + 90) / 2; 1063.8021 / 6,
//     deviation 13.3154...
//   平均 78.125 75 79.625 NaN inf 78.125: sum 310.875, mean 77.71875; median (78.125 + 78.125) / 2;
//     squares 0.1650390625 7.3916015625 3.6337890625 0.1650390625, 11.35546875 / 4, deviation 1.6849...
const SubjectCase FIXTURE_SUBJECTS[SUBJECT_COUNT] = {
    {"计算机导论", 6, 0, 424.5, 70, 16.98958, 90, 45, {0, 3}, {4}, 4, 2, {2, 1, 0, 1, 2}},
    {"高等数学", 4, 2, 304.5, 75, 6.61792, 85, 69.5f, {0}, {2}, 4, 0, {0, 1, 1, 2, 0}},
    {"英语", 6, 0, 473.25, 78.75, 5.81620, 89.5f, 70, {2}, {3}, 6, 0, {0, 0, 3, 3, 0}},
    {"C语言", 6, 0, 501.25, 85, 13.31542, 100, 60, {2}, {0}, 6, 3, {0, 1, 1, 1, 3}},
    {"平均", 4, 2, 310.875, 78.125, 1.68489, 79.625f, 75, {2}, {1}, 4, 0, {0, 0, 4, 0, 0}},
};

TEST(ClassReport, FiguresOfEachSubjectAreTheOnesWorkedOutByHand)
{
    Roster roster = roster_of(report_class_records());
    ClassReport report = make_class_report(roster);
    EXPECT_EQ(report.students, 6);
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        const SubjectCase& c = FIXTURE_SUBJECTS[subject];
        const SubjectFigures& figures = report.subject(subject);
        EXPECT_EQ(figures.count, c.count) << c.label;
        EXPECT_EQ(figures.invalid, c.invalid) << c.label;
        // Compared exactly: the fixture's valid values are multiples of 1/8, so a double holds
        // their sums without rounding.
        EXPECT_EQ(figures.sum, c.sum) << c.label;
        // No row of the table has a count of 0, so the division is defined. The quotient may need
        // rounding, hence the comparison within a few units in the last place.
        EXPECT_DOUBLE_EQ(figures.mean, c.sum / c.count) << c.label;
        EXPECT_EQ(figures.median, c.median) << c.label;
        // The table gives the deviation to five decimals, at most 0.000005 away from the true
        // value; the tolerance leaves room for that.
        EXPECT_NEAR(figures.deviation, c.deviation, 1e-5) << c.label;
        EXPECT_EQ(figures.highest, c.highest) << c.label;
        EXPECT_EQ(figures.lowest, c.lowest) << c.label;
        EXPECT_EQ(slots_of(figures.highest_slots), c.highest_slots) << c.label;
        EXPECT_EQ(slots_of(figures.lowest_slots), c.lowest_slots) << c.label;
        EXPECT_EQ(figures.passed, c.passed) << c.label;
        EXPECT_EQ(figures.excellent, c.excellent) << c.label;
        EXPECT_EQ(figures.bands, c.bands) << c.label;
    }
}

TEST(ClassReport, RankingSharesPlacesAndPutsAveragesThatAreNotFiniteLast)
{
    ClassReport report = make_class_report(roster_of(report_class_records()));
    // 79.625, then 78.125 twice in roster order, then 75 in fourth place; NaN and inf unranked.
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {0, 2}, {5, 2}, {1, 4}, {3, 0}, {4, 0}};
    // Pairs of slot and rank, in the report's order, so one comparison checks both the sorting and
    // the places. Rank 0 marks an average that is not finite.
    std::vector<std::pair<int, int>> ranking;
    for (const RankedStudent& student : report.ranking)
        ranking.emplace_back(student.slot, student.rank);
    EXPECT_EQ(ranking, expected);
}

TEST(ClassReport, GendersAsStoredInTheOrderTheyFirstAppear)
{
    ClassReport report = make_class_report(roster_of(report_class_records()));
    // An ASSERT, because the loop below indexes three entries and must not run when there are
    // fewer.
    ASSERT_EQ(report.genders.size(), 3u);
    // 男: 78.125 and 79.625; 女: 75 and 78.125, and NaN; the empty text: inf alone.
    const struct {
        std::string gender;
        // count takes the finite averages and invalid the others, so the two add up to students: 2
        // + 1 = 3 for the second gender.
        int students, count, invalid;
        double sum;
    } expected[] = {{gbk("男"), 2, 2, 0, 157.75}, {gbk("女"), 3, 2, 1, 153.125}, {"", 1, 0, 1, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const GenderFigures& figures = report.genders[i];
        EXPECT_EQ(figures.gender_text(), expected[i].gender) << i;
        EXPECT_EQ(figures.students, expected[i].students) << i;
        EXPECT_EQ(figures.count, expected[i].count) << i;
        EXPECT_EQ(figures.invalid, expected[i].invalid) << i;
        EXPECT_EQ(figures.sum, expected[i].sum) << i;
    }
}

TEST(ClassReport, BandsAreHalfOpen)
{
    // Each inner edge is tried from both sides: a band includes its lower edge and excludes its
    // upper one. nextafter gives the largest float below 60 or 90, which must still fall in the
    // lower band. The outer bands have no limit, so -5 goes to band 0 and 150 to band 4.
    const struct {
        float score;
        int band;
    } cases[] = {
        {-5, 0}, {0, 0}, {59.99f, 0}, {std::nextafter(60.0f, 0.0f), 0}, {60, 1}, {69.99f, 1},
        {70, 2}, {79.99f, 2}, {80, 3}, {std::nextafter(90.0f, 0.0f), 3}, {90, 4}, {100, 4}, {150, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(score_band(c.score), c.band) << c.score;
}

TEST(ClassReport, AClassWithoutScoresHasNoFigures)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        std::vector<StudentRecord> records;
        int invalid;
    };
    // The second case sets the average to inf as well, because report.subjects includes the
    // average and the loop expects one invalid value in each subject. NaN and both infinities must
    // all count as invalid.
    const Case cases[] = {
        {"no students", {}, 0},
        {"every score invalid", {with_average(make_record(1, "A", "B", 1, 1, {inf, -inf, std::nanf(""), inf}), inf)}, 1},
    };
    for (const Case& c : cases) {
        ClassReport report = make_class_report(roster_of(c.records));
        for (const SubjectFigures& figures : report.subjects) {
            EXPECT_EQ(figures.count, 0) << c.label;
            EXPECT_EQ(figures.invalid, c.invalid) << c.label;
            EXPECT_EQ(figure_text(figures, valid_count).text(), "0") << c.label;
            // These rows need at least one valid score, so without any they show a dash and not a
            // number; the count row above still shows 0.
            for (FigureRow row : {mean, median, highest, lowest, deviation, pass_rate, excellence_rate})
                EXPECT_EQ(figure_text(figures, row).text(), gbk("—")) << c.label << " row " << row;
            EXPECT_TRUE(figures.highest_slots.empty() && figures.lowest_slots.empty()) << c.label;
        }
    }
}

TEST(ClassReport, OneRecordIsItsOwnMedianHighestAndLowest)
{
    // 85.25 is exact in binary, so its one decimal is a true half and goes up to 85.3. The third
    // course's 59 lies just under the pass mark, which gives the 0.0% further down.
    ClassReport report = make_class_report(roster_of({make_record(7, "A", "B", 1, 1, {85.25f, 90, 59, 100})}));
    const SubjectFigures& first = report.subjects[0];
    EXPECT_EQ(figure_text(first, mean).text(), "85.3");
    EXPECT_EQ(figure_text(first, median).text(), "85.3");
    EXPECT_EQ(figure_text(first, deviation).text(), "0.0");
    EXPECT_EQ(figure_text(first, pass_rate).text(), "100.0%");
    EXPECT_EQ(figure_text(first, excellence_rate).text(), "0.0%");
    EXPECT_EQ(figure_text(report.subjects[2], pass_rate).text(), "0.0%");
    EXPECT_EQ(slots_of(first.highest_slots), std::vector<int>{0});
    EXPECT_EQ(slots_of(first.lowest_slots), std::vector<int>{0});
    ASSERT_EQ(report.ranking.size(), 1u);
    EXPECT_EQ(report.ranking[0].rank, 1);
}

// Halves go away from zero wherever the exact quotient is a half, as the listing rounds a
// stored value; the rest to the nearest.
TEST(ReportWording, OneDecimalRoundsAsTheListingDoes)
{
    // Numerator and denominator are passed apart so that the exact quotient decides: 425.25 / 5 is
    // 85.05, which no double holds exactly, yet it must give 85.1. A result that rounds to zero
    // loses its minus sign (-0.04 gives 0.0), and large values are written out without an
    // exponent.
    const struct {
        double numerator;
        int denominator;
        const char* text;
    } cases[] = {
        {85.25, 1, "85.3"},      {85.75, 1, "85.8"},    {-0.25, 1, "-0.3"},   {85.2, 1, "85.2"},
        {341, 4, "85.3"},        {425.25, 5, "85.1"},   {-425.25, 5, "-85.1"}, {424.75, 5, "85.0"},
        {200, 3, "66.7"},        {100, 3, "33.3"},      {100, 16, "6.3"},     {0, 1, "0.0"},
        {-0.0, 1, "0.0"},        {-0.04, 1, "0.0"},     {0.04, 1, "0.0"},      {99.96, 1, "100.0"},  {16777216.5, 1, "16777216.5"},
        {1e17, 1, "100000000000000000.0"},
        {3.4028234663852886e38, 1, "340282346638528860000000000000000000000.0"},
        {std::nan(""), 1, "nan"}, {HUGE_VAL, 1, "inf"},  {-HUGE_VAL, 1, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one_decimal(c.numerator, c.denominator).text(), c.text) << c.numerator << " / " << c.denominator;
}

// Each shown figure is rounded on its exact value, halves away from zero: the classes are
// built so that the exact figure is a half or lies on the other side of one from its double.
TEST(ClassReport, FiguresAreRoundedOnTheirExactValues)
{
    // 2^-10. The pair tiny and -tiny has mean 0 and deviation 2^-10, about 0.00098, which must
    // show as 0.0.
    const float tiny = std::ldexp(1.0f, -10);
    // Four equal scores and a fifth that is d higher have a deviation of 2d / 5, so d = 1/8 gives
    // exactly 0.05, 3/8 gives 0.15 and 9/8 gives 0.45. The case with nextafter lowers d by one
    // float step, and the shown figure has to drop from 0.2 to 0.1.
    struct Case {
        const char* label;
        std::vector<float> scores;  // of the first course
        FigureRow row;
        const char* shown;
    } cases[] = {
        // 4 (3/8)^2 / 25 = 9/400: exactly 0.15, whose double lies below it and its square root too.
        {"deviation exactly 0.15", {80, 80, 80, 80, 80.375f}, deviation, "0.2"},
        {"deviation exactly 0.05", {80, 80, 80, 80, 80.125f}, deviation, "0.1"},
        {"deviation exactly 0.45", {80, 80, 80, 80, 81.125f}, deviation, "0.5"},
        {"deviation exactly 0.25", {70, 70.5f}, deviation, "0.3"},
        {"deviation just below 0.15", {80, 80, 80, 80, std::nextafter(80.375f, 0.0f)}, deviation, "0.1"},
        {"deviation of the smallest held values", {tiny, -tiny}, deviation, "0.0"},
        {"deviation of 1024 and -1024", {1024, -1024}, deviation, "1024.0"},
        {"deviation beyond the held values, in doubles", {5000, 5001}, deviation, "0.5"},
        {"mean 85.05: 425.25 / 5", {85, 85, 85, 85, 85.25f}, mean, "85.1"},
        {"mean -85.05", {-85, -85, -85, -85, -85.25f}, mean, "-85.1"},
        {"median 70.25, the mean of the middle two", {70, 90, 70.5f, 10}, median, "70.3"},
        {"lowest -0.0", {-0.0f, 5}, lowest, "0.0"},
    };
    for (const Case& c : cases) {
        std::vector<StudentRecord> records;
        // Each score becomes a record of its own. The other courses are filled with 0, so only
        // subjects[0] means anything here.
        for (float score : c.scores)
            records.push_back(make_record(1, "A", "B", 1, 1, {score, 0, 0, 0}));
        ClassReport report = make_class_report(roster_of(records));
        EXPECT_EQ(figure_text(report.subjects[0], c.row).text(), c.shown) << c.label;
    }
}

// SOURCE_DATE_EPOCH fixes the date, by the UTC day; a value that is no whole number of
// seconds up to the end of 9999 leaves the date to the clock.
TEST(ReportDate, SourceDateEpochIsTheDayInUtc)
{
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // tm_year counts from 1900 and tm_mon from 0. The values are copied out at once, because
    // localtime may reuse its storage on a later call.
    const CalendarDate today = {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
    // The pair 1798675199 and 1798675200 lies on either side of midnight UTC. 951782400 is a leap
    // day, while 4107542400, 59 days into 2100, is already March 1, as that year has no February
    // 29.
    const struct {
        const char* value;
        CalendarDate date;
    } cases[] = {
        {"0", {1970, 1, 1}},           {"951782400", {2000, 2, 29}},  {"1798675199", {2026, 12, 30}},
        {"1798675200", {2026, 12, 31}}, {"4107542400", {2100, 3, 1}}, {"253402300799", {9999, 12, 31}},
        {"253402300800", today},       {"-1", today},                  {"12a", today},
        {"", today},                   {" 1", today},
    };
    for (const auto& c : cases) {
        // The last argument makes setenv overwrite the value of the case before. The loop relies
        // on report_date reading the variable anew at each call.
        setenv("SOURCE_DATE_EPOCH", c.value, 1);
        CalendarDate date = report_date();
        EXPECT_EQ(date_text(date), date_text(c.date)) << c.value;
    }
    // The environment belongs to the whole process, so the variable is removed before the clock's
    // date is checked and before other tests run.
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(date_text(report_date()), date_text(today));
    // Month and day are written without leading zeros.
    EXPECT_EQ(date_text({2026, 1, 5}), gbk("2026年1月5日"));
}

}  // namespace
