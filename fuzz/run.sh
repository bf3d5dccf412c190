#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a fixed time each, starting from the seeds in
# fuzz/corpus/ plus what earlier runs found, and fails on any finding.
#   fuzz/run.sh [-w workers] [seconds per target] [target ...]
#     targets: roster_file input_stream session csv_import; workers: fuzzing processes per
#     target at once, sharing its corpus (1 unless given)
# Prints each target's executions, summed over its workers. Findings go to
# build-fuzz/findings/; inputs found on the way to build-fuzz/work/<target>/.
# Replay a finding: build-fuzz/<target>_fuzz build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

workers=1
if [ "${1:-}" = "-w" ]; then
  workers=$2
  shift 2
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(roster_file input_stream session csv_import)

findings=$PWD/build-fuzz/findings
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  work=build-fuzz/work/$target
  mkdir -p "$work"
  echo "== fuzzing $target for ${seconds}s with $workers worker(s)"
  rm -f build-fuzz/$target.*.log
  pids=()
  for ((w = 1; w <= workers; w++)); do
    # A hang counts as a finding: every loop that asks again must take input.
    build-fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/${target}-" "$work" "fuzz/corpus/$target" \
      >"build-fuzz/$target.$w.log" 2>&1 &
    pids+=($!)
  done
  for ((w = 1; w <= workers; w++)); do
    if ! wait "${pids[w - 1]}"; then
      echo "!! $target: finding, see build-fuzz/$target.$w.log and $findings"
      grep -E 'ERROR|property broken|SUMMARY' "build-fuzz/$target.$w.log" | head -5 || true
      status=1
    fi
  done
  cat build-fuzz/$target.*.log | awk '
    /^stat::number_of_executed_units:/ { executions += $2 }
    /^stat::peak_rss_mb:/ { if ($2 > rss) rss = $2 }
    END { printf "executions: %d, peak rss: %d MB\n", executions, rss }'
done
exit $status
