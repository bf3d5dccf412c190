// The HTML report: the same sections as the text report, as tables, and a bar chart of the
// score bands for each subject. Built in GBK like the text, then converted to UTF-8 at once.
#include "operations/report_html.h"

#include <algorithm>
#include <array>

#include "console/charset.h"
#include "operations/report_wording.h"

namespace {

// Grey bars with black outlines and black text: every bar carries its count as a label, so
// nothing is told by colour, and the page prints the same on a black-and-white printer.
// Printed, each page's bottom margin holds its number and the number of pages; a page that
// sets its own margin boxes gets none of the browser's (the date, the title, file:///...),
// hence the empty one at the top. Tables may break between rows and repeat their header;
// names and course names never break inside (nowrap), a list of names only between names.
const char STYLE[] =
    "body{font-family:\"WenQuanYi Micro Hei\",\"Noto Sans CJK SC\",\"Microsoft YaHei\",\"PingFang SC\","
    "sans-serif;color:#000;background:#fff;margin:2em;line-height:1.4}\n"
    "h1{font-size:1.6em;margin:0}\n"
    ".subtitle{font-size:1.15em;margin:.1em 0 .2em}\n"
    "h2{font-size:1.2em;margin:1em 0 .4em;border-bottom:1px solid #000}\n"
    "p{margin:.2em 0}\n"
    "table{border-collapse:collapse;margin:.3em 0}\n"
    "th,td{border:1px solid #000;padding:.1em .5em;text-align:right;white-space:nowrap}\n"
    "thead th{background:#e8e8e8}\n"
    "th.name,td.name{text-align:left}\n"
    "td.list{text-align:left;white-space:normal}\n"
    "table.extremes{width:100%}\n"
    "table.extremes td.list{width:50%}\n"
    "table.extremes th:nth-child(3),table.extremes th:nth-child(5){text-align:left}\n"
    ".list span{white-space:nowrap}\n"
    ".note{font-size:.9em}\n"
    ".charts{display:flex;flex-wrap:wrap;gap:.4em 1em}\n"
    "figure{margin:0}\n"
    "figcaption{text-align:center;font-size:.9em}\n"
    "svg text{font-size:12px;fill:#000}\n"
    "svg .bar{fill:#8c8c8c;stroke:#000;stroke-width:1}\n"
    "svg .axis{stroke:#000;stroke-width:1}\n"
    "@page{size:A4;margin:15mm 15mm 18mm;@top-center{content:\"\"}"
    "@bottom-center{content:\"第\" counter(page) \"页，共\" counter(pages) \"页\";font-size:9pt}}\n"
    "@media print{body{margin:0;font-size:10pt}h2{break-after:avoid}"
    "figure,tr{break-inside:avoid}thead{display:table-header-group}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n";

// The chart's frame, in SVG user units: five slots of a bar, the count above each bar, the
// band's grade and range under the axis.
constexpr int CHART_WIDTH = 300;
// Must leave room below RANGE_Y, the lowest line of text: 206 - 196 gives 10 units for the parts
// of letters under the baseline.
constexpr int CHART_HEIGHT = 206;
constexpr int CHART_LEFT = 10;
// With five bands this is (300 - 20) / 5 = 56 units.
constexpr int SLOT_WIDTH = (CHART_WIDTH - 2 * CHART_LEFT) / BAND_COUNT;
// Must stay below SLOT_WIDTH, or neighbouring bars would touch; 34 in a slot of 56 leaves 11 units
// on either side.
constexpr int BAR_WIDTH = 34;
constexpr int PLOT_TOP = 22;    // room for the count over the tallest bar
// Bars stand on this line and may rise to PLOT_TOP, so the tallest is 160 - 22 = 138 units high.
constexpr int AXIS_Y = 160;
constexpr int GRADE_Y = 178;
constexpr int RANGE_Y = 196;
// Holds only if the division for SLOT_WIDTH left no remainder; otherwise the slots would end short
// of the right margin and the chart would sit off centre.
static_assert(CHART_LEFT * 2 + SLOT_WIDTH * BAND_COUNT == CHART_WIDTH);

// For markup in plain ASCII, which has the same bytes in GBK and UTF-8. Nothing is escaped here.
void put(std::string& html, std::string_view ascii)
{
    html += ascii;
}

void put_number(std::string& html, long value)
{
    html += std::to_string(value);
}

// One of the report's own words, or a figure (GBK, like the whole page until it is done).
void put_words(std::string& html, std::string_view gbk)
{
    html += gbk;
}

// A text, GBK or UTF-8, with its control bytes shown as '?' and escaped, so that a name such
// as <b> or & shows as it was typed. No byte replaced is ever part of a multibyte character.
void put_escaped(std::string& html, std::string_view text)
{
    for (char byte : text) {
        switch (byte) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default:
            auto code = static_cast<unsigned char>(byte);
            html += code < 0x20 || code == 0x7f ? '?' : byte;
        }
    }
}

