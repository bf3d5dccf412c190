#!/usr/bin/env bash
# The benchmark: instruction counts (callgrind) of the real binary beside floor programs built
# and measured in the same run, for start-up to exit (piped and on a terminal), a scripted full
# session and the same session ended by the end of input; peak memory with where it goes; the
# Debian package's build beside dynamic floors built like it; the session per step at 10, 20
# and 40 records, the class report of the 40 records beyond the load, wall times, then the
# micro figures. Not part of the tests.
#   bench/run.sh [replays]      (default 200 replays for the wall times)
# Needs valgrind, a C compiler with the static C library, the terminfo archive and library
# (libncurses-dev), dpkg-buildflags (dpkg-dev) and Google Benchmark (libbenchmark-dev); builds
# build-bench/ and build-bench-deb/. Runs with the caller's environment and LC_ALL=C.UTF-8, in
# empty folders.
set -euo pipefail
cd "$(dirname "$0")/.."

replays=${1:-200}
cmake -S . -B build-bench -DROSTER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j8 >/dev/null 2>&1 || cmake --build build-bench -j8
cmake -S . -B build-bench-deb -DROSTER_DEBIAN_PACKAGE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench-deb -j8 --target roster >/dev/null 2>&1 || cmake --build build-bench-deb -j8 --target roster
binary=$PWD/build-bench/roster
packaged=$PWD/build-bench-deb/roster
work=$(mktemp -d /tmp/roster-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
export TERM=xterm-256color  # the terminal runs' type: its description is part of the cost

# Bounds on roster's own figures, and on its ratio to the floor of the same job.
STARTUP_TARGET=150000
TERMINAL_TARGET=400000
SESSION_TARGET=1000000
RSS_TARGET_KB=2048
STARTUP_RATIO=1.15
TERMINAL_RATIO=1.05
SESSION_RATIO=1.5
END_OF_INPUT_RATIO=1.1  # to the same session ending with 0
RSS_RATIO=1.2
PACKAGED_RATIO=1.2
MEMORY_RUNS=11
IMPORT_RSS_TARGET_KB=5120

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

# Instructions of one run of the command after the input file $1, from a fresh folder.
instructions() {
  local input=$1 dir
  shift
  dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" --log-file="$dir/vg.log" \
    "$@" <"$input" >/dev/null) || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/vg.log"
}

# Instructions inside the report's function alone (what it costs beyond start-up and the load),
# for one run of roster with the arguments $2... in the folder $1, which holds the data file.
report_instructions() {
  local dir=$1
  shift
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" --log-file="$dir/vg.log" \
    --toggle-collect='*write_class_report*' "$binary" "$@" </dev/null >/dev/null) || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/vg.log"
}

# The same on a pseudo-terminal, with the keys $1 typed once the line editor waits.
terminal_instructions() {
  local keys=$1 dir
  shift
  dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$dir" && "$work/on_terminal" "$keys" valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" \
    --log-file="$dir/vg.log" "$@") || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/vg.log"
}

# The memory of the command after the input file $1, each of $MEMORY_RUNS runs from a fresh
# folder, as bench/memory_at_exit reports it at exit; gives the report of the run with the
# median peak (its first line, "peak N", in KiB; then where the resident pages are).
memory_report() {
  local input=$1 dir r
  shift
  for ((r = 0; r < MEMORY_RUNS; r++)); do
    dir=$(mktemp -d "$work/run.XXXXXX")
    (cd "$dir" && "$work/memory_at_exit" "$@" <"$input" 2>"$dir/memory" >/dev/null) || true
    echo "$dir/memory"
  done | xargs -n1 awk 'FNR == 1 { printf "%s %s\n", $2, FILENAME }' | sort -n |
    sed -n "$(((MEMORY_RUNS + 1) / 2))p" | cut -d' ' -f2 | xargs cat
}
peak_of() { sed -n 's/^peak //p' <<<"$1"; }

# A header that defines SCREEN_BYTES, the bytes of the file $1 as a C initializer list.
screen_header() {
  printf '#define SCREEN_BYTES '
  od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/ \([0-9a-f][0-9a-f]\)/0x\1,/g'
  echo
}

