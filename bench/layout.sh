#!/usr/bin/env bash
# Where the static roster's runs touch its binary, for cmake/static_layout.ld: links
# build-bench/roster again with a map, traces the bench's full session (piped) and a start-up
# on a terminal, each twice (the instructions run on the real processor by bench/code_trace,
# the data read under valgrind's lackey), then prints the static libraries' members each run
# touched (the lists of the script) and, for each run, the 64 KiB windows of the binary it
# touched and what it touched outside the gathered sections. Run by hand after a change of
# the C library or of what a session calls; bench/run.sh builds build-bench.
#   bench/layout.sh       (needs valgrind, python3; a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build-bench/roster ] || { echo "build build-bench first (bench/run.sh)" >&2; exit 1; }
work=$(mktemp -d /tmp/roster-layout.XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
export TERM=xterm-256color

# The bench's session, as bench/run.sh writes it.
sed -n '/^step_enter()/,/^STEPS=/p' bench/run.sh >"$work/steps.sh"
sed -n '/^session()/,/^}/p' bench/run.sh >>"$work/steps.sh"
# shellcheck disable=SC1091
source "$work/steps.sh"
session 40 ${#STEPS[@]} >"$work/session.in"

# roster linked again as its build links it, with a map.
(cd build-bench && eval "$(sed 's/ -o roster / -o "$work\/roster" /' CMakeFiles/roster.dir/link.txt)" \
  "-Wl,-Map,$work/roster.map")
cc -O2 bench/code_trace.c -o "$work/code_trace"
cc -O2 bench/on_terminal.c -o "$work/on_terminal" -lutil
mkdir "$work/piped" "$work/terminal"
(cd "$work/piped" && "$work/code_trace" "$work/piped.code" "$work/roster" <"$work/session.in" >/dev/null)
rm -f "$work/piped/"*
(cd "$work/piped" && valgrind --tool=lackey --trace-mem=yes --log-file="$work/piped.data" "$work/roster" \
  <"$work/session.in" >/dev/null)
(cd "$work/terminal" && "$work/on_terminal" $'0\r' "$work/code_trace" "$work/terminal.code" "$work/roster")
(cd "$work/terminal" && "$work/on_terminal" $'0\r' valgrind --tool=lackey --trace-mem=yes \
  --log-file="$work/terminal.data" "$work/roster")
runs=("$work/piped.code" "$work/piped.data" "$work/terminal.code" "$work/terminal.data")
echo "run 1: the full session, piped; run 2: start-up on a terminal"
python3 bench/session_layout.py "$work/roster.map" "${runs[@]}"
python3 bench/session_layout.py "$work/roster.map" "${runs[@]}" --windows "$work/roster"
