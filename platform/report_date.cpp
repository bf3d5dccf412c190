// The report's date: SOURCE_DATE_EPOCH's day by the civil calendar's own arithmetic, or the
// local clock's day through the C library, which both builds have.
#include "platform/report_date.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

// 9999-12-31 23:59:59 UTC: no later date is a report's.
constexpr std::int64_t LAST_SECOND = 253402300799;

bool fixed_seconds(std::int64_t& seconds)
{
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (value == nullptr || *value == '\0')
        return false;
    seconds = 0;
    for (char digit : std::string_view(value)) {
        if (digit < '0' || digit > '9')
            return false;
        seconds = seconds * 10 + (digit - '0');
        if (seconds > LAST_SECOND)
            return false;
    }
    return true;
}

// The proleptic Gregorian date of a day counted from 1970-01-01, by eras of 400 years.
CalendarDate civil_date(std::int64_t days)
{
    days += 719468;  // from 0000-03-01
    std::int64_t era = days / 146097;
    std::int64_t day_of_era = days - era * 146097;
    std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
    auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    auto year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
    return {year, month, day};
}

}  // namespace

CalendarDate report_date()
{
    std::int64_t seconds = 0;
    if (fixed_seconds(seconds))
        return civil_date(seconds / 86400);
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return civil_date(static_cast<std::int64_t>(now) / 86400);
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}
