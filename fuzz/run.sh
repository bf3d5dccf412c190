#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a fixed time each, starting from the seeds in
# fuzz/corpus/ plus what earlier runs found, and fails on any finding.
#   fuzz/run.sh [seconds per target] [target ...]     targets: roster_file input_stream session csv_import
# Findings go to build-fuzz/findings/; inputs found on the way to build-fuzz/work/<target>/.
# Replay a finding: build-fuzz/<target>_fuzz build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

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
  echo "== fuzzing $target for ${seconds}s"
  # A hang counts as a finding: every loop that asks again must take input.
  if ! build-fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/${target}-" "$work" "fuzz/corpus/$target" \
      >"build-fuzz/$target.log" 2>&1; then
    echo "!! $target: finding, see build-fuzz/$target.log and $findings"
    grep -E 'ERROR|property broken|SUMMARY' "build-fuzz/$target.log" | head -5 || true
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' "build-fuzz/$target.log" | tr '\n' ' '
  echo
done
exit $status
