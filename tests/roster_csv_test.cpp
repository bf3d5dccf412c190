// The CSV quoting on its own: any fields written as a row split back into the same fields,
// and the line each row starts on counts the line ends inside quoted fields.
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
        line += 1 + (i == 2 ? 2 : 0);  // the third row holds two line ends in quotes
    }
}

}  // namespace