// A stored or typed GBK text, escaped, and a byte that begins no GBK character shown as '?', so
// that it cannot pair with what follows. None of the bytes replaced is ever the second byte of
// a GBK character, so no character is cut.
void put_stored(std::string& html, std::string_view gbk)
{
    std::size_t from = html.size();
    put_escaped(html, gbk);
    mark_broken_gbk(html.data() + from, html.size() - from);
}

// For the fixed-size fields of a record. Without this overload the array would turn into a
// string_view that reads up to a zero byte; field_length sets the end by the field itself.
template <std::size_t N>
void put_stored(std::string& html, const char (&field)[N])
{
    put_stored(html, {field, field_length(field)});
}

// <tag class="...">words</tag>
void put_cell(std::string& html, const char* tag, std::string_view gbk, const char* cls = nullptr)
{
    html += '<';
    html += tag;
    if (cls != nullptr) {
        html += " class=\"";
        html += cls;
        html += '"';
    }
    html += '>';
    // The words go in unescaped, so a cell for a name or another stored text must not be made
    // here; the sections write such cells by hand around put_stored.
    put_words(html, gbk);
    html += "</";
    html += tag;
    html += '>';
}

std::array<std::string_view, SUBJECT_COUNT> subject_names()
{
    std::array<std::string_view, SUBJECT_COUNT> names;
    for (std::size_t subject = 0; subject < names.size(); ++subject)
        names[subject] = subject_name(static_cast<int>(subject));
    return names;
}

// The count leaves out the first column, so the row has count + 1 cells, and names must point to
// at least count entries.
void put_head_row(std::string& html, std::string_view first, const std::string_view* names, int count)
{
    put(html, "<thead><tr>");
    put_cell(html, "th", first, "name");
    for (int i = 0; i < count; ++i)
        put_cell(html, "th", names[i]);
    put(html, "</tr></thead>\n");
}

void put_figures(std::string& html, const ClassReport& report)
{
    put(html, "<section>\n");
    put_cell(html, "h2", REPORT_FIGURES);
    put(html, "\n<table>\n");
    put_head_row(html, REPORT_FIGURE_COLUMN, subject_names().data(), SUBJECT_COUNT);
    put(html, "<tbody>\n");
    for (int row = 0; row < FIGURE_ROW_COUNT; ++row) {
        put(html, "<tr>");
        put_cell(html, "th", FIGURE_NAMES[row], "name");
        for (const SubjectFigures& figures : report.subjects)
            put_cell(html, "td", figure_text(figures, static_cast<FigureRow>(row)).text());
        put(html, "</tr>\n");
    }
    put(html, "</tbody>\n</table>\n");
    if (has_invalid_values(report)) {
        put_cell(html, "p", REPORT_INVALID_NOTE, "note");
        put(html, "\n");
    }
    put(html, "</section>\n");
}

// The students who have a figure. A line may break between two names, never inside one.
void put_name_list(std::string& html, const Roster& roster, const PerRecord<int>& slots)
{
    put(html, "<td class=\"list\">");
    for (std::size_t i = 0; i < slots.size(); ++i) {
        put(html, "<span>");
        put_stored(html, roster.records[slots[i]].name);
        if (i + 1 < slots.size())
            put_words(html, REPORT_NAME_SEPARATOR);
        put(html, "</span>");
    }
    put(html, "</td>");
}

void put_extremes(std::string& html, const Roster& roster, const ClassReport& report)
{
    put(html, "<section>\n");
    put_cell(html, "h2", REPORT_EXTREMES);
    put(html, "\n<table class=\"extremes\">\n");
    const std::string_view columns[] = {FIGURE_NAMES[highest], REPORT_STUDENTS_COLUMN, FIGURE_NAMES[lowest],
                                   REPORT_STUDENTS_COLUMN};
    put_head_row(html, REPORT_SUBJECT_COLUMN, columns, 4);
    put(html, "<tbody>\n");
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject) {
        const SubjectFigures& figures = report.subject(subject);
        put(html, "<tr>");
        put_cell(html, "th", subject_name(subject), "name");
        put_cell(html, "td", figure_text(figures, highest).text());
        put_name_list(html, roster, figures.highest_slots);
        put_cell(html, "td", figure_text(figures, lowest).text());
        put_name_list(html, roster, figures.lowest_slots);
        put(html, "</tr>\n");
    }
    put(html, "</tbody>\n</table>\n</section>\n");
}

