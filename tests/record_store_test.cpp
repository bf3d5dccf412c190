// The average rule alone: the stored float32 bytes for scores where summing in single
// precision, or rounding the halfway quotient the wrong way, would give other bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"
#include "roster/student_record.h"

using namespace harness;

namespace {

std::string average_bytes(std::array<float, 4> scores)
{
    StudentRecord record{};
    std::memcpy(record.scores, scores.data(), sizeof record.scores);
    update_average(record);
    return hex(std::string_view(reinterpret_cast<const char*>(&record.average), sizeof record.average));
}

TEST(UpdateAverage, StoresTheDoublePrecisionMeanRoundedOnceToFloat)
{
    struct Case {
        const char* label;
        std::array<float, 4> scores;
        const char* bytes;
    } cases[] = {
        {"78.125 exactly", {90, 85, 77.5f, 60}, "00 40 9c 42 "},
        {"83.25, where a float sum gives 83.25000762939453125", {99.9f, 88.8f, 77.7f, 66.6f}, "00 80 a6 42 "},
        {"a quotient halfway between two floats goes to the even one", {60, 60, 60, 59.9f}, "66 e6 6f 42 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(average_bytes(c.scores), c.bytes) << c.label;
}

}  // namespace
