#!/usr/bin/env bash
# Times the computer-assisted placement against the automatic run through the
# real program, driven as a clerk drives it: mouse clicks and keys on a
# virtual display of 1366 x 768 (the clicks' places hold for that size).
#   assisted:  开始排课 › 手动预排, 继续, 是, ② 全选, ③ 全选, ④ 演示, 电脑辅助排课, 是
#   automatic: 开始排课 › 手动预排, 继续, 否
# Each run is a fresh program on a fresh copy of a generated school (the
# school of `bench_assist school`: "bans", 35 classes with about 2 900 time
# bans, or "crowded", 120 classes), pinned to CORES; pairs alternate which run
# goes first. A run ends when the message it ends with shows (the assisted
# run's notice, the automatic run's closing message) or, where the assisted
# run says its end in the window alone, when the program stops using the
# processor; its processor time (utime+stime of the process, from its start)
# is read then and the program ended. Between steps the script waits until the program's processor time
# stands still; "busy" wall time is the sum of each step's time from the
# click or key until the program last used the processor (the last step: until
# its message showed).
# Needs build/bin/orvane and build/bench/bench_assist built, and xvfb-run,
# xdotool and sqlite3 (apt-get install -y xvfb xdotool sqlite3); with
# ORV_RATIO_SHOTS=FOLDER, each run's end is kept there as a screenshot
# (imagemagick's `import`).
# Runs under its own virtual display (xvfb-run); with ORV_RATIO_ON_DISPLAY=1
# it uses the one in DISPLAY instead, which must be 1366 x 768.
# Prints each pair (processor seconds from the program's start and from the
# menu click, busy wall seconds, the ratios assisted/automatic of both) and
# the medians.
# Usage: scripts/assist-window-ratio.sh [bans|crowded] [PAIRS=11] [CORES=6,7]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORV_RATIO_ON_DISPLAY:-}" ]; then
  exec env ORV_RATIO_ON_DISPLAY=1 xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$@"
fi
school=${1:-bans}
pairs=${2:-11}
cores=${3:-6,7}
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The program folder is a copy of build/bin that opens the school's own
# database (the demonstration database remembers that choice).
cp -r build/bin "$work/bin"
sqlite3 "$work/bin/orvane.mdb" "update admin set jb=2 where rowid=(select min(rowid) from admin)"
build/bench/bench_assist school "$work" "$school"

now() { date +%s%N; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort || true; }
fail() {
  echo "assist-window-ratio: $1" >&2
  tail -5 "$work/orvane.log" >&2
  exit 1
}
# Waits until a visible window that was not among $1 shows.
awaitWindow() {
  local deadline=$(($(now) + 60000000000))
  while [ -z "$(comm -13 <(echo "$1") <(windows))" ]; do
    [ "$(now)" -lt "$deadline" ] || fail "$2 did not show"
    sleep 0.01
  done
}
# Waits until the program's processor time stands still for 0.2 s (at most
# 5 s: a window's animation may tick now and then); adds the time from $1
# until it last moved to `busy`.
busy=0
shots=0
settle() {
  local last moved same=0 deadline=$(($(now) + 5000000000)) c
  last=$(cpu)
  moved=$(now)
  while [ $same -lt 4 ] && [ "$(now)" -lt "$deadline" ]; do
    sleep 0.05
    c=$(cpu)
    if [ "$c" = "$last" ]; then
      same=$((same + 1))
    else
      same=0
      last=$c
      moved=$(now)
    fi
  done
  busy=$((busy + moved - $1))
}
# Waits for the run's end: a message over it (a window not among $1) or,
# where the run ends with its notice in the window alone (the assisted run
# that leaves the course it ended on unplaced), its processor time standing
# still for 0.4 s. Sets `ended` to the processor time then (where it last
# moved) and adds the time from $2 to `busy`.
awaitEnd() {
  local last moved same=0 deadline=$(($(now) + 600000000000)) c
  last=$(cpu)
  moved=$(now)
  while [ $same -lt 8 ]; do
    [ "$(now)" -lt "$deadline" ] || fail "the run did not end"
    if [ -n "$(comm -13 <(echo "$1") <(windows))" ]; then
      last=$(cpu)
      moved=$(now)
      break
    fi
    sleep 0.05
    c=$(cpu)
    if [ "$c" = "$last" ]; then
      same=$((same + 1))
    else
      same=0
      last=$c
      moved=$(now)
    fi
  done
  ended=$last
  busy=$((busy + moved - $2))
}
click() {
  local t
  t=$(now)
  xdotool mousemove "$1" "$2" click 1 mousemove 683 760
  settle "$t"
}

