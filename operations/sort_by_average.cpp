// Menu entry 4 (and the first step of the election): order the roster by average, highest
// first, and offer to save it to the data file or to another file.
#include <cstdint>
#include <utility>

#include "console/input_stream.h"
#include "console/output.h"
#include "console/record_form.h"
#include "console/roster_storage.h"
#include "console/session.h"
#include "operations/operations.h"

namespace {

// Selection sort with a strictly-greater test, so among equal averages the lowest slot
// stays the maximum; a NaN average is never greater. Records move as whole 48-byte units.
void order_by_average(Session& session)
{
    for (std::int32_t i = 0; i < session.roster.count - 1; ++i) {
        std::int32_t best = i;
        for (std::int32_t j = i + 1; j < session.roster.count; ++j)
            if (session.roster.records[j].average > session.roster.records[best].average)
                best = j;
        if (best != i)
            std::swap(session.roster.records[i], session.roster.records[best]);
    }
}

}  // namespace

Flow sort_by_average(Session& session, const char* data_file_name, bool& saved)
{
    saved = true;
    if (Flow flow = load_roster_or_end(session, data_file_name); flow != Flow::go_on)
        return flow;
    order_by_average(session);
    print_fixed_text(session, FIXED_TEXT("是否保存已排序的数据？ 输入1：保存到现有文件       输入2：另存为别的文件        输入3：否\n"));
    std::int32_t answer = 0;
    if (read_number(session, answer) == Scan::ended)  // no number means no save, as 3 does
        return Flow::input_ended;
    if (answer == 1)
        saved = save_roster_or_report(session, data_file_name, SaveRule::if_unchanged);
    if (answer == 2) {
        print_formatted(session, "现有文件名是%s,请已输入新的文件名:", data_file_name);
        char new_file_name[FILE_NAME_SIZE];
        if (read_new_file_name(session, new_file_name) == Flow::input_ended)
            return Flow::input_ended;
        saved = save_under_typed_name(session, new_file_name, data_file_name, SaveRule::if_unchanged);
    }
    return Flow::go_on;
}