# What roster writes for an input, the bytes the floor programs write.
printf '0\n' >"$work/startup.in"
session 40 ${#STEPS[@]} >"$work/session.in"
head -c -2 "$work/session.in" >"$work/ended.in"  # the same without its final 0: the input ends at the menu's question
(cd "$(mktemp -d "$work/run.XXXXXX")" && "$binary" <"$work/startup.in" >"$work/startup.out")
(cd "$(mktemp -d "$work/run.XXXXXX")" && "$binary" <"$work/session.in" | iconv -f UTF-8 -t GBK >"$work/session.gbk")

# The floor programs.
cc=${CC:-cc}
cxx=${CXX:-c++}
screen_header "$work/startup.out" >"$work/menu.h"
screen_header "$work/session.gbk" >"$work/session.h"
menu_bytes="-include $work/menu.h"
"$cc" -O2 bench/on_terminal.c -o "$work/on_terminal" -lutil
"$cc" -O2 bench/memory_at_exit.c -o "$work/memory_at_exit"
"$cc" -O2 $menu_bytes bench/floor/menu.c -o "$work/menu_dynamic"
"$cc" -O2 -static $menu_bytes bench/floor/menu.c -o "$work/menu_static"
"$cc" -O2 -DLOAD_LOCALE $menu_bytes bench/floor/menu.c -o "$work/locale_dynamic"
"$cc" -O2 -static -DLOAD_LOCALE $menu_bytes bench/floor/menu.c -o "$work/locale_static"
"$cc" -O2 -static $menu_bytes bench/floor/terminal.c -o "$work/terminal_static" -ltinfo
"$cxx" -std=c++20 -O2 -static -I. -include "$work/session.h" bench/floor/session.cpp \
  build-bench/generated/gbk_tables.cpp -o "$work/session_static"
# The packaged build's floors: compiled and linked with the package's flags (as
# packaging/debian/build_flags.cmake takes them) and to the libraries it loads, libstdc++ and
# libtinfo, loaded whether or not the floor calls them.
deb_flags() { (cd "$PWD" && DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all} dpkg-buildflags --get "$1"); }
deb_libraries="-Wl,--no-as-needed -lstdc++ -ltinfo"
"$cc" $(deb_flags CPPFLAGS) $(deb_flags CFLAGS) $menu_bytes bench/floor/menu.c -o "$work/menu_packaged" \
  $(deb_flags LDFLAGS) $deb_libraries
"$cxx" -std=c++20 $(deb_flags CPPFLAGS) $(deb_flags CXXFLAGS) -I. -include "$work/session.h" bench/floor/session.cpp \
  build-bench/generated/gbk_tables.cpp -o "$work/session_packaged" $(deb_flags LDFLAGS) $deb_libraries

startup=$(instructions "$work/startup.in" "$binary")
terminal=$(terminal_instructions $'0\r' "$binary")
whole=$(instructions "$work/session.in" "$binary")
ended=$(instructions "$work/ended.in" "$binary")
memory=$(memory_report "$work/session.in" "$binary")
rss=$(peak_of "$memory")
packaged_startup=$(instructions "$work/startup.in" "$packaged")
packaged_whole=$(instructions "$work/session.in" "$packaged")
floor_menu_static=$(instructions "$work/startup.in" "$work/menu_static")
floor_menu_dynamic=$(instructions "$work/startup.in" "$work/menu_dynamic")
floor_locale_static=$(instructions "$work/startup.in" "$work/locale_static")
floor_locale_dynamic=$(instructions "$work/startup.in" "$work/locale_dynamic")
floor_terminal=$(terminal_instructions $'0\r' "$work/terminal_static")
floor_session=$(instructions "$work/session.in" "$work/session_static")
floor_memory=$(memory_report "$work/session.in" "$work/session_static")
floor_rss=$(peak_of "$floor_memory")
floor_packaged_startup=$(instructions "$work/startup.in" "$work/menu_packaged")
floor_packaged_session=$(instructions "$work/session.in" "$work/session_packaged")
# An import of a CSV file at its 1 MiB cap, of the shape that took the most before its rows were
# bounded: the header, then nothing but commas.
header='学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言,平均'
printf '%s\r\n' "$header" >"$work/commas.csv"
head -c $((1048576 - $(wc -c <"$work/commas.csv"))) /dev/zero | tr '\0' , >>"$work/commas.csv"
import_rss=$(peak_of "$(memory_report /dev/null "$binary" --import-csv "$work/commas.csv")")