# Starts the program and waits for its main window. Now and then, on a busy
# machine, the program cannot reach the display at its start and ends at
# once; it is started again then (at most three times), which costs the run
# nothing it measures.
start() {
  local tries=0 deadline
  while :; do
    taskset -c "$cores" "$work/bin/orvane" >"$work/orvane.log" 2>&1 &
    pid=$!
    deadline=$(($(now) + 60000000000))
    while [ -z "$(comm -13 <(echo "$1") <(windows))" ]; do
      kill -0 "$pid" 2>/dev/null || break
      [ "$(now)" -lt "$deadline" ] || fail "the main window did not show"
      sleep 0.01
    done
    kill -0 "$pid" 2>/dev/null && return
    wait "$pid" 2>/dev/null || true
    echo "assist-window-ratio: the program ended at its start; started again" >&2
    tail -3 "$work/orvane.log" >&2
    [ $((++tries)) -lt 3 ] || fail "the program did not start"
  done
}
# One run; sets `out` to "processor_s processor_from_menu_s busy_wall_s".
run() {
  local assisted=$1 before t start
  cp "$work/pk.mdb" "$work/bin/pk.mdb"
  start "$(windows)"
  settle "$(now)"
  busy=0
  start=$(cpu)
  click 180 10 # 开始排课
  before=$(windows)
  click 197 32 # 手动预排
  awaitWindow "$before" "the scheduling window"
  before=$(windows)
  click 673 454 # 继续
  awaitWindow "$before" "the question 是否真的进行人工预排"
  before=$(windows)
  t=$(now)
  if [ "$assisted" = 1 ]; then
    xdotool key y
    awaitWindow "$before" "the by-class window"
    settle "$t"
    click 1253 257 # ② 全选
    click 1253 364 # ③ 全选
    click 1253 483 # ④ 演示
    before=$(windows)
    click 1132 413 # 电脑辅助排课
    awaitWindow "$before" "the question 是否真的电脑辅助排课"
    before=$(windows)
    t=$(now)
    xdotool key y
  else
    xdotool key n
  fi
  awaitEnd "$before" "$t"
  if [ -n "${ORV_RATIO_SHOTS:-}" ]; then
    sleep 0.5
    import -window root "$ORV_RATIO_SHOTS/$school-$((++shots))-$([ "$assisted" = 1 ] && echo assisted || echo automatic).png"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  out=$(awk -v e="$ended" -v s="$start" -v hz="$hz" -v b="$busy" \
    'BEGIN { printf "%.2f %.2f %.2f", e / hz, (e - s) / hz, b / 1e9 }')
}

echo "school=$school pairs=$pairs cores=$cores load=$(cut -d' ' -f1-3 /proc/loadavg)"
echo "pair first assisted_s assisted_from_menu_s assisted_wall_s automatic_s automatic_from_menu_s automatic_wall_s ratio ratio_from_menu"
results=$work/ratios
for i in $(seq 1 "$pairs"); do
  if [ $((i % 2)) = 1 ]; then
    run 1 && a=$out
    run 0 && m=$out
    first=assisted
  else
    run 0 && m=$out
    run 1 && a=$out
    first=automatic
  fi
  read -r as af aw <<<"$a"
  read -r ms mf mw <<<"$m"
  ratios=$(awk -v a="$as" -v m="$ms" -v af="$af" -v mf="$mf" 'BEGIN { printf "%.2f %.2f", a / m, af / mf }')
  echo "$ratios $aw $mw" >>"$results"
  echo "$i $first $as $af $aw $ms $mf $mw $ratios"
done
# The median of each column of the pairs.
median() { sort -n | awk '{ r[NR] = $1 } END { printf "%.2f", r[int((NR + 1) / 2)] }'; }
for c in 1 2; do
  above=$(awk -v c=$c '$c > 2' "$results" | wc -l)
  range=$(cut -d' ' -f$c "$results" | sort -n | sed -n '1p;$p' | paste -sd-)
  echo "ratio$([ $c = 2 ] && echo ' from the menu') median $(cut -d' ' -f$c "$results" | median) ($range), above 2: $above of $pairs"
done
echo "wall (busy) median: assisted $(cut -d' ' -f3 "$results" | median) s, automatic $(cut -d' ' -f4 "$results" | median) s"
echo "load=$(cut -d' ' -f1-3 /proc/loadavg)"