// <text x=".." y="..">words</text>, centred on x.
void put_chart_text(std::string& html, int x, int y, std::string_view gbk)
{
    put(html, "<text x=\"");
    put_number(html, x);
    // In SVG the y of a text is its baseline, so the words stand above this height.
    put(html, "\" y=\"");
    put_number(html, y);
    put(html, "\" text-anchor=\"middle\">");
    put_words(html, gbk);
    put(html, "</text>");
}

void put_band_chart(std::string& html, const SubjectFigures& figures, std::string_view subject)
{
    std::string caption(subject);
    caption += REPORT_BAND_CHART;
    int tallest = std::max(1, *std::max_element(figures.bands.begin(), figures.bands.end()));
    put(html, "<figure>\n<svg width=\"");
    put_number(html, CHART_WIDTH);
    put(html, "\" height=\"");
    put_number(html, CHART_HEIGHT);
    put(html, "\" viewBox=\"0 0 ");
    put_number(html, CHART_WIDTH);
    put(html, " ");
    put_number(html, CHART_HEIGHT);
    put(html, "\" role=\"img\" aria-label=\"");
    put_words(html, caption);
    put(html, "\">\n");
    for (int band = 0; band < BAND_COUNT; ++band) {
        int count = figures.band(band);
        int height = count * (AXIS_Y - PLOT_TOP) / tallest;
        int x = CHART_LEFT + band * SLOT_WIDTH + (SLOT_WIDTH - BAR_WIDTH) / 2;
        int middle = x + BAR_WIDTH / 2;
        if (count > 0) {
            put(html, "<rect class=\"bar\" x=\"");
            put_number(html, x);
            put(html, "\" y=\"");
            put_number(html, AXIS_Y - height);
            put(html, "\" width=\"");
            put_number(html, BAR_WIDTH);
            put(html, "\" height=\"");
            put_number(html, height);
            put(html, "\"/>");
        }
        put_chart_text(html, middle, AXIS_Y - height - 5, std::to_string(count));
        put_chart_text(html, middle, GRADE_Y, BAND_GRADES[band]);
        put_chart_text(html, middle, RANGE_Y, BAND_RANGES[band]);
        put(html, "\n");
    }
    put(html, "<line class=\"axis\" x1=\"");
    put_number(html, CHART_LEFT);
    put(html, "\" y1=\"");
    put_number(html, AXIS_Y);
    put(html, "\" x2=\"");
    put_number(html, CHART_WIDTH - CHART_LEFT);
    put(html, "\" y2=\"");
    put_number(html, AXIS_Y);
    put(html, "\"/>\n</svg>\n");
    put_cell(html, "figcaption", caption);
    put(html, "\n</figure>\n");
}

void put_bands(std::string& html, const ClassReport& report)
{
    put(html, "<section>\n");
    put_cell(html, "h2", REPORT_BANDS);
    put(html, "\n<table>\n");
    put_head_row(html, REPORT_BAND_COLUMN, subject_names().data(), SUBJECT_COUNT);
    put(html, "<tbody>\n");
    for (int band = 0; band < BAND_COUNT; ++band) {
        put(html, "<tr><th class=\"name\">");
        put_words(html, BAND_GRADES[band]);
        put(html, " ");
        put_words(html, BAND_RANGES[band]);
        put(html, "</th>");
        for (const SubjectFigures& figures : report.subjects)
            put_cell(html, "td", std::to_string(figures.band(band)));
        put(html, "</tr>\n");
    }
    put(html, "</tbody>\n</table>\n<div class=\"charts\">\n");
    for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
        put_band_chart(html, report.subject(subject), subject_name(subject));
    put(html, "</div>\n</section>\n");
}

