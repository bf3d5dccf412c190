// The CSV table of the export and the import: the file's encoding and separator found from its
// bytes, the rows read one at a time into records, and the records written as rows.
#include "operations/csv_table.h"

#include <algorithm>

#include "console/charset.h"

namespace {

// The line (from 1) of a text position, the line ends before it counted.
int line_at(std::string_view text, std::size_t position)
{
    return 1 + count_line_ends(text.substr(0, position));
}

// The length of the text's first line with its line end.
std::size_t line_with_end(std::string_view text)
{
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return text.size();
    return end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
}

void refuse(CsvImport& result, int line, CsvFault fault, std::string detail = {})
{
    result.problems.add({line, fault, 0, std::move(detail)});
}

// The file's bytes as UTF-8 text, its byte order mark removed: the bytes themselves where they
// are UTF-8, otherwise converted into converted. False, with the problem added, when they
// cannot be read as any of the encodings.
bool decode(std::string_view bytes, CsvImport& result, std::string& converted, std::string_view& text)
{
    ByteOrderMark mark = byte_order_mark_at(bytes);
    std::string_view rest = bytes.substr(mark.size);
    result.encoding = mark.encoding;
    if (mark.found) {
        ByteOrderMark second = byte_order_mark_at(rest);
        if (second.found) {
            refuse(result, 1, CsvFault::double_byte_order_mark, encoding_name(second.encoding));
            return false;
        }
    }
    if (mark.found && mark.encoding != CsvEncoding::utf8) {
        if (!convert_utf16_to_utf8(rest, mark.encoding == CsvEncoding::utf16be, converted)) {
            refuse(result, line_at(converted, converted.size()), CsvFault::not_in_marked_encoding,
                   encoding_name(mark.encoding));
            return false;
        }
        text = converted;
    } else if (!mark.found && rest.substr(0, rest.find('\n')).find('\0') != std::string_view::npos) {
        // No header holds a zero byte; UTF-16 holds one in every ASCII character.
        refuse(result, 1, CsvFault::utf16_without_mark);
        return false;
    } else if (std::size_t valid = valid_utf8_prefix(rest); valid == rest.size()) {
        text = rest;
    } else if (mark.found) {
        refuse(result, line_at(rest, valid), CsvFault::not_in_marked_encoding, encoding_name(CsvEncoding::utf8));
        return false;
    } else {
        result.encoding = CsvEncoding::gbk;
        if (!convert_gbk_to_utf8(rest, converted)) {
            // GB18030 is GBK with four-byte sequences for the characters GBK lacks: read so,
            // a name that holds one is refused with the character, not the whole file.
            int gbk_line = line_at(converted, converted.size());
            result.encoding = CsvEncoding::gb18030;
            if (!convert_gb18030_to_utf8(rest, converted)) {
                // The line where the reading that went further stopped: most likely the one
                // byte that spoils a file of the other encoding. What came before the byte is
                // converted, and line ends are the same bytes in all.
                refuse(result, std::max(line_at(rest, valid), gbk_line), CsvFault::not_utf8_or_gbk);
                return false;
            }
        }
        text = converted;
    }
    // A mark that the conversion left at the start of the text is a second one.
    if (mark.found && text.starts_with(UTF8_BYTE_ORDER_MARK)) {
        refuse(result, 1, CsvFault::double_byte_order_mark, encoding_name(mark.encoding));
        return false;
    }
    return true;
}

bool is_blank(const CsvRow& row)
{
    return row.syntax == CsvSyntax::ok && row.filled_count == 0;
}

bool next_row(CsvReader& reader, CsvRow& row)
{
    while (reader.next(row))
        if (!is_blank(row))
            return true;
    return false;
}

// The first row of the line, read with the separator.
CsvRow row_of_line(std::string_view line, char separator)
{
    CsvReader reader(line, separator);
    CsvRow row;
    reader.next(row);
    return row;
}

bool is_header_with(std::string_view line, char separator)
{
    CsvRow row = row_of_line(line, separator);
    return row.syntax == CsvSyntax::ok && count_header_names(row) >= CSV_HEADER_MIN_NAMES;
}

// Why no line is the header, as far as the first line with something on it tells.
void refuse_header(CsvImport& result, std::string_view first_line, int line, char separator)
{
    std::string_view number = csv_header_name(0);
    std::size_t after = first_line.starts_with(number)                           ? number.size()
                        : first_line.starts_with("\"" + std::string(number) + "\"") ? number.size() + 2
                                                                                   : first_line.size();
    char other = after < first_line.size() ? first_line[after] : separator;
    if (other != separator && static_cast<unsigned char>(other) < 0x80 && other != '"' &&
             is_header_with(first_line, other))
        refuse(result, line, CsvFault::other_separator, std::string(1, other));
    else if (result.encoding == CsvEncoding::gbk || result.encoding == CsvEncoding::gb18030)
        refuse(result, line, CsvFault::gbk_not_header);
    else
        refuse(result, line, CsvFault::no_header);
}

// The first character of the UTF-8 text that GBK cannot hold, as UTF-8.
std::string first_character_not_in_gbk(std::string_view utf8)
{
    std::string gbk;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xc0) == 0x80)
            ++length;
        std::string_view character = utf8.substr(at, length);
        if (!convert_utf8_to_gbk(character, gbk))
            return std::string(character);
        at += length;
    }
    return {};
}

