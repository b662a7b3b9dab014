#!/bin/sh
# The drawing tests once more on a virtual X display, on both drawing paths: the
# GPU path forced onto SDL's OpenGL renderer (batched geometry, the additive blend
# mode and the render-target back buffer checked by the same pixels), then the CPU
# path, shown through the X server's shared memory. The display's OpenGL is a
# processor rasteriser, so the path chosen by itself must be the CPU one. Then
# the message boxes on the display. Each test runs in a process of its own.
# Usage: x11_draw.sh <test_luna>
set -u
binary=$1
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (tools/setup.sh installs it)"
  exit 77
fi

work=$(mktemp -d /tmp/luna-x11-XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Each test is a client of its own: without -noreset the server resets when one
# leaves, and a test that connects during the reset finds no display (seen on a
# loaded machine). The server writes its display number once it takes clients;
# wait for that, or for the server to end.
Xvfb -displayfd 5 -noreset -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "FAILED: Xvfb did not start"
    sed 's/^/  /' "$work/xvfb.err"
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Libraries to preload into the tests alone (the sanitizer build keeps the OpenGL
# driver loaded this way); empty otherwise.
preload=${VESPRA_TEST_PRELOAD:-}

failed=0
# run_pass <VESPRA_DRAW value> <test filter>
run_pass() {
  tests=$(env LD_PRELOAD="$preload" VESPRA_DRAW=$1 "$binary" --gtest_list_tests --gtest_filter="$2" |
          awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
  [ -n "$tests" ] || { echo "FAILED: no drawing tests listed for $2"; failed=1; return; }
  for t in $tests; do
    if env LD_PRELOAD="$preload" VESPRA_DRAW=$1 "$binary" --gtest_filter="$t" >"$work/out" 2>&1; then
      echo "passed ($1): $t"
    else
      echo "FAILED ($1): $t"
      sed 's/^/  /' "$work/out"
      failed=1
    fi
  done
}
run_pass gpu 'DrawTest.*:DrawModesTest.*'
run_pass cpu 'DrawTest.*:DrawModesTest.*:CpuDrawTest.*:WindowCopy.PresentShowsTheBackBuffer'
# Message boxes, each shown by a process of its own and dismissed by a key.
run_pass cpu 'MessageBoxOnDisplay.*'

# Chosen by itself: decided without loading OpenGL here, and the probe's child.
tests=$(env LD_PRELOAD="$preload" "$binary" --gtest_list_tests --gtest_filter='DrawingPath.ChosenOnAVirtualDisplay*:DrawingPath.*Probe*' |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
for t in $tests; do
  if env -u VESPRA_DRAW LD_PRELOAD="$preload" "$binary" --gtest_filter="$t" >"$work/out" 2>&1 &&
     ! grep -q '^\[  SKIPPED' "$work/out"; then
    echo "passed (chosen by itself): $t"
  else
    echo "FAILED (chosen by itself): $t"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
done

# Chosen by itself on this display: the CPU path, said once.
env LD_PRELOAD="$preload" "$binary" --gtest_filter='DrawModesTest.TexturesKeepDrawingAcrossScreenModeChanges' >"$work/out" 2>&1
if [ "$(grep -c 'luna: drawing on the processor' "$work/out")" != 1 ]; then
  echo "FAILED: the path chosen on a virtual display is not the CPU one"
  sed 's/^/  /' "$work/out"
  failed=1
else
  echo "passed: the CPU path chosen by itself"
fi
exit $failed
