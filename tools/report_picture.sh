#!/usr/bin/env bash
# Makes docs/report.png, the picture of the HTML class report that README shows: a sample class
# imported from CSV, its report printed to PDF by headless Chromium as the browser test prints
# it, and the first page turned into a PNG by pdftoppm. Run by hand when the page changes:
#   tools/report_picture.sh [BUILD_DIR]      (default build; needs chromium and poppler-utils)
set -euo pipefail
cd "$(dirname "$0")/.."
roster=$(realpath "${1:-build}")/roster
out=$PWD/docs/report.png
work=$(mktemp -d /tmp/roster-picture.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The class's folder names the report; its date is fixed, so the picture is made again the same.
mkdir "$work/三年二班"
cd "$work/三年二班"
export SOURCE_DATE_EPOCH=1798588800  # 2026-12-30

cat >class.csv <<'CSV'
学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言
2301,张伟,男,2005,3,88,92,79,95
2302,王芳,女,2005,7,91,85,93,89
2303,李娜,女,2004,11,76,68,88,72
2304,刘洋,男,2005,1,65,58,71,80
2305,陈静,女,2005,9,95,97,90,98
2306,杨帆,男,2004,12,54,61,66,59
2307,赵磊,男,2005,5,82,77,84,86
2308,黄丽,女,2005,2,73,80,95,78
2309,周杰,男,2005,8,69,72,63,75
2310,吴敏,女,2004,10,87,90,85,91
2311,徐强,男,2005,4,45,52,60,48
2312,孙悦,女,2005,6,80,83,77,84
CSV
"$roster" --import-csv class.csv >/dev/null
"$roster" --report --html report.html
root_flag=()
[ "$(id -u)" = 0 ] && root_flag=(--no-sandbox)
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work chromium --headless --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --no-pdf-header-footer \
  --user-data-dir="$work/profile" "${root_flag[@]}" --print-to-pdf="$PWD/report.pdf" \
  "file://$PWD/report.html" 2>/dev/null
pdftoppm -png -r 72 -f 1 -l 1 -singlefile report.pdf page
cp page.png "$out"
echo "wrote $out"
