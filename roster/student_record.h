// The one record type, the roster of them, the courses, and the rule that derives a record's
// average. The layout below is also the data file's record layout (see roster_file.h), so it is
// fixed to the byte and checked at compile time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int ROSTER_CAPACITY = 40;
inline constexpr int NAME_SIZE = 10;    // 9 bytes of GBK text and its zero byte
inline constexpr int GENDER_SIZE = 6;   // 5 bytes of GBK text and its zero byte
inline constexpr int SCORE_COUNT = 4;   // one for each of COURSE_NAMES
inline constexpr int RECORD_SIZE = 4 + NAME_SIZE + GENDER_SIZE + 4 + 4 + 4 * SCORE_COUNT + 4;

// Offset  Width  Field
//      0      4  number       int32, little-endian
//      4     10  name         GBK text ended by a zero byte inside the field
//     14      6  gender       GBK text ended by a zero byte inside the field
//     20      4  birth_year   int32
//     24      4  birth_month  int32
//     28     16  scores[4]    float32 each
//     44      4  average      float32, set only by update_average
// Bytes after a text's zero byte carry no meaning; they are kept, never cleared.
struct StudentRecord {
    std::int32_t number;
    char name[NAME_SIZE];
    char gender[GENDER_SIZE];
    std::int32_t birth_year;
    std::int32_t birth_month;
    float scores[SCORE_COUNT];
    float average;
};

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");
static_assert(sizeof(float) == 4 && sizeof(StudentRecord) == RECORD_SIZE && RECORD_SIZE == 48);
static_assert(offsetof(StudentRecord, number) == 0);
static_assert(offsetof(StudentRecord, name) == 4);
static_assert(offsetof(StudentRecord, gender) == 14);
static_assert(offsetof(StudentRecord, birth_year) == 20);
static_assert(offsetof(StudentRecord, birth_month) == 24);
static_assert(offsetof(StudentRecord, scores) == 28);
static_assert(offsetof(StudentRecord, average) == 44);

// Slots 0 to count-1 are the live records in roster order; later slots hold stale bytes.
struct Roster {
    std::int32_t count;
    StudentRecord records[ROSTER_CAPACITY];
    // Whether this run has given the roster any content yet: a load, a save, or a new roster
    // started. Until then the empty start-up roster must not be written over a stored one.
    bool in_use;
    // The data file's bytes as this run's last load read them: what a save that may not undo
    // another run's change expects to find in place. A load reads with room for one byte more
    // than the largest valid file, so any valid file is held whole.
    unsigned char loaded[4 + RECORD_SIZE * ROSTER_CAPACITY + 1];
    std::size_t loaded_size;
};

// The courses in score order (GBK): 计算机导论, 高等数学, 英语, C语言, as the form, the
// messages and the CSV header name them, and the listing's shorter column labels for them.
extern const char* const COURSE_NAMES[SCORE_COUNT];
extern const char* const COURSE_LABELS[SCORE_COUNT];  // 导论, 高数, 英语, C语言

// The course names one after the other with separator between them (GBK).
std::string joined_course_names(const char* separator);

// Sets average from the scores: summed in double precision in field order, divided by their count,
// rounded once to float32.
void update_average(StudentRecord& record);

// The length of a text field up to its zero byte, never past the field (a damaged file may
// leave a field without one).
template <std::size_t N>
std::size_t field_length(const char (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != '\0')
        ++length;
    return length;
}
