#!/usr/bin/env bash
# Times the computer-assisted placement against the automatic run through the
# real program, driven as a clerk drives it: mouse clicks and keys on a
# virtual display of 1366 x 768 (the clicks' places hold for that size).
#   assisted:  开始排课 › 手动预排, 继续, 是, ② 全选, ③ 全选, ④ 演示, 电脑辅助排课, 是
#   automatic: 开始排课 › 手动预排, 继续, 否
# Each run is a fresh program on a fresh copy of a generated school (the
# school of `bench_assist school`: "bans", 35 classes with about 2 900 time
# bans, or "crowded", 120 classes), pinned to CORES; pairs alternate which run
# goes first. A run ends on the window that shows its result: the automatic
# run's closing message; the assisted run's message where it says its end in
# one, else the scheduling window giving its controls back (the button
# 电脑辅助排课, greyed while the run goes, drawn as before it), never on the
# processor standing still, which a run waiting on the disk does too. Its
# processor time (utime+stime of the process, from its start) is read then and
# the program ended. Between steps the script waits until the program's
# processor time stands still; "busy" wall time is the sum of each step's time
# from the click or key until the program last used the processor (the last
# step: until its result showed).
# Needs build/bin/orvane and build/bench/bench_assist built, and xvfb-run,
# xdotool, imagemagick and sqlite3 (apt-get install -y xvfb xdotool
# imagemagick sqlite3); with ORV_RATIO_SHOTS=FOLDER, each run's end is kept
# there as a screenshot.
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
# The look of the button 电脑辅助排课 (a digest of its pixels): greyed while
# the assisted run goes, as before it once the run has given the window back.
look() { import -window root -crop 80x16+1092+405 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# Waits for the window that shows the run's result: a message over it (a
# window not among $1) or, with $3 (the button's look before the run), the
# button drawn greyed and then as before. Should the run end before its first
# drawing, the button never shows greyed: then its look as before, held while
# the program's processor time stands still for 2 s, is the end. Sets `ended`
# to the processor time then and adds the time from $2 to `busy`.
awaitEnd() {
  local deadline=$(($(now) + 600000000000)) greyed=0 still=0 last c shown
  last=$(cpu)
  while :; do
    [ "$(now)" -lt "$deadline" ] || fail "the run did not end"
    [ -n "$(comm -13 <(echo "$1") <(windows))" ] && break
    if [ -n "${3:-}" ]; then
      shown=$(look)
      if [ "$shown" != "$3" ]; then
        greyed=1
      elif [ $greyed = 1 ]; then
        break
      else
        c=$(cpu)
        if [ "$c" = "$last" ]; then still=$((still + 1)); else still=0 last=$c; fi
        [ $still -lt 40 ] || break
      fi
    fi
    sleep 0.05
  done
  ended=$(cpu)
  busy=$((busy + $(now) - $2))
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
# Opens 开始排课 › 手动预排 and waits for the scheduling window; a click the
# program was not ready for (no menu opened) is tried again, at most thrice.
openScheduling() {
  local tries=0 before deadline
  while :; do
    click 180 10 # 开始排课
    before=$(windows)
    click 197 32 # 手动预排
    deadline=$(($(now) + 20000000000))
    while [ -z "$(comm -13 <(echo "$before") <(windows))" ] && [ "$(now)" -lt "$deadline" ]; do
      sleep 0.01
    done
    [ -n "$(comm -13 <(echo "$before") <(windows))" ] && return
    [ $((++tries)) -lt 3 ] || fail "the scheduling window did not show"
    echo "assist-window-ratio: the scheduling window did not show; the menu is clicked again" >&2
    xdotool key Escape
  done
}
# One run; sets `out` to "processor_s processor_from_menu_s busy_wall_s".
run() {
  local assisted=$1 before t start enabled=
  # A fresh copy, and no journal a run ended mid-write could have left beside it.
  rm -f "$work/bin/pk.mdb" "$work/bin/pk.mdb-journal" "$work/bin/pk.mdb-wal" "$work/bin/pk.mdb-shm"
  cp "$work/pk.mdb" "$work/bin/pk.mdb"
  start "$(windows)"
  settle "$(now)"
  busy=0
  start=$(cpu)
  openScheduling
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
    enabled=$(look)
    before=$(windows)
    click 1132 413 # 电脑辅助排课
    awaitWindow "$before" "the question 是否真的电脑辅助排课"
    before=$(windows)
    t=$(now)
    xdotool key y
  else
    xdotool key n
  fi
  awaitEnd "$before" "$t" "$enabled"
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
