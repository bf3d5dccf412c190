// The text report, section by section, laid out straight into one GBK buffer the way the
// listing lays out its rows (widths count GBK bytes); each line loses its trailing blanks.
#include "operations/report_text.h"

#include <charconv>
#include <cstring>

#include "console/charset.h"
#include "console/session.h"
#include "console/shown_text.h"
#include "operations/report_wording.h"

namespace {

constexpr int LABEL_WIDTH = 12;   // a figure's or subject's name: "有效成绩数", "计算机导论"
constexpr int COLUMN_WIDTH = 12;  // a subject's figure
constexpr int EXTREME_WIDTH = 7;  // "100.0" and room
constexpr int GRADE_WIDTH = 8;    // "不及格"
constexpr int BAND_COUNT_WIDTH = 3;
// The students' table: number, name, gender, the four courses and the average; the place last.
constexpr int STUDENT_WIDTHS[STUDENT_COLUMN_COUNT - 1] = {8, 11, 6, 12, 10, 8, 8, 10};
constexpr int GENDER_WIDTHS[] = {8, 8, 12};       // gender, students, mean

// The report's bytes. Every line fits in LINE_ROOM: the longest is a list of 40 names of at
// most 10 bytes and their separators, under 600 bytes; room for the next line is made when a
// line ends.
class Page {
public:
    static constexpr std::size_t LINE_ROOM = 1024;

    explicit Page(const Session& session) : session_(session) { bytes_.resize(8 * LINE_ROOM); }

    // Appends text padded with blanks to width bytes (never cut). A text of width bytes or more
    // still gets one blank, so that it never runs into the next column.
    [[gnu::always_inline]] void put(std::string_view text, int width = 0)
    {
        std::memcpy(bytes_.data() + size_, text.data(), text.size());
        size_ += text.size();
        pad_column(text.size(), width);
    }

    // A number's digits go straight into the line.
    void put_number(long value, int width = 0)
    {
        char* at = bytes_.data() + size_;
        auto size = static_cast<std::size_t>(std::to_chars(at, at + DIGITS_ROOM, value).ptr - at);
        size_ += size;
        pad_column(size, width);
    }

    void put_right(long value, int width)
    {
        char digits[DIGITS_ROOM];
        auto size = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
        if (size < width)
            pad(static_cast<std::size_t>(width - size));
        put({digits, static_cast<std::size_t>(size)});
    }

    void put_figure(const FigureText& figure, int width = 0) { put(figure.text(), width); }

    // A stored or typed text as the console shows it: control bytes as '?' on a terminal.
    // Blanks or a line end follow it, which no GBK character takes as its second byte.
    void put_stored(std::string_view gbk, int width = 0)
    {
        char* from = bytes_.data() + size_;
        put(gbk, width);
        show_in_place(session_, from, gbk.size());
    }

    template <std::size_t N>
    void put_stored(const char (&field)[N], int width = 0)
    {
        put_stored({field, field_length(field)}, width);
    }

    // A name in a list: the separator that follows it could be the second byte of a GBK
    // character, so a byte that begins no character shows as '?' and pairs with nothing.
    template <std::size_t N>
    void put_listed(const char (&field)[N])
    {
        char* from = bytes_.data() + size_;
        put_stored(field);
        mark_broken_gbk(from, static_cast<std::size_t>(bytes_.data() + size_ - from));
    }

    void put_bar(int count)  // a band's count, never negative
    {
        auto bar = static_cast<std::size_t>(count);
        std::memset(bytes_.data() + size_, '#', bar);
        size_ += bar;
    }

    [[gnu::always_inline]] void end_line()
    {
        while (size_ > 0 && bytes_[size_ - 1] == ' ')
            --size_;
        bytes_[size_++] = '\n';
        if (bytes_.size() - size_ < LINE_ROOM)
            bytes_.resize(2 * bytes_.size());
    }

    // Room for a text longer than a line may be (a title as typed) and the line after it.
    void make_room(std::size_t size)
    {
        if (bytes_.size() - size_ < size + LINE_ROOM)
            bytes_.resize(2 * (size_ + size + LINE_ROOM));
    }

    void put_line(std::string_view text)
    {
        put(text);
        end_line();
    }

    std::string take()
    {
        bytes_.resize(size_);
        return std::move(bytes_);
    }

private:
    // Blanks are written sixteen at a time, whatever fewer a field needs: the line's room has
    // space past them.
    static constexpr std::size_t BLANKS_AT_ONCE = 16;
    static constexpr std::size_t DIGITS_ROOM = 24;  // a long's sign and digits

    // The blanks after a text of size bytes in a column of width (none where width is 0).
    void pad_column(std::size_t size, int width)
    {
        if (width > 0)
            pad(size < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - size : 1);
    }

    void pad(std::size_t blanks)
    {
        for (std::size_t done = 0; done < blanks; done += BLANKS_AT_ONCE)
            std::memcpy(bytes_.data() + size_ + done, "                ", BLANKS_AT_ONCE);
        size_ += blanks;
    }

