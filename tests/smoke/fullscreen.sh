#!/bin/sh
# Full screen on a virtual desktop of 1280x720, looked at from the X server's side
# (a dump of the whole screen, not the game's own screenshot): the title picture
# must fill the largest 4:3 rectangle of the screen with black bars left and right,
# whether or not a window manager runs, and F1 must bring the 640x480 window back.
# Without a window manager the game covers the desktop with its window itself.
# A window manager that was killed leaves its announcement behind; that counts as
# none. Usage: fullscreen.sh <program folder> <screen_probe> none|openbox|openbox-killed
set -u
program_dir=$1
probe=$2
manager=$3

work_name=full
. "$(dirname "$0")/common.sh"
need_tools Xvfb xdotool xwd
[ "$manager" != none ] && need_tools openbox
manager_pid=""
stop_more() { [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null; }

copy_program "$program_dir"
start_display 1280x720x24

if [ "$manager" = openbox ] || [ "$manager" = openbox-killed ]; then
  # Ready once it has run its start-up command.
  openbox --sm-disable --startup "touch $work/manager-ready" >"$work/manager.log" 2>&1 &
  manager_pid=$!
  wait_for '[ -e "$work/manager-ready" ]' 300 || fail "openbox did not start: $(cat "$work/manager.log")"
  echo "window manager: openbox"
  if [ "$manager" = openbox-killed ]; then
    # Killed, it leaves its announcement on the root window, naming a window that
    # is gone: no window manager runs.
    kill -9 "$manager_pid"
    wait "$manager_pid" 2>/dev/null
    manager_pid=""
    echo "window manager killed"
  fi
elif [ "$manager" != none ]; then
  fail "unknown window manager $manager"
else
  echo "no window manager"
fi

preload=${VESPRA_TEST_PRELOAD:-}

# The screen dump passes the letterbox test.
screen_filled() {
  xwd -root -silent >"$work/screen.xwd" 2>/dev/null && "$probe" letterbox "$work/screen.xwd" >"$work/probe.out" 2>&1
}

# The game's window, looked up each time: making the renderer may replace it.
find_window() {
  window=$(xdotool search --name "^VESPRA" 2>/dev/null | tail -1)
  [ -n "$window" ]
}

# The window's size as xdotool sees it, "WxH".
window_size() {
  find_window && xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p'
}

press() {
  wait_for find_window 100 || fail "the window is gone"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key "$1"
}

# run <drawing path> <options file> <how>: one start of the program. "key" starts
# in a window and presses F1; "file" starts in full screen from the options file.
run() {
  path=$1; how=$3
  printf '%s' "$2" > "$folder/data/options.vsx"
  rm -f "$XDG_RUNTIME_DIR"/*.lock
  (cd "$folder" && exec env LD_PRELOAD="$preload" VESPRA_DRAW="$path" ./vespra) 2>"$work/game.err" &
  game_pid=$!
  window=""
  wait_for find_window 600 \
    || fail "no window ($path, $how)"
  if [ "$how" = key ]; then
    wait_for '[ "$(window_size)" = 640x480 ]' 100 || fail "the window is $(window_size), not 640x480 ($path)"
    press F1
  fi
  # Skips the logo and, with luck, the notice; the title's mesh reaches the edges
  # of the picture once it has faded in.
  press z
  sleep 2
  press z
  wait_for screen_filled 600 || { cp "$work/screen.xwd" "${KEEP_SCREEN:-/dev/null}" 2>/dev/null;
    fail "full screen ($path, $how) is not the letterboxed picture: $(cat "$work/probe.out")"; }
  echo "full screen ($path, $how): $(cat "$work/probe.out")"
  # F1: back to the 640x480 window, the picture inside it.
  press F1
  wait_for '[ "$(window_size)" = 640x480 ]' 100 || fail "F1 left the window at $(window_size) ($path, $how)"
  echo "F1: window of 640x480 again ($path, $how)"
  press Escape
  wait_for '! kill -0 "$game_pid" 2>/dev/null' 200 || fail "Esc did not end the program ($path, $how)"
  wait "$game_pid"
  rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the program ended with exit code $rc ($path, $how)"
}

run cpu '1,1,1,0,0,' key
run gpu '0,1,1,0,0,' file
echo "passed"
