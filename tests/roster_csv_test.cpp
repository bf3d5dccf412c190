// The CSV rules on their own: any fields written as a row split back into the same fields, the
// line each row starts on counts the line ends (CR LF, LF, CR) inside quoted fields, and UTF-8
// is told from bytes that are no UTF-8.
#include <gtest/gtest.h>

#include "roster/roster_csv.h"

namespace {

TEST(RosterCsv, FieldsWrittenAsARowSplitBackUnchanged)
{
    const std::vector<std::vector<std::string>> rows = {
        {"plain", "", "two words"},
        {"a,b", "\"", "\"quoted\"", "a\"\"b"},
        {"line\r\nend", "lf\nonly", "cr\ralone", ","},
        {"", ""},
        {" leading and trailing blanks "},
    };
    std::string text;
    for (const auto& fields : rows)
        append_csv_row(fields, text);
    std::vector<CsvRow> split = split_csv(text);
    ASSERT_EQ(split.size(), rows.size()) << text;
    int line = 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(split[i].fields, rows[i]) << i;
        EXPECT_EQ(split[i].syntax, CsvSyntax::ok) << i;
        EXPECT_EQ(split[i].line, line) << i;
        line += 1 + (i == 2 ? 3 : 0);  // the third row holds three line ends in quotes
    }
}

}  // namespace

TEST(RosterCsv, Utf8TextIsToldFromBytesThatAreNone)
{
    struct Case {
        const char* label;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "Wang, 1001", true},
        {"two, three and four bytes", "\xc2\xa9\xe5\xbc\xa0\xf0\x9f\x98\x80", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"a lone continuation byte", "\x80", false},
        {"a lead byte at the end", "\xe5\xbc", false},
        {"an overlong two-byte form", "\xc0\xae", false},
        {"an overlong three-byte form", "\xe0\x80\xae", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a byte that is never UTF-8", "\xff", false},
        {"a continuation byte missing inside", "\xe5\x41\xa0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_utf8_text(c.bytes), c.valid) << c.label;
}
