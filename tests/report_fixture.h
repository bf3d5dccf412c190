// The class of the report tests, six students whose figures the tests work out by hand: a tie
// in the ranking, a score that is NaN and one that is infinite, scores on every band's edge,
// averages that lie exactly halfway between two one-decimal values, a name that is markup,
// one with a control byte, and a gender stored as empty text.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "harness.h"

namespace harness {

inline std::vector<StudentRecord> report_class_records()
{
    const float inf = std::numeric_limits<float>::infinity();
    return {
        make_record(1001, "张三", "男", 2003, 5, {90, 85, 77.5f, 60}),           // average 78.125
        make_record(1002, "李四", "女", 2004, 11, {60, 70, 80, 90}),             // 75
        make_record(1003, "<b>&", "男", 2002, 1, {59.5f, 69.5f, 89.5f, 100}),    // 79.625
        make_record(1004, "王五", "女", 2001, 2, {90, std::nanf(""), 70, 80}),   // NaN
        make_record(1005, "赵六", "", 2003, 7, {45, inf, 80, 95}),               // inf
        make_record(1006, "A\x01" "B", "女", 2002, 9, {80, 80, 76.25f, 76.25f}), // 78.125
    };
}

}  // namespace harness