    const Session& session_;  // where the text goes decides how stored text is shown
    std::string bytes_;
    std::size_t size_ = 0;
};

void put_heading(Page& page, std::string_view heading)
{
    page.end_line();
    page.put_line(heading);
}

void put_figures(Page& page, const ClassReport& report)
{
    put_heading(page, REPORT_FIGURES);
    page.put(REPORT_FIGURE_COLUMN, LABEL_WIDTH);
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
        page.put(subject_name(subject), subject < SUBJECT_COUNT - 1 ? COLUMN_WIDTH : 0);
    page.end_line();
    for (int row = 0; row < FIGURE_ROW_COUNT; ++row) {
        page.put(FIGURE_NAMES[row], LABEL_WIDTH);
        for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
            page.put_figure(figure_text(report.subject(subject), static_cast<FigureRow>(row)),
                            subject < SUBJECT_COUNT - 1 ? COLUMN_WIDTH : 0);
        page.end_line();
    }
    if (has_invalid_values(report))
        page.put_line(REPORT_INVALID_NOTE);
}

void put_extreme(Page& page, const Roster& roster, std::string_view which, const FigureText& value,
                 const PerRecord<int>& slots)
{
    page.put(which);
    page.put(" ");
    page.put_figure(value, EXTREME_WIDTH);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0)
            page.put(REPORT_NAME_SEPARATOR);
        page.put_listed(roster.records[slots[i]].name);
    }
    page.end_line();
}

void put_extremes(Page& page, const Roster& roster, const ClassReport& report)
{
    put_heading(page, REPORT_EXTREMES);
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        const SubjectFigures& figures = report.subject(subject);
        page.put(subject_name(subject), LABEL_WIDTH);
        put_extreme(page, roster, REPORT_HIGHEST, figure_text(figures, highest), figures.highest_slots);
        page.put("", LABEL_WIDTH);  // under the subject's name
        put_extreme(page, roster, REPORT_LOWEST, figure_text(figures, lowest), figures.lowest_slots);
    }
}

// The bands' grades and their scores once, then each subject's bands by grade.
void put_bands(Page& page, const ClassReport& report)
{
    put_heading(page, REPORT_BANDS);
    page.put_line(REPORT_BAND_LEGEND);
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        page.put_line(subject_name(subject));
        for (int band = 0; band < BAND_COUNT; ++band) {
            int count = report.subject(subject).band(band);
            page.put("  ");
            page.put(BAND_GRADES[band], GRADE_WIDTH);
            page.put_right(count, BAND_COUNT_WIDTH);
            page.put("  ");
            page.put_bar(count);
            page.end_line();
        }
    }
}

// Every student by average, with the scores: the ranking and the class's sheet in one table.
void put_students(Page& page, const Roster& roster, const ClassReport& report)
{
    put_heading(page, REPORT_RANKING);
    if (report.ranking.empty()) {
        page.put_line(REPORT_NO_STUDENTS);
        return;
    }
    for (int column = 0; column < STUDENT_COLUMN_COUNT; ++column)
        page.put(student_column(column), column < STUDENT_COLUMN_COUNT - 1 ? STUDENT_WIDTHS[column] : 0);
    page.end_line();
    bool unranked = false;
    for (const RankedStudent& student : report.ranking) {
        const StudentRecord& record = roster.records[student.slot];
        page.put_number(record.number, STUDENT_WIDTHS[0]);
        page.put_stored(record.name, STUDENT_WIDTHS[1]);
        page.put_stored(record.gender, STUDENT_WIDTHS[2]);
        for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
            page.put_figure(one_decimal(subject_value(record, subject)), STUDENT_WIDTHS[FIRST_SUBJECT_COLUMN + subject]);
        unranked = unranked || student.rank == 0;
        if (student.rank == 0)
            page.put(REPORT_UNRANKED);
        else
            page.put_number(student.rank);
        page.end_line();
    }
    if (unranked)
        page.put_line(REPORT_UNRANKED_NOTE);
}

void put_genders(Page& page, const ClassReport& report)
{
    put_heading(page, REPORT_GENDERS);
    if (report.genders.empty()) {
        page.put_line(REPORT_NO_STUDENTS);
        return;
    }
    for (int column = 0; column < GENDER_COLUMN_COUNT; ++column)
        page.put(GENDER_COLUMNS[column], column < 3 ? GENDER_WIDTHS[column] : 0);
    page.end_line();
    for (const GenderFigures& gender : report.genders) {
        if (gender.gender_size == 0)
            page.put(REPORT_EMPTY_GENDER, GENDER_WIDTHS[0]);
        else
            page.put_stored(gender.gender_text(), GENDER_WIDTHS[0]);
        page.put_number(gender.students, GENDER_WIDTHS[1]);
        page.put_figure(mean_text(gender.sum, gender.count), GENDER_WIDTHS[2]);
        page.put_number(gender.invalid);
        page.end_line();
    }
}

}  // namespace

std::string class_report_text(const Session& session, const ClassReport& report, const ReportHeading& heading)
{
    const Roster& roster = session.roster;
    Page page(session);
    page.make_room(heading.title_gbk.size() + heading.data_file.size());
    if (!heading.title_gbk.empty()) {
        page.put_stored(heading.title_gbk);
        page.end_line();
    }
    page.put_line(REPORT_TITLE);
    page.put(REPORT_DATE);
    page.put(date_text(heading.date));
    page.end_line();
    page.put(REPORT_DATA_FILE);
    page.put_stored(heading.data_file);
    page.end_line();
    page.put(REPORT_STUDENTS);
    page.put_number(report.students);
    page.end_line();
    put_figures(page, report);
    put_extremes(page, roster, report);
    put_bands(page, report);
    put_students(page, roster, report);
    put_genders(page, report);
    return page.take();
}
