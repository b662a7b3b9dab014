#!/bin/sh
# A game played on a virtual X display with the keyboard, as a player would: the
# logo and notice skipped, START on the title menu, a few seconds of steering, a
# Blast (Z) and a Lure (X), the pause panel (C), its quit confirmation, back to the
# title, Esc, exit code 0. Each step waits for what it needs by looking at F12
# screenshots (the game's own 640x480 picture), never for a fixed time alone:
#   the menu      the START strip drawn white
#   the creature  its gold segments (the only gold in play but for a Blast),
#                 away from the start point once steered
#   the Lure      its violet, once X has thrown it
#   the panel     its heading and the cursor on the row the keys put it on
# Usage: play.sh <program folder> <screen_probe>
set -u
program_dir=$1
probe=$2

work_name=play
. "$(dirname "$0")/common.sh"
need_tools Xvfb xdotool
# KEEP_SHOTS=<folder> keeps the screenshots for a look.
stop_more() {
  [ -n "${KEEP_SHOTS:-}" ] && mkdir -p "$KEEP_SHOTS" && cp "$work"/VESPRA/ss/*.bmp "$KEEP_SHOTS" 2>/dev/null
}

copy_program "$program_dir"
rm -f "$folder"/ss/*
# Windowed, no sound, no music, no frame skip, the meshes drawn.
printf '1,1,1,0,0,' > "$folder/data/options.vsx"

start_display 1024x768x24

preload=${VESPRA_TEST_PRELOAD:-}
(cd "$folder" && exec env LD_PRELOAD="$preload" ./vespra) 2>"$work/game.err" &
game_pid=$!

find_window() {
  window=$(xdotool search --name "^VESPRA" 2>/dev/null | tail -1)
  [ -n "$window" ]
}
wait_for find_window 600 || fail "no window"

focus() {
  wait_for find_window 100 || fail "the window is gone"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
press() {
  focus
  xdotool key "$1"
}
# tap <key>: a game control, held across a frame or two so that the game's
# sample of the keyboard sees it (a press and release between two samples is lost).
tap() {
  focus
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
# hold <key ...> <seconds>: the keys held down together, then let go.
hold() {
  keys=""
  while [ $# -gt 1 ]; do keys="$keys $1"; shift; done
  focus
  xdotool keydown $keys
  sleep "$1"
  xdotool keyup $keys
}

# shot: F12, and $shot names the screenshot once it is written whole.
shots=0
shot() {
  shot="$folder/ss/vespra_ss$shots.bmp"
  shots=$((shots + 1))
  press F12
  wait_for '[ -f "$shot" ] && [ "$(wc -c < "$shot")" -eq 921654 ]' 300 || fail "F12 wrote no $shot"
}
count() { "$probe" count "$shot" "$@" || fail "cannot read $shot"; }

white='r>180,g>180,b>180'
lit='r>120'
# The creature's gold, also at the half strength it is drawn with while it is new.
gold='r>110,g>45,b<100,r>g,g>b'

# The title menu: Z skips the logo and the notice while they show (the title's
# own fade-in ignores keys); the mesh lights the picture's left edge from then on.
menu=0
n=0
while [ $n -lt 120 ]; do
  shot
  if [ "$(count 267 284 395 312 "$white")" -ge 150 ]; then menu=1; break; fi
  [ "$(count 0 100 30 380 'r>20,g>20,b>40')" -lt 20 ] && tap z
  n=$((n + 1)); sleep 0.3
done
[ $menu -eq 1 ] || fail "the title menu never showed (last: $shot)"
echo "title menu shown ($shot)"

# The field without the HUD's corners, whose lives icon is gold too.
field="40 40 600 440"

# START: the creature appears in the field, drawn at half strength while new,
# under the play HUD's timer.
[ "$("$probe" count "$shot" $field "$gold")" -lt 20 ] || fail "gold on the title menu already ($shot)"
timer() { count 285 15 357 33 "$white"; }
# A tap that the game's sample missed leaves the menu as it was in the next
# screenshot (START acts at once): then it is tapped again.
tap z
n=0
while :; do
  shot
  set -- $("$probe" where "$shot" $field "$gold")
  [ "$1" -ge 60 ] && [ "$(timer)" -ge 40 ] && break
  n=$((n + 1)); [ $n -gt 50 ] && fail "no creature after START ($shot: $*, timer $(timer))"
  [ "$(count 267 284 395 312 "$white")" -ge 150 ] && tap z
  sleep 0.1
done
start_x=$2; start_y=$3
echo "START: creature of $1 gold pixels about ($start_x, $start_y) in $shot"

# Steering: down until the creature has left its place (the camera follows it,
# so on screen it moves less than in the field), then left and up; keys held
# down meanwhile. Then a Blast and a Lure.
moved() {
  shot
  set -- $("$probe" where "$shot" $field "$gold")
  [ "$1" -ge 60 ] || fail "no creature while steering ($shot: $*)"
  at_x=$2; at_y=$3
  dx=$((at_x - start_x)); dy=$((at_y - start_y))
  [ $((dx * dx + dy * dy)) -ge 1600 ]
}
focus
xdotool keydown Down
sleep 0.8
n=0
until moved; do
  n=$((n + 1)); [ $n -gt 50 ] && { xdotool keyup Down; fail "the creature did not move ($start_x,$start_y to $at_x,$at_y in $shot)"; }
done
xdotool keyup Down
echo "steered down: creature about ($at_x, $at_y) in $shot"
hold Left Up 0.6
# The Lure's violet shows nowhere in the field before it is thrown.
violet='b>150,r>100,r>g,b>r'
[ "$(count $field "$violet")" -lt 40 ] || fail "violet in the field before the Lure ($shot)"
tap z
tap x
n=0
until moved; [ "$(count $field "$violet")" -ge 40 ]; do
  n=$((n + 1)); [ $n -gt 20 ] && fail "no Lure in flight after X ($shot)"
  sleep 0.1
done
echo "steered left and up, a Blast and a Lure thrown: creature about ($at_x, $at_y), the Lure in flight in $shot"

# The pause panel: its heading, the cursor on Resume. A C pressed while the
# creature was down is lost; then C once more.
heading() { count 275 48 365 84 "$lit"; }
cursor_at() { count 370 "$1" 386 $(( $1 + 16 )) "$lit"; }
tap c
n=0
while :; do
  shot
  [ "$(heading)" -ge 200 ] && [ "$(cursor_at 256)" -ge 30 ] && break
  n=$((n + 1)); [ $n -gt 60 ] && fail "no pause panel ($shot: heading $(heading), cursor $(cursor_at 256))"
  [ $((n % 15)) -eq 0 ] && [ "$(heading)" -lt 20 ] && tap c
  sleep 0.2
done
echo "pause panel in $shot: heading $(heading) lit pixels, cursor on Resume"

# pause_step <key> <cursor top now> <cursor top after> <what>: the key moves the
# cursor to that row at once; with the cursor still where it was, the tap was
# missed and is made again.
pause_step() {
  tap "$1"
  n=0
  while :; do
    shot
    [ "$(cursor_at "$3")" -ge 30 ] && break
    n=$((n + 1)); [ $n -gt 30 ] && fail "$4: no cursor at y $3 ($shot)"
    [ "$(cursor_at "$2")" -ge 30 ] && tap "$1"
    sleep 0.2
  done
  for other in 256 276 340 360; do
    [ "$other" -eq "$3" ] && continue
    [ "$(cursor_at "$other")" -lt 10 ] || fail "$4: a cursor at y $other too ($shot)"
  done
  echo "$4 ($shot)"
}
[ "$(count 398 318 498 386 "$lit")" -lt 20 ] || fail "confirmation entries before the quit ($shot)"
pause_step Down 256 276 "cursor on Quit"
pause_step z 276 340 "quit asks for confirmation, cursor on No"
[ "$(count 398 318 498 386 "$lit")" -ge 100 ] || fail "no confirmation entries ($shot)"
pause_step Down 340 360 "cursor on Yes"

# Yes: back to the title: no HUD, no panel, the logo's text fading in.
tap z
n=0
while :; do
  shot
  [ "$(heading)" -lt 10 ] && [ "$(timer)" -lt 10 ] && [ "$(count 170 315 470 345 'r>60,g>60,b>60')" -ge 300 ] && break
  n=$((n + 1)); [ $n -gt 50 ] && fail "no title after the quit ($shot)"
  sleep 0.2
done
echo "back to the title ($shot)"

press Escape
wait_for '! kill -0 "$game_pid" 2>/dev/null' 200 || fail "Esc did not end the program"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "Esc ended the program, exit code 0"