row() {  # measure, roster, floor, the ratio's target and the bound on roster's figure ("" for none)
  local ratio verdict=ok
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')
  [ -z "$4" ] || awk -v r="$ratio" -v t="$4" 'BEGIN { exit !(r <= t) }' || verdict=MISSED
  [ -z "$5" ] || (($2 <= $5)) || verdict=MISSED
  printf '%-44s %10d %10d %6s  %8s %10s  %s\n' "$1" "$2" "$3" "$ratio" "${4:+<= $4}" "${5:+<= $5}" "$verdict"
}
echo "instructions (callgrind) and peak memory (KiB), roster beside its floor:"
printf '%-44s %10s %10s %6s  %8s %10s\n' measure roster floor ratio target bound
row 'start-up to exit, piped ("0")' "$startup" "$floor_menu_static" $STARTUP_RATIO $STARTUP_TARGET
row 'start-up to exit on a terminal' "$terminal" "$floor_terminal" $TERMINAL_RATIO $TERMINAL_TARGET
row 'full session, 40 records' "$whole" "$floor_session" $SESSION_RATIO $SESSION_TARGET
row 'the same ended by the end of input (floor: 0)' "$ended" "$whole" $END_OF_INPUT_RATIO ""
row "peak resident memory, session ($MEMORY_RUNS runs)" "$rss" "$floor_rss" $RSS_RATIO $RSS_TARGET_KB
row 'packaged build: start-up, piped' "$packaged_startup" "$floor_packaged_startup" $PACKAGED_RATIO ""
row 'packaged build: full session' "$packaged_whole" "$floor_packaged_session" $PACKAGED_RATIO ""
row 'peak resident memory, 1 MiB CSV import' "$import_rss" "$floor_rss" "" $IMPORT_RSS_TARGET_KB
echo
echo "where the session's resident memory is at exit (KiB; the run of the median peak):"
printf '  %-18s %8s %8s\n' "" roster floor
paste <(tail -n +2 <<<"$memory") <(tail -n +2 <<<"$floor_memory") | awk -F'\t' '{
  name = $1; sub(/ [0-9-]+$/, "", name); r = $1; sub(/.* /, "", r); f = $2; sub(/.* /, "", f)
  printf "  %-18s %8d %8d\n", name, r, f }'
echo
echo "the floors:"
printf '  %9d  piped start-up: a static C program that writes the menu and reads the answer\n' "$floor_menu_static"
printf '  %9d    the same, dynamic\n' "$floor_menu_dynamic"
printf '  %9d    static, also taking the character set from the locale (setlocale, nl_langinfo)\n' \
  "$floor_locale_static"
printf '  %9d    the same, dynamic\n' "$floor_locale_dynamic"
printf '  %9d  terminal: static, terminfo once, the menu, one line read in raw mode\n' \
  "$floor_terminal"
printf '  %9d  session: static, parses the script'"'"'s numbers, writes roster'"'"'s output through the tables\n' \
  "$floor_session"
printf '  %9d  KiB peak resident memory of the session floor (median of %d runs)\n' "$floor_rss" $MEMORY_RUNS
printf '  %9d  packaged: the piped start-up floor built with the package'"'"'s flags, dynamic, loading libstdc++ and libtinfo\n' \
  "$floor_packaged_startup"
printf '  %9d    the session floor, built the same way\n' "$floor_packaged_session"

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
    count=$(instructions "$work/s.in" "$binary")
    row+=($((count - previous[$n])))
    previous[$n]=$count
    total[$n]=$count
  done
  growth=""
  # Twice the records may cost at most a little over twice as much (fixed costs keep a linear
  # step under 2); a step that grows faster shows here.
  ((row[2] * 10 <= row[1] * 22)) || growth="  GROWS FASTER THAN LINEARLY"
  printf '%-8s %12d %12d %12d%s\n' "${STEPS[k - 1]}" "${row[@]}" "$growth"
  [ "${STEPS[k - 1]}" = list ] && list_step=${row[2]}
done
printf '%-8s %12d %12d %12d\n' whole "${total[10]}" "${total[20]}" "${total[40]}"

# The class report of the session's 40 records as entry 1 stores them, beyond the load; it holds
# the listing's 40 rows of scores and the figures besides, and must cost less than twice the
# listing step of the same class (menu, load, 40 rows, pause).
class=$(mktemp -d "$work/run.XXXXXX")
session 40 1 >"$work/enter.in"
(cd "$class" && "$binary" <"$work/enter.in" >/dev/null)
report_text=$(report_instructions "$class" --report)
report_html=$(report_instructions "$class" --report --html -)
echo
echo "the class report of the 40 records, beyond start-up and the load:"
verdict=ok
((report_text < 2 * list_step)) || verdict=MISSED
printf '  text   %9d  below twice the listing step of the same class, %d: %s\n' "$report_text" "$list_step" "$verdict"
printf '  page   %9d  (--html -, not held to that bar)\n' "$report_html"

wall() {  # mean microseconds of $2 runs with input $1
  local start end
  start=$(date +%s%N)
  for ((r = 0; r < $2; r++)); do "$binary" <"$1" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / $2 / 1000))
}
mkdir -p "$work/replay"
cd "$work/replay"
echo
echo "wall time, mean of $replays runs: start-up to exit $(wall "$work/startup.in" "$replays") us," \
  "whole session $(wall "$work/session.in" "$replays") us (its 5 saves sync to disk)"
cd - >/dev/null

echo
"$PWD/build-bench/bench/roster_micro_bench" --benchmark_out="$work/micro.txt" --benchmark_out_format=console \
  >/dev/null
sed -n '/^---/,$p' "$work/micro.txt"
