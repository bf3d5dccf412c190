// The report's Chinese words (compiled to GBK like every text of the program) and the one
// decimal of its figures.
#include "operations/report_wording.h"

#include <charconv>
#include <cmath>
#include <cstdint>

const char REPORT_TITLE[] = "班级成绩分析报告";
const char REPORT_DATA_FILE[] = "数据文件：";
const char REPORT_STUDENTS[] = "学生人数：";
const char REPORT_FIGURES[] = "各科成绩统计";
const char REPORT_FIGURE_COLUMN[] = "项目";
const char REPORT_SUBJECT_COLUMN[] = "科目";
const char REPORT_STUDENTS_COLUMN[] = "学生";
const char REPORT_BAND_COLUMN[] = "分数段";
const char REPORT_INVALID_NOTE[] = "无效成绩指不是数字（nan）或无穷大（inf）的成绩，不计入其他各项统计。";
const char REPORT_EXTREMES[] = "最高分和最低分的学生";
const char REPORT_HIGHEST[] = "最高";
const char REPORT_LOWEST[] = "最低";
const char REPORT_BANDS[] = "分数段人数";
const char REPORT_BAND_CHART[] = "分数段人数";
const char REPORT_RANKING[] = "按平均成绩排名";
const char REPORT_UNRANKED[] = "不排名";
const char REPORT_UNRANKED_NOTE[] = "平均成绩无效的学生不排名，按名单顺序列在最后。";
const char REPORT_GENDERS[] = "各性别平均成绩";
const char REPORT_EMPTY_GENDER[] = "（空）";
const char REPORT_NONE[] = "—";
const char REPORT_NO_STUDENTS[] = "（没有学生）";
const char REPORT_NAME_SEPARATOR[] = "、";

const char* const SUBJECT_NAMES[SUBJECT_COUNT] = {"计算机导论", "高等数学", "英语", "C语言", "平均成绩"};

const char* const FIGURE_NAMES[FIGURE_ROW_COUNT] = {"有效成绩数", "无效成绩数", "平均分", "中位数", "最高分",
                                                    "最低分",     "标准差",     "及格率", "优秀率"};

const char* const BAND_GRADES[BAND_COUNT] = {"不及格", "及格", "中等", "良好", "优秀"};
const char* const BAND_RANGES[BAND_COUNT] = {"低于60分", "60-69分", "70-79分", "80-89分", "90分及以上"};

const char* const RANKING_COLUMNS[RANKING_COLUMN_COUNT] = {"名次", "学号", "姓名", "性别", "平均成绩"};
const char* const GENDER_COLUMNS[GENDER_COLUMN_COUNT] = {"性别", "人数", "平均成绩", "无效成绩数"};

namespace {

constexpr int SIGNIFICANT_DIGITS = 17;  // what is shown of a value of 10^17 or more
constexpr double LARGE = 1e17;

void append_digits(std::uint64_t value, std::string& out)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void append_tenths(std::uint64_t tenths, std::string& out)
{
    append_digits(tenths / 10, out);
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
}

// A whole number of 10^17 or more: its first 17 digits, the 17th rounded half away from
// zero, zeros after them, and ".0".
void append_large(double magnitude, std::string& out)
{
    char exact[400];
    char* end = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::fixed, 0).ptr;
    std::size_t length = end - exact;
    bool round_up = exact[SIGNIFICANT_DIGITS] >= '5';
    for (std::size_t i = SIGNIFICANT_DIGITS; i < length; ++i)
        exact[i] = '0';
    for (int i = SIGNIFICANT_DIGITS - 1; round_up && i >= 0; --i) {
        round_up = exact[i] == '9';
        exact[i] = round_up ? '0' : exact[i] + 1;
    }
    if (round_up)
        out += '1';
    out.append(exact, length);
    out += ".0";
}

// The magnitude |numerator| / denominator, below 10^17, when it lies exactly halfway between
// two one-decimal values: the tenths rounded away from zero. Halfway is 20 * quotient being
// an odd whole number, decided on 20 * numerator, exact when the numerator is.
bool exact_half(double magnitude_numerator, int denominator, std::uint64_t& tenths)
{
    double twentieths = magnitude_numerator * 20;
    if (std::fma(magnitude_numerator, 20, -twentieths) != 0 || twentieths != std::floor(twentieths) ||
        std::fmod(twentieths, denominator) != 0)
        return false;
    auto k = static_cast<std::uint64_t>(twentieths / denominator);
    if (k % 2 == 0)
        return false;
    tenths = (k + 1) / 2;
    return true;
}

}  // namespace

std::string one_decimal(double numerator, int denominator)
{
    double quotient = numerator / denominator;
    if (std::isnan(quotient))
        return "nan";
    if (std::isinf(quotient))
        return quotient < 0 ? "-inf" : "inf";
    std::string out;
    if (std::signbit(quotient))
        out += '-';
    double magnitude = std::fabs(quotient);
    std::uint64_t tenths = 0;
    if (magnitude >= LARGE) {
        append_large(magnitude, out);
    } else if (exact_half(std::fabs(numerator), denominator, tenths)) {
        append_tenths(tenths, out);
    } else {
        // Not a half: the correctly rounded one decimal is the nearest.
        char digits[32];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 1).ptr);
    }
    return out;
}

std::string figure_text(const SubjectFigures& figures, FigureRow row)
{
    if (row == valid_count)
        return std::to_string(figures.count);
    if (row == invalid_count)
        return std::to_string(figures.invalid);
    if (figures.count == 0)
        return REPORT_NONE;
    switch (row) {
    case mean: return one_decimal(figures.sum, figures.count);
    case median: return one_decimal(figures.median);
    case highest: return one_decimal(figures.highest);
    case lowest: return one_decimal(figures.lowest);
    case deviation: return one_decimal(figures.deviation);
    case pass_rate: return one_decimal(100.0 * figures.passed, figures.count) + "%";
    case excellence_rate: return one_decimal(100.0 * figures.excellent, figures.count) + "%";
    default: return "";
    }
}

std::string mean_text(double sum, int count)
{
    return count == 0 ? REPORT_NONE : one_decimal(sum, count);
}
