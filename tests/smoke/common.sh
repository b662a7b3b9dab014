# What the desktop tests share, read by each with ". common.sh": the tools they
# need, a scratch folder that goes when the test ends, failing with what the game
# said, waiting for a condition, and a virtual X display of the server's choosing.
# A script sets `work_name` and, for more to stop at the end, defines `stop_more`.

# Skips the test (code 77) when one of the named commands is missing.
need_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (tools/setup.sh installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d "/tmp/vespra-${work_name:-desktop}-XXXXXX")
xvfb_pid=""
game_pid=""
stop_more() { :; }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  stop_more
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
  echo "FAILED: $*"
  [ -f "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err"
  exit 1
}

# Waits up to $2 tenths of a second for the shell test $1.
wait_for() {
  n=0
  while ! eval "$1"; do
    n=$((n + 1)); [ $n -gt "$2" ] && return 1; sleep 0.1
  done
  return 0
}

# A copy of the program folder $1 in $work/VESPRA, with data/ and ss/; sets `folder`.
copy_program() {
  cp -R "$1" "$work/VESPRA" || fail "cannot copy $1"
  folder="$work/VESPRA"
  mkdir -p "$folder/data" "$folder/ss"
}

# A virtual display of the given screen (WxHxD) on a free number, the game's video
# and sound drivers, and a lock folder of the test's own, so that a game running
# on this machine does not count as a first copy. Without -noreset the server
# resets whenever its last client leaves (forgetting a killed window manager's
# announcement too), and a client connecting just then finds no display (seen on a
# loaded machine). The server writes its number once it takes clients: the wait
# lasts until then, or until the server ends.
start_display() {
  Xvfb -displayfd 5 -noreset -screen 0 "$1" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  while [ ! -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
    sleep 0.1
  done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
