// Menu entry 4 (and the first step of the election): order the roster by average, highest
// first, and offer to save it to the data file or to another file.
#include <cstdint>
#include <utility>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "operations/operations.h"

namespace {

// Selection sort with a strictly-greater test, so among equal averages the lowest slot
// stays the maximum; a NaN average is never greater. Records move as whole 48-byte units.
void order_by_average()
{
    for (std::int32_t i = 0; i < roster.count - 1; ++i) {
        std::int32_t best = i;
        for (std::int32_t j = i + 1; j < roster.count; ++j)
            if (roster.records[j].average > roster.records[best].average)
                best = j;
        if (best != i)
            std::swap(roster.records[i], roster.records[best]);
    }
}

}  // namespace

bool sort_by_average(const char* data_file_name)
{
    load_roster_or_end(data_file_name);
    order_by_average();
    print_fixed_text("是否保存已排序的数据？ 输入1：保存到现有文件       输入2：另存为别的文件        输入3：否\n");
    std::int32_t answer = 0;
    read_number(answer);  // no number means no save, as 3 does
    if (answer == 1)
        return save_roster_or_report(data_file_name, SaveRule::if_unchanged);
    if (answer == 2) {
        print_formatted("现有文件名是%s,请已输入新的文件名:", data_file_name);
        char new_file_name[FILE_NAME_SIZE];
        read_new_file_name(new_file_name);
        return save_under_typed_name(new_file_name, data_file_name, SaveRule::if_unchanged);
    }
    return true;
}
