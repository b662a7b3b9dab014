#!/bin/sh
# The drawing tests once more on a virtual X display, where SDL picks its OpenGL
# renderer when the machine has one: batched geometry, the additive blend mode
# and the render-target back buffer are then checked by the same pixels. Each
# test runs in a process of its own. Usage: x11_draw.sh <test_luna>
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

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "FAILED: Xvfb did not start"; exit 1; fi
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Libraries to preload into the tests alone (the sanitizer build keeps the OpenGL
# driver loaded this way); empty otherwise.
preload=${VESPRA_TEST_PRELOAD:-}

tests=$("$binary" --gtest_list_tests --gtest_filter='DrawTest.*:DrawModesTest.*' |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
[ -n "$tests" ] || { echo "FAILED: no drawing tests listed"; exit 1; }
failed=0
for t in $tests; do
  if env LD_PRELOAD="$preload" "$binary" --gtest_filter="$t" >"$work/out" 2>&1; then
    echo "passed: $t"
  else
    echo "FAILED: $t"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
done
exit $failed