// Replaces a text field's UTF-8 (the whole text is UTF-8 by now) by its GBK bytes, one text
// mark removed first. A text that GBK cannot hold is reported with the character and left
// empty, so that it raises nothing more.
void convert_text(CsvRow& row, int at, int column, CsvProblems& problems)
{
    std::string& text = row.field(at);
    remove_text_mark(text);
    std::string gbk;
    if (convert_utf8_to_gbk(text, gbk)) {
        text = gbk;
        return;
    }
    problems.add({row.line, CsvFault::not_in_gbk, column, first_character_not_in_gbk(text)});
    text.clear();
}

void read_rows(CsvReader& reader, const CsvColumns& columns, CsvImport& result)
{
    Roster& imported = result.roster;
    imported.count = 0;
    int rows = 0;
    for (CsvRow row; next_row(reader, row);) {
        drop_empty_fields_after(result.field_count, row);
        if (++rows == ROSTER_CAPACITY + 1)
            result.problems.add({row.line, CsvFault::too_many_rows, 0, {}});
        if (!check_csv_row_shape(row, result.field_count, result.problems))
            continue;
        convert_text(row, columns.at[CSV_NAME_COLUMN], CSV_NAME_COLUMN, result.problems);
        convert_text(row, columns.at[CSV_GENDER_COLUMN], CSV_GENDER_COLUMN, result.problems);
        StudentRecord record{};
        if (read_csv_record(row, columns, record, result.problems))
            ++result.averages_recomputed;
        if (imported.count < ROSTER_CAPACITY)
            imported.records[imported.count++] = record;
    }
}

// Where the header starts in the table: the first of the first lines that holds enough of
// the names, each line's separator found on itself unless a sep= line gave it. Gives the
// line's number, or 0 where there is none.
int find_header(std::string_view table, int first_line, bool separator_given, char& separator, std::size_t& offset)
{
    offset = 0;
    for (int line = first_line; line <= CSV_HEADER_SEARCH_LINES && offset < table.size(); ++line) {
        std::string_view rest = table.substr(offset);
        std::string_view text = rest.substr(0, rest.find_first_of("\r\n"));
        char found = separator_given ? separator : detect_separator(text);
        if (is_header_with(text, found)) {
            separator = found;
            return line;
        }
        offset += line_with_end(rest);
    }
    return 0;
}

// The line that the refusal of a table without a header names: its first with something on it.
void refuse_table_without_header(CsvImport& result, std::string_view table, int line, char separator)
{
    std::size_t start = table.find_first_not_of("\r\n");
    if (start == std::string_view::npos) {
        refuse(result, line, CsvFault::no_header);
        return;
    }
    std::string_view first_line = table.substr(start);
    first_line = first_line.substr(0, first_line.find_first_of("\r\n"));
    refuse_header(result, first_line, line_at(table, start) - 1 + line, separator);
}

template <std::size_t N>
bool text_as_utf8(const char (&field)[N], bool for_terminal, std::string& utf8)
{
    std::string text(field, field_length(field));
    if (for_terminal)
        for (char& byte : text)
            if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f)
                byte = '?';
    return convert_gbk_to_utf8(text, utf8);
}

}  // namespace

void read_csv_import(std::string_view bytes, CsvImport& result)
{
    std::string converted;
    std::string_view text;
    if (!decode(bytes, result, converted, text))
        return;
    std::string_view table = text;
    int line = 1;
    char separator = ',';
    std::size_t length = 0;
    int given = read_separator_line(table, separator, length);
    if (given < 0) {
        refuse(result, 1, CsvFault::bad_separator_line);
        return;
    }
    if (given > 0) {
        table.remove_prefix(length);
        line = 2;
    }
    std::size_t offset = 0;
    int header_line = find_header(table, line, given > 0, separator, offset);
    if (header_line == 0) {
        refuse_table_without_header(result, table, line, given > 0 ? separator : detect_separator(table));
        return;
    }
    result.skipped_lines = header_line - line;
    CsvReader reader(table.substr(offset), separator, header_line);
    CsvRow header;
    reader.next(header);
    drop_empty_fields_after(0, header);
    CsvColumns columns;
    read_csv_header(header, columns, result.problems);
    for (std::size_t at : columns.ignored)
        result.ignored_columns.push_back({at + 1, header.fields[at]});
    if (!result.problems.empty())
        return;
    result.field_count = header.field_count;
    read_rows(reader, columns, result);
}

int write_csv_export(const Roster& roster, bool with_byte_order_mark, bool for_terminal, std::string& csv)
{
    csv = with_byte_order_mark ? UTF8_BYTE_ORDER_MARK : "";
    std::vector<std::string> header;
    for (int column = 0; column < CSV_FIELD_COUNT; ++column)
        header.emplace_back(csv_header_name(column));
    append_csv_row(header, csv);
    for (int i = 0; i < roster.count; ++i) {
        const StudentRecord& record = roster.records[i];
        std::string name, gender;
        if (!text_as_utf8(record.name, for_terminal, name) || !text_as_utf8(record.gender, for_terminal, gender))
            return i + 1;
        append_csv_row(record_csv_fields(record, name, gender), csv);
    }
    return 0;
}
