// The report's Chinese words (compiled to GBK like every text of the program) and the one
// decimal of its figures.
#include "operations/report_wording.h"

#include "console/listing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

constexpr std::string_view REPORT_TITLE = "班级成绩分析报告";
constexpr std::string_view REPORT_DATE = "报告日期：";
constexpr std::string_view REPORT_DATA_FILE = "数据文件：";
constexpr std::string_view REPORT_STUDENTS = "学生人数：";
constexpr std::string_view REPORT_FIGURES = "各科成绩统计";
constexpr std::string_view REPORT_FIGURE_COLUMN = "项目";
constexpr std::string_view REPORT_SUBJECT_COLUMN = "科目";
constexpr std::string_view REPORT_STUDENTS_COLUMN = "学生";
constexpr std::string_view REPORT_BAND_COLUMN = "分数段";
constexpr std::string_view REPORT_INVALID_NOTE = "无效成绩指不是数字（nan）或无穷大（inf）的成绩，不计入其他各项统计。";
constexpr std::string_view REPORT_EXTREMES = "最高分和最低分的学生";
constexpr std::string_view REPORT_HIGHEST = "最高";
constexpr std::string_view REPORT_LOWEST = "最低";
constexpr std::string_view REPORT_BANDS = "分数段人数";
constexpr std::string_view REPORT_BAND_LEGEND = "不及格：低于60分；及格：60-69分；中等：70-79分；良好：80-89分；优秀：90分及以上";
constexpr std::string_view REPORT_BAND_CHART = "分数段人数";
constexpr std::string_view REPORT_RANKING = "学生成绩（按平均成绩排名）";
constexpr std::string_view REPORT_UNRANKED = "不排名";
constexpr std::string_view REPORT_UNRANKED_NOTE = "平均成绩无效的学生不排名，按名单顺序列在最后。";
constexpr std::string_view REPORT_GENDERS = "各性别平均成绩";
constexpr std::string_view REPORT_EMPTY_GENDER = "（空）";
constexpr std::string_view REPORT_NONE = "—";
constexpr std::string_view REPORT_NO_STUDENTS = "（没有学生）";
constexpr std::string_view REPORT_NAME_SEPARATOR = "、";

constexpr std::string_view REPORT_AVERAGE = "平均成绩";

constexpr std::string_view FIGURE_NAMES[FIGURE_ROW_COUNT] = {"有效成绩数", "无效成绩数", "平均分", "中位数", "最高分",
                                                    "最低分",     "标准差",     "及格率", "优秀率"};

constexpr std::string_view BAND_GRADES[BAND_COUNT] = {"不及格", "及格", "中等", "良好", "优秀"};
constexpr std::string_view BAND_RANGES[BAND_COUNT] = {"低于60分", "60-69分", "70-79分", "80-89分", "90分及以上"};

constexpr std::string_view STUDENT_FIRST_COLUMNS[FIRST_SUBJECT_COLUMN] = {"学号", "姓名", "性别"};
constexpr std::string_view STUDENT_PLACE_COLUMN = "名次";
constexpr std::string_view GENDER_COLUMNS[GENDER_COLUMN_COUNT] = {"性别", "人数", "平均成绩", "无效成绩数"};

namespace {

// From here on a figure shows 17 significant digits and zeros. Every figure lies within twice
// the largest float, whose 40 digits the listing's room holds.
constexpr double LARGE = 1e17;

void put(FigureText& figure, std::string_view text)
{
    std::size_t size = std::min(text.size(), FigureText::ROOM - figure.size);
    std::copy_n(text.data(), size, figure.bytes + figure.size);
    figure.size += size;
}

void put_tenths(FigureText& figure, std::uint64_t tenths)
{
    char* end = figure.bytes + FigureText::ROOM;
    std::uint64_t whole = tenths / 10;
    // Scores are small: the 32-bit conversion is the quicker one.
    char* at = whole <= UINT32_MAX ? std::to_chars(figure.bytes + figure.size, end, static_cast<std::uint32_t>(whole)).ptr
                                   : std::to_chars(figure.bytes + figure.size, end, whole).ptr;
    figure.end_at(at);
    figure.bytes[figure.size++] = '.';
    figure.bytes[figure.size++] = static_cast<char>('0' + tenths % 10);
}

// A whole number of 10^17 or more as the listing shows it, and ".0".
void put_large(FigureText& figure, double magnitude)
{
    char digits[48];
    put(figure, {digits, static_cast<std::size_t>(put_large_magnitude(magnitude, digits) - digits)});
    put(figure, ".0");
}

// Whether a magnitude below 2^24 has no bits below 2^-25: it then has at most 49 significant
// bits, so ten or twenty times it is exact in double precision. Every float is such a value,
// and so are the sums and means of the scores a class has.
bool has_few_bits(double magnitude)
{
    constexpr double BELOW = 16777216.0;     // 2^24
    constexpr double LOWEST = 33554432.0;    // 2^25
    double scaled = magnitude * LOWEST;      // exact: a power of two
    return magnitude < BELOW && static_cast<double>(static_cast<std::int64_t>(scaled)) == scaled;
}

// The tenths of |numerator| / denominator when it lies exactly halfway between two
// one-decimal values, rounded away from zero. Halfway is 20 * quotient being an odd whole
// number, decided on 20 * |numerator|, exact for a numerator of few bits.
bool exact_half(double magnitude_numerator, int denominator, std::uint64_t& tenths)
{
    if (!has_few_bits(magnitude_numerator))
        return false;
    double twentieths = magnitude_numerator * 20;
    auto whole = static_cast<std::uint64_t>(twentieths);
    auto divisor = static_cast<std::uint64_t>(denominator);  // a count of values, so positive
    if (static_cast<double>(whole) != twentieths || whole % divisor != 0 || whole / divisor % 2 == 0)
        return false;
    tenths = (whole / divisor + 1) / 2;
    return true;
}

// The tenths of a magnitude below 10^8 that is no half, rounded to the nearest: ten times it
// is off by far less than a millionth, so a value that is not that close to a half is rounded
// right. False for the few that are, which to_chars then rounds on the exact value.
bool nearest_tenths(double magnitude, std::uint64_t& tenths)
{
    constexpr double FAST_LIMIT = 1e8;
    constexpr double MARGIN = 1e-6;
    if (magnitude >= FAST_LIMIT)
        return false;
    double scaled = magnitude * 10;
    auto whole = static_cast<std::uint64_t>(scaled);
    double fraction = scaled - static_cast<double>(whole);
    if (fraction > 0.5 - MARGIN && fraction < 0.5 + MARGIN)
        return false;
    tenths = whole + (fraction > 0.5);
    return true;
}

FigureText text_of(std::string_view text)
{
    FigureText figure;
    put(figure, text);
    return figure;
}

FigureText count_text(int count)
{
    FigureText figure;
    figure.end_at(std::to_chars(figure.bytes, figure.bytes + FigureText::ROOM, count).ptr);
    return figure;
}

// The deviation with one decimal. Where the class's values are held exactly, the tenths are
// decided on the exact deviation: the double's are only the first guess, moved while a
// boundary between two tenths, a half, lies on the wrong side of the exact value; a half
// itself goes up, away from zero.
FigureText deviation_text(const SubjectFigures& figures)
{
    if (!figures.exact.held || !(figures.deviation < LARGE))
        return one_decimal(figures.deviation);
    auto tenths = static_cast<std::uint64_t>(figures.deviation * 10 + 0.5);
    while (tenths > 0 && !deviation_at_least(figures, 2 * tenths - 1))
        --tenths;
    while (deviation_at_least(figures, 2 * tenths + 1))
        ++tenths;
    FigureText figure;
    put_tenths(figure, tenths);
    return figure;
}

FigureText rate_text(int part, int whole)
{
    FigureText figure = one_decimal(100.0 * part, whole);
    put(figure, "%");
    return figure;
}

}  // namespace

