// Micro figures for the steps every operation repeats: loading and saving a full roster, the
// average rule and one listing row. The program's own output goes to /dev/null, so the report
// is written to the file that --benchmark_out names (bench/run.sh passes one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "console/charset.h"
#include "console/listing.h"
#include "console/output.h"
#include "console/session.h"
#include "roster/roster_file.h"
#include "roster/student_record.h"

namespace {

StudentRecord sample_record(int i)
{
    StudentRecord record{};
    record.number = 1000 + i;
    std::snprintf(record.name, sizeof record.name, "Student%d", i % 100);
    std::snprintf(record.gender, sizeof record.gender, "\xc4\xd0");  // 男
    record.birth_year = 2000 + i % 6;
    record.birth_month = i % 12 + 1;
    for (int k = 0; k < SCORE_COUNT; ++k)
        record.scores[k] = 50.0f + static_cast<float>((i * 7 + k * 13) % 50) + 0.25f;
    update_average(record);
    return record;
}

// A folder of its own holding a data file of 40 records, as the working directory.
void enter_folder_with_full_roster(Roster& roster)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static char folder[] = "/tmp/roster-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
        std::abort();
    std::atexit([] {
        unlink(DEFAULT_DATA_FILE);
        rmdir(folder);
    });
    roster.count = ROSTER_CAPACITY;
    for (int i = 0; i < ROSTER_CAPACITY; ++i)
        roster.records[i] = sample_record(i);
    if (save_roster(roster, DEFAULT_DATA_FILE).outcome != SaveOutcome::saved)
        std::abort();
}

void BM_LoadFullRoster(benchmark::State& state)
{
    Roster roster{};
    enter_folder_with_full_roster(roster);
    for (auto _ : state) {
        load_roster(roster, DEFAULT_DATA_FILE);
        benchmark::DoNotOptimize(roster.count);
    }
}
BENCHMARK(BM_LoadFullRoster);

// Includes the two fsync calls (the file and its folder) that make the save crash safe.
void BM_SaveFullRoster(benchmark::State& state)
{
    Roster roster{};
    enter_folder_with_full_roster(roster);
    load_roster(roster, DEFAULT_DATA_FILE);
    for (auto _ : state)
        benchmark::DoNotOptimize(save_roster(roster, DEFAULT_DATA_FILE));
}
BENCHMARK(BM_SaveFullRoster);

void BM_UpdateAverage(benchmark::State& state)
{
    StudentRecord record = sample_record(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(record);
        update_average(record);
        benchmark::DoNotOptimize(record.average);
    }
}
BENCHMARK(BM_UpdateAverage);

// One row formatted in GBK and converted for a UTF-8 console; written out every 64 rows.
void BM_ListingRow(benchmark::State& state)
{
    Session session = open_session();
    session.console_set = ConsoleSet::utf8;
    StudentRecord record = sample_record(7);
    int rows = 0;
    for (auto _ : state) {
        print_table_row(session, rows + 1, record);
        if (++rows % 64 == 0)
            flush_output(session);
    }
    flush_output(session);
}
BENCHMARK(BM_ListingRow);

}  // namespace

int main(int argc, char** argv)
{
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
