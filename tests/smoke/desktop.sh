#!/bin/sh
# Desktop smoke test: the built program on a virtual X display. It must clear what
# killed saves left, open its window under the name rule's title, save a
# screenshot on F12, rewrite its options file on F2, refuse a second copy with
# exit code 0, and end on Esc with exit code 0. A message box (F8) is shown by a
# process of its own that holds no lock and ends when the program is killed, so
# that the next start is not refused. Usage: desktop.sh <program folder>
set -u
program_dir=$1

work_name=smoke
. "$(dirname "$0")/common.sh"
need_tools Xvfb xdotool
box_pid=""
# A box left behind by a fault goes with its process group.
stop_more() { [ -n "$box_pid" ] && kill -9 -- "-$box_pid" 2>/dev/null; }

# A copy of the program folder, windowed, with both option notes in the name.
copy_program "$program_dir"
rm -f "$folder"/ss/*
printf '1,0,0,2,1,' > "$folder/data/options.vsx"
title="VESPRA F2/F3[2 frameskip] F4[background off]"
# What saves and a screenshot cut short by a killed run left: the start clears it.
printf '1,1,' > "$folder/data/options.vsx.tmp"
printf '0,' > "$folder/data/key.vsx.tmp31337"
printf 'BM' > "$folder/ss/vespra_ss4.bmp.tmp"

start_display 1024x768x24

# Libraries to preload into the program alone (the sanitizer build keeps the
# OpenGL driver loaded this way); empty otherwise.
preload=${VESPRA_TEST_PRELOAD:-}
(cd "$folder" && exec env LD_PRELOAD="$preload" ./vespra) 2>"$work/game.err" &
game_pid=$!

# The window by its title, built by the name rule from the options.
find_window() {
  for w in $(xdotool search --name "^VESPRA" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then window=$w; return 0; fi
  done
  return 1
}
window=""
if ! wait_for find_window 600; then
  names=$(for w in $(xdotool search --name . 2>/dev/null); do xdotool getwindowname "$w" 2>/dev/null; done | paste -sd '|' -)
  state=$(kill -0 "$game_pid" 2>/dev/null && echo "still running" || echo "ended")
  fail "no window titled '$title' (the program has $state; windows: '$names'; display: $(sed 's/^/ /' "$work/xvfb.err" | tail -3))"
fi
echo "window $window titled '$title'"
for left in data/options.vsx.tmp data/key.vsx.tmp31337 ss/vespra_ss4.bmp.tmp; do
  [ -e "$folder/$left" ] && fail "the start left $left behind"
done
echo "the start cleared what killed saves left"

press() {
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key "$1"
}

# F12: a 640x480 24-bit bitmap.
press F12
wait_for '[ -f "$folder/ss/vespra_ss0.bmp" ] && [ "$(wc -c < "$folder/ss/vespra_ss0.bmp")" -eq 921654 ]' 100 \
  || fail "F12 wrote no screenshot of 921654 bytes ($(ls -l "$folder/ss"))"
echo "screenshot ss/vespra_ss0.bmp, 921654 bytes"

# A second copy under the same name is refused at once with exit code 0 and no
# window. It runs without the display, so that its box goes to standard error
# instead of waiting for someone to dismiss it.
second_rc=0
(cd "$folder" && exec env -u DISPLAY timeout 20 env LD_PRELOAD="$preload" ./vespra) >"$work/second.out" 2>&1 || second_rc=$?
[ "$second_rc" -eq 0 ] || fail "the second copy ended with exit code $second_rc"
grep -q "2重起動は出来ません" "$work/second.out" || fail "the second copy showed no refusal: $(cat "$work/second.out")"
[ "$(xdotool search --name "^VESPRA" | wc -l)" -eq 1 ] || fail "the second copy opened a window"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended"
echo "second copy refused, exit code 0"

# F2: the frame skip goes to 3 and the file is rewritten.
press F2
wait_for '[ "$(cat "$folder/data/options.vsx")" = "1,0,0,3,1," ]' 100 \
  || fail "F2 did not rewrite data/options.vsx (it holds '$(cat "$folder/data/options.vsx")')"
# The title bar keeps its start-up text; the new name shows from the next start on.
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "F2 changed the window title"
echo "F2 rewrote data/options.vsx"

# Esc ends the program with exit code 0.
press Escape
n=0
while kill -0 "$game_pid" 2>/dev/null; do
  n=$((n + 1)); [ $n -gt 100 ] && fail "Esc did not end the program"; sleep 0.1
done
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "Esc ended the program, exit code 0"

# F8 shows the frame-rate box from a new process of the program; killed with the
# box up, the program leaves no process behind and the next start goes ahead.
# The next starts read the frame skip that F2 saved.
title="VESPRA F2/F3[3 frameskip] F4[background off]"
start_game() {
  (cd "$folder" && exec env LD_PRELOAD="$preload" ./vespra) 2>"$work/game.err" &
  game_pid=$!
  window=""
  wait_for find_window 600 || fail "no window at a new start (the lock may still be held)"
}
start_game
press F8
find_box() {
  for c in $(pgrep -P "$game_pid"); do
    if tr '\0' '\n' < "/proc/$c/environ" 2>/dev/null | grep -q "^LUNA_MESSAGE_BOX=$game_pid\$"; then
      box_pid=$c; return 0
    fi
  done
  return 1
}
wait_for find_box 300 || fail "F8 started no box process"
lock_file=$(ls "$XDG_RUNTIME_DIR"/*.lock)
for fd in /proc/"$box_pid"/fd/*; do
  [ "$(readlink "$fd")" = "$lock_file" ] && fail "the box process holds the lock"
done
echo "F8: box shown by process $box_pid, which does not hold the lock"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=""
# The box process made a process group of its own; all of it must end.
wait_for '[ -z "$(pgrep -g "$box_pid")" ]' 100 || fail "the box outlived the killed program: $(pgrep -a -g "$box_pid")"
echo "killed with the box up: no process left behind"
box_pid=""
start_game
press Escape
wait_for '! kill -0 "$game_pid" 2>/dev/null' 100 || fail "Esc did not end the program"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "the next start went ahead and ended on Esc with exit code 0"
