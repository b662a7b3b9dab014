#!/bin/sh
# The start-up of the game library on a virtual X display, the path chosen by
# itself against VESPRA_DRAW=cpu (and =gpu): each run a fresh process of
# start_luna; medians over the runs, with the resident memory and threads at the
# first frame. Usage: startup.sh <start_luna> [runs]
set -u
binary=$1
runs=${2:-15}
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }
work=$(mktemp -d /tmp/luna-start-XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ]; do
  i=$((i + 1))
  [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
for mode in auto cpu gpu; do
  : >"$work/$mode"
  n=0
  while [ $n -lt "$runs" ]; do
    if [ "$mode" = auto ]; then
      env -u VESPRA_DRAW "$binary" >>"$work/$mode" 2>"$work/err.$mode"
    else
      env VESPRA_DRAW=$mode "$binary" >>"$work/$mode" 2>"$work/err.$mode"
    fi
    n=$((n + 1))
  done
  # Medians of each field over the runs.
  printf '%-4s ' "$mode"
  for field in start_ms rss_kb threads gl_maps cpu; do
    sed -n "s/.*$field=\([0-9.]*\).*/\1/p" "$work/$mode" | sort -n |
      awk -v f=$field '{ v[NR] = $1 } END { printf "%s=%s ", f, v[int((NR + 1) / 2)] }'
  done
  echo
  grep 'luna: drawing on' "$work/err.$mode" | head -1 | sed 's/^/     /'
done