// Every student by average, with the scores: the ranking and the class's sheet in one table,
// which may break across pages and repeats its header on each.
void put_students(std::string& html, const Roster& roster, const ClassReport& report)
{
    put(html, "<section>\n");
    put_cell(html, "h2", REPORT_RANKING);
    put(html, "\n");
    if (report.ranking.empty()) {
        put_cell(html, "p", REPORT_NO_STUDENTS);
        put(html, "\n</section>\n");
        return;
    }
    put(html, "<table>\n<thead><tr>");
    for (int column = 0; column < STUDENT_COLUMN_COUNT; ++column)
        put_cell(html, "th", student_column(column), column == 1 || column == 2 ? "name" : nullptr);
    put(html, "</tr></thead>\n<tbody>\n");
    bool unranked = false;
    for (const RankedStudent& student : report.ranking) {
        const StudentRecord& record = roster.records[student.slot];
        unranked = unranked || student.rank == 0;
        put(html, "<tr>");
        put_cell(html, "td", std::to_string(record.number));
        put(html, "<td class=\"name\">");
        put_stored(html, record.name);
        put(html, "</td><td class=\"name\">");
        put_stored(html, record.gender);
        put(html, "</td>");
        for (int subject = 0; subject < SUBJECT_COUNT; ++subject)
            put_cell(html, "td", one_decimal(subject_value(record, subject)).text());
        put_cell(html, "td", student.rank == 0 ? std::string(REPORT_UNRANKED) : std::to_string(student.rank));
        put(html, "</tr>\n");
    }
    put(html, "</tbody>\n</table>\n");
    if (unranked) {
        put_cell(html, "p", REPORT_UNRANKED_NOTE, "note");
        put(html, "\n");
    }
    put(html, "</section>\n");
}

void put_genders(std::string& html, const ClassReport& report)
{
    put(html, "<section>\n");
    put_cell(html, "h2", REPORT_GENDERS);
    put(html, "\n");
    if (report.genders.empty()) {
        put_cell(html, "p", REPORT_NO_STUDENTS);
        put(html, "\n</section>\n");
        return;
    }
    put(html, "<table>\n");
    put_head_row(html, GENDER_COLUMNS[0], GENDER_COLUMNS + 1, GENDER_COLUMN_COUNT - 1);
    put(html, "<tbody>\n");
    for (const GenderFigures& gender : report.genders) {
        put(html, "<tr><td class=\"name\">");
        // A record may have no gender text, and an empty cell would look like a mistake, so the
        // report's own word stands in for it.
        if (gender.gender_size == 0)
            put_words(html, REPORT_EMPTY_GENDER);
        else
            put_stored(html, gender.gender_text());
        put(html, "</td>");
        put_cell(html, "td", std::to_string(gender.students));
        // The mean is worked out from gender.count and not from gender.students; the invalid ones
        // have a column of their own.
        put_cell(html, "td", mean_text(gender.sum, gender.count).text());
        put_cell(html, "td", std::to_string(gender.invalid));
        put(html, "</tr>\n");
    }
    put(html, "</tbody>\n</table>\n</section>\n");
}

}  // namespace

std::string class_report_html(const Roster& roster, const ClassReport& report, const ReportHeading& heading)
{
    // The page is built in GBK and converted as it goes; the title, which may hold what GBK
    // cannot, joins the UTF-8 whole.
    std::string html;
    std::string utf8;
    html.reserve(32768);
    utf8.reserve(49152);
    auto put_title = [&] {
        if (heading.title_utf8.empty()) {
            put_words(html, REPORT_TITLE);
            return;
        }
        append_gbk_as_utf8(html, utf8);
        html.clear();
        put_escaped(utf8, heading.title_utf8);
    };
    put(html, "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    put_title();
    put(html, "</title>\n<style>\n");
    put(html, STYLE);
    put(html, "</style>\n</head>\n<body>\n<h1>");
    put_title();
    put(html, "</h1>\n");
    if (!heading.title_utf8.empty())
        put_cell(html, "p", REPORT_TITLE, "subtitle");
    put(html, "\n<p>");
    put_words(html, REPORT_DATE);
    put_words(html, date_text(heading.date));
    put_words(html, "　");
    put_words(html, REPORT_DATA_FILE);
    put_stored(html, heading.data_file);
    put_words(html, "　");
    put_words(html, REPORT_STUDENTS);
    put_number(html, report.students);
    put(html, "</p>\n");
    put_figures(html, report);
    put_extremes(html, roster, report);
    put_bands(html, report);
    put_students(html, roster, report);
    put_genders(html, report);
    put(html, "</body>\n</html>\n");
    // Every stored text is whole GBK characters by now: the page converts without a '?'.
    append_gbk_as_utf8(html, utf8);
    return utf8;
}