std::string_view subject_name(int subject)
{
    return subject == AVERAGE_SUBJECT ? REPORT_AVERAGE : COURSE_NAMES[subject];
}

FigureText one_decimal(double numerator, int denominator)
{
    // A float, as every score and stored average is, below 2^24: ten times it and a half more
    // are exact, so the tenths are rounded on the exact value, halves away from zero.
    constexpr double FLOAT_WHOLE = 16777216.0;  // 2^24
    if (denominator == 1 && std::fabs(numerator) < FLOAT_WHOLE &&
        static_cast<double>(static_cast<float>(numerator)) == numerator) {
        FigureText figure;
        auto tenths = static_cast<std::uint64_t>(std::fabs(numerator) * 10 + 0.5);
        if (std::signbit(numerator) && tenths != 0)  // -0.0 shows as 0.0
            put(figure, "-");
        put_tenths(figure, tenths);
        return figure;
    }
    double quotient = denominator == 1 ? numerator : numerator / denominator;
    if (std::isnan(quotient))
        return text_of("nan");
    if (std::isinf(quotient))
        return text_of(quotient < 0 ? "-inf" : "inf");
    FigureText figure;
    if (std::signbit(quotient))
        put(figure, "-");
    double magnitude = std::fabs(quotient);
    std::uint64_t tenths = 0;
    if (magnitude >= LARGE) {
        put_large(figure, magnitude);
    } else if (denominator == 1 && has_few_bits(magnitude)) {
        // Ten times the value is exact: the tenths are rounded on it, a half away from zero.
        double scaled = magnitude * 10;
        auto whole = static_cast<std::uint64_t>(scaled);
        put_tenths(figure, whole + (scaled - static_cast<double>(whole) >= 0.5));
    } else if (exact_half(std::fabs(numerator), denominator, tenths) || nearest_tenths(magnitude, tenths)) {
        put_tenths(figure, tenths);
    } else {
        // Close to a half but not one: to_chars rounds on the exact value.
        char* end = figure.bytes + FigureText::ROOM;
        figure.end_at(std::to_chars(figure.bytes + figure.size, end, magnitude, std::chars_format::fixed, 1).ptr);
    }
    // A value that shows as zero shows no sign: a stored -0.0 is 0.0.
    if (figure.text() == "-0.0")
        figure = text_of("0.0");
    return figure;
}

std::string_view student_column(int column)
{
    if (column < FIRST_SUBJECT_COLUMN)
        return STUDENT_FIRST_COLUMNS[column];
    return column < FIRST_SUBJECT_COLUMN + SUBJECT_COUNT ? subject_name(column - FIRST_SUBJECT_COLUMN) : STUDENT_PLACE_COLUMN;
}

std::string date_text(CalendarDate date)
{
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

FigureText figure_text(const SubjectFigures& figures, FigureRow row)
{
    if (row == valid_count)
        return count_text(figures.count);
    if (row == invalid_count)
        return count_text(figures.invalid);
    if (figures.count == 0)
        return text_of(REPORT_NONE);
    switch (row) {
    case mean: return one_decimal(figures.sum, figures.count);
    case median: return one_decimal(figures.median);
    case highest: return one_decimal(figures.highest);
    case lowest: return one_decimal(figures.lowest);
    case deviation: return deviation_text(figures);
    case pass_rate: return rate_text(figures.passed, figures.count);
    case excellence_rate: return rate_text(figures.excellent, figures.count);
    default: return {};
    }
}

FigureText mean_text(double sum, int count)
{
    return count == 0 ? text_of(REPORT_NONE) : one_decimal(sum, count);
}
