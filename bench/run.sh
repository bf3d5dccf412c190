#!/usr/bin/env bash
# The benchmark: instruction counts (callgrind), wall time and peak memory of the real binary
# for start-up to exit and for a scripted full session, per step and at 10, 20 and 40 records,
# then the micro figures. Not part of the tests.
#   bench/run.sh [replays]      (default 200 replays for the wall times)
# Needs valgrind, /usr/bin/time and Google Benchmark (libbenchmark-dev); builds build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."

replays=${1:-200}
cmake -S . -B build-bench -DROSTER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j8 >/dev/null
binary=$PWD/build-bench/roster
work=$(mktemp -d /tmp/roster-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

STARTUP_TARGET=450000
SESSION_TARGET=3000000
RSS_TARGET_KB=4096

# The scripted session's steps, from the main menu back to it, for a class of $1 records.
step_enter() {
  printf '1\n1\n'
  for ((i = 1; i <= $1; i++)); do
    local gender=男
    ((i % 2)) || gender=女
    printf '%d 学生%d %s %d %d\n%d.5 %d %d %d.25\n' $((1000 + i)) $((i % 100)) $gender $((2000 + i % 6)) \
      $((i % 12 + 1)) $((40 + i)) $((95 - i)) $((50 + i % 30)) $((60 + i % 35))
    if ((i < $1)); then printf 'c\n'; else printf 'n\n'; fi
  done
  printf 'n\n'  # keep the file name
}
step_list() { printf '2\n'; }
step_sort() { printf '4\n1\n'; }  # sort, save, list
step_query() { printf '5\n1\n1\n5\n1\n2\n5\n2\n2003\n5\n3\n5\n4\n'; }
step_elect() {
  printf '6\n3\n'  # the sort first, without a save
  for ((b = 0; b < 40; b++)); do printf '%d\nc\n' $((1001 + b % 7)); done
}
step_modify() { printf '7\n1\n1003\n1003 改名 女 2001 2\n10 20 30 40\n0\n'; }
step_delete() { printf '7\n2\n1002\n0\n'; }
step_insert() { printf '7\n3\n1\n1050 插班 男 2002 3\n55 66 77 88\n0\n'; }
STEPS=(enter list sort query elect modify delete insert)

session() {  # the first $2 steps for $1 records, then 0
  local n=$1 upto=$2
  for ((s = 0; s < upto; s++)); do "step_${STEPS[s]}" "$n"; done
  printf '0\n'
}

# Instructions of one run from a fresh folder, the input in the file $1.
instructions() {
  local dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" --log-file="$dir/vg.log" \
    "$binary" <"$1" >/dev/null)
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/vg.log"
}

verdict() { if (($1 <= $2)); then echo "ok (target <= $2)"; else echo "MISSED (target <= $2)"; fi; }

printf '0\n' >"$work/startup.in"
startup=$(instructions "$work/startup.in")
echo "start-up to exit with \"0\": $startup instructions: $(verdict "$startup" $STARTUP_TARGET)"

echo
echo "instructions per step of the scripted session (each the difference between prefixes):"
printf '%-8s %12s %12s %12s\n' step "10 records" "20 records" "40 records"
declare -A total
previous=()
for n in 10 20 40; do previous[$n]=$startup; done
for ((k = 1; k <= ${#STEPS[@]}; k++)); do
  row=()
  for n in 10 20 40; do
    session "$n" "$k" >"$work/s.in"
    count=$(instructions "$work/s.in")
    row+=($((count - previous[$n])))
    previous[$n]=$count
    total[$n]=$count
  done
  growth=""
  # Twice the records may cost at most a little over twice as much (fixed costs keep a linear
  # step under 2); a step that grows faster shows here.
  ((row[2] * 10 <= row[1] * 22)) || growth="  GROWS FASTER THAN LINEARLY"
  printf '%-8s %12d %12d %12d%s\n' "${STEPS[k - 1]}" "${row[@]}" "$growth"
done
printf '%-8s %12d %12d %12d\n' whole "${total[10]}" "${total[20]}" "${total[40]}"
echo "whole session of 40 records: ${total[40]} instructions: $(verdict "${total[40]}" $SESSION_TARGET)"

session 40 ${#STEPS[@]} >"$work/session.in"
mkdir -p "$work/replay"
cd "$work/replay"
rss=$(/usr/bin/time -f %M "$binary" <"$work/session.in" 2>&1 >/dev/null | tail -1)
echo "peak RSS of the whole session: $rss KiB: $(verdict "$rss" $RSS_TARGET_KB)"

wall() {  # mean microseconds of $2 runs with input $1
  local start end
  start=$(date +%s%N)
  for ((r = 0; r < $2; r++)); do "$binary" <"$1" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / $2 / 1000))
}
echo "wall time, mean of $replays runs: start-up to exit $(wall "$work/startup.in" "$replays") us," \
  "whole session $(wall "$work/session.in" "$replays") us (its 5 saves sync to disk)"
cd - >/dev/null

echo
"$PWD/build-bench/bench/roster_micro_bench" --benchmark_out="$work/micro.txt" --benchmark_out_format=console \
  >/dev/null
sed -n '/^---/,$p' "$work/micro.txt"
