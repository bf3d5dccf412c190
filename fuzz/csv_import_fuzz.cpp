// Any bytes as a CSV file to import: no crash and no hang, at most the listed number of
// problems kept, and the property that the export and the import agree: whatever the import
// takes, exported (with the byte order mark and without) and imported again gives the same
// data file bytes. The operation caps a file at CSV_MAX_FILE_SIZE bytes before this reading.
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "operations/csv_table.h"
#include "roster/roster_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_up_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > CSV_MAX_FILE_SIZE)
        return 0;
    auto first = std::make_unique<CsvImport>();
    read_csv_import({reinterpret_cast<const char*>(data), size}, *first);
    if (first->problems.listed.size() > CSV_LISTED_PROBLEMS)
        fail("more problems kept than are listed");
    if (!first->problems.empty())
        return 0;
    if (first->roster.count < 0 || first->roster.count > ROSTER_CAPACITY)
        fail("count outside 0 to 40");
    const std::string file = encode_roster(first->roster);
    for (bool with_byte_order_mark : {false, true}) {
        std::string csv;
        if (write_csv_export(first->roster, with_byte_order_mark, false, csv) != 0)
            fail("an imported roster that the export refuses");
        auto second = std::make_unique<CsvImport>();
        read_csv_import(csv, *second);
        if (!second->problems.empty())
            fail("the import refuses the export of what it took");
        if (second->encoding != CsvEncoding::utf8)
            fail("the export is not read as UTF-8");
        if (encode_roster(second->roster) != file)
            fail("export and import again give other data file bytes");
    }
    return 0;
}
