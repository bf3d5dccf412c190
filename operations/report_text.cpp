// The text report, section by section; each line is laid out in GBK and loses its trailing
// blanks.
#include "operations/report_text.h"

#include "console/charset.h"
#include "console/shown_text.h"
#include "operations/report_wording.h"

namespace {

constexpr std::size_t LABEL_WIDTH = 12;   // a figure's or subject's name: "有效成绩数", "计算机导论"
constexpr std::size_t COLUMN_WIDTH = 12;  // a subject's figure
constexpr std::size_t EXTREME_WIDTH = 7;  // "100.0" and room
constexpr std::size_t GRADE_WIDTH = 8;    // "不及格"
constexpr std::size_t RANGE_WIDTH = 12;   // "90分及以上"
constexpr std::size_t BAND_COUNT_WIDTH = 3;
constexpr std::size_t RANKING_WIDTHS[] = {8, 12, 11, 7};  // rank, number, name, gender
constexpr std::size_t GENDER_WIDTHS[] = {8, 8, 12};       // gender, students, mean

// Appends text padded with blanks to width bytes (never cut).
void put(std::string& line, std::string_view text, std::size_t width = 0)
{
    line += text;
    if (text.size() < width)
        line.append(width - text.size(), ' ');
}

void end_line(std::string& out, std::string& line)
{
    std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    out += line;
    out += '\n';
    line.clear();
}

// A stored text as the console shows it.
std::string stored(std::string_view gbk)
{
    return shown_text(whole_gbk_characters(gbk));
}

template <std::size_t N>
std::string stored(const char (&field)[N])
{
    return stored({field, field_length(field)});
}

void put_heading(std::string& out, const char* heading)
{
    out += '\n';
    out += heading;
    out += '\n';
}

void put_figures(std::string& out, const ClassReport& report)
{
    put_heading(out, REPORT_FIGURES);
    std::string line;
    put(line, REPORT_FIGURE_COLUMN, LABEL_WIDTH);
    for (const char* subject : SUBJECT_NAMES)
        put(line, subject, COLUMN_WIDTH);
    end_line(out, line);
    for (int row = 0; row < FIGURE_ROW_COUNT; ++row) {
        put(line, FIGURE_NAMES[row], LABEL_WIDTH);
        for (const SubjectFigures& figures : report.subjects)
            put(line, figure_text(figures, static_cast<FigureRow>(row)), COLUMN_WIDTH);
        end_line(out, line);
    }
    out += REPORT_INVALID_NOTE;
    out += '\n';
}

void put_students(std::string& line, const Roster& roster, const std::vector<int>& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0)
            line += REPORT_NAME_SEPARATOR;
        line += stored(roster.records[slots[i]].name);
    }
}

void put_extremes(std::string& out, const Roster& roster, const ClassReport& report)
{
    put_heading(out, REPORT_EXTREMES);
    std::string line;
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        const SubjectFigures& figures = report.subjects[subject];
        put(line, SUBJECT_NAMES[subject], LABEL_WIDTH);
        put(line, REPORT_HIGHEST);
        line += ' ';
        put(line, figure_text(figures, highest), EXTREME_WIDTH);
        put_students(line, roster, figures.highest_slots);
        end_line(out, line);
        put(line, "", LABEL_WIDTH);
        put(line, REPORT_LOWEST);
        line += ' ';
        put(line, figure_text(figures, lowest), EXTREME_WIDTH);
        put_students(line, roster, figures.lowest_slots);
        end_line(out, line);
    }
}

void put_bands(std::string& out, const ClassReport& report)
{
    put_heading(out, REPORT_BANDS);
    std::string line;
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        out += SUBJECT_NAMES[subject];
        out += '\n';
        for (int band = 0; band < BAND_COUNT; ++band) {
            int count = report.subjects[subject].bands[band];
            std::string digits = std::to_string(count);
            put(line, "  ");
            put(line, BAND_GRADES[band], GRADE_WIDTH);
            put(line, BAND_RANGES[band], RANGE_WIDTH);
            put(line, std::string(BAND_COUNT_WIDTH - std::min(digits.size(), BAND_COUNT_WIDTH), ' ') + digits);
            line += "  ";
            line.append(count, '#');
            end_line(out, line);
        }
    }
}

void put_ranking(std::string& out, const Roster& roster, const ClassReport& report)
{
    put_heading(out, REPORT_RANKING);
    if (report.ranking.empty()) {
        out += REPORT_NO_STUDENTS;
        out += '\n';
        return;
    }
    std::string line;
    for (int column = 0; column < RANKING_COLUMN_COUNT; ++column)
        put(line, RANKING_COLUMNS[column], column < 4 ? RANKING_WIDTHS[column] : 0);
    end_line(out, line);
    bool unranked = false;
    for (const RankedStudent& student : report.ranking) {
        const StudentRecord& record = roster.records[student.slot];
        unranked = unranked || student.rank == 0;
        put(line, student.rank == 0 ? std::string(REPORT_UNRANKED) : std::to_string(student.rank), RANKING_WIDTHS[0]);
        put(line, std::to_string(record.number), RANKING_WIDTHS[1]);
        put(line, stored(record.name), RANKING_WIDTHS[2]);
        put(line, stored(record.gender), RANKING_WIDTHS[3]);
        put(line, one_decimal(record.average));
        end_line(out, line);
    }
    if (unranked) {
        out += REPORT_UNRANKED_NOTE;
        out += '\n';
    }
}

void put_genders(std::string& out, const ClassReport& report)
{
    put_heading(out, REPORT_GENDERS);
    if (report.genders.empty()) {
        out += REPORT_NO_STUDENTS;
        out += '\n';
        return;
    }
    std::string line;
    for (int column = 0; column < GENDER_COLUMN_COUNT; ++column)
        put(line, GENDER_COLUMNS[column], column < 3 ? GENDER_WIDTHS[column] : 0);
    end_line(out, line);
    for (const GenderFigures& gender : report.genders) {
        put(line, gender.gender.empty() ? std::string(REPORT_EMPTY_GENDER) : stored(gender.gender), GENDER_WIDTHS[0]);
        put(line, std::to_string(gender.students), GENDER_WIDTHS[1]);
        put(line, mean_text(gender.sum, gender.count), GENDER_WIDTHS[2]);
        put(line, std::to_string(gender.invalid));
        end_line(out, line);
    }
}

}  // namespace

std::string class_report_text(const Roster& roster, const ClassReport& report, std::string_view data_file_name)
{
    std::string out;
    out.reserve(4096);
    out += REPORT_TITLE;
    out += '\n';
    out += REPORT_DATA_FILE;
    out += stored(data_file_name);
    out += '\n';
    out += REPORT_STUDENTS;
    out += std::to_string(report.students);
    out += '\n';
    put_figures(out, report);
    put_extremes(out, roster, report);
    put_bands(out, report);
    put_ranking(out, roster, report);
    put_genders(out, report);
    return out;
}
