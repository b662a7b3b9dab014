#!/bin/bash
# The tree check finds each planted fault of the fixture tree, names its file and
# line, and fails; the fixture's allowed forms (extern "C", reset words) pass.
set -u
check=$1
fixture=$2
out=$("$check" "$fixture" 2>&1)
rc=$?
status=0
expect() {
  if ! printf '%s\n' "$out" | grep -qF -- "$1"; then
    echo "missing: $1"
    status=1
  fi
}
reject() {
  if printf '%s\n' "$out" | grep -qF -- "$1"; then
    echo "unexpected: $1"
    status=1
  fi
}
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; status=1; }
expect "game/Bad.cpp:6: extern declaration in a .cpp file"
expect "game/Bad.cpp:2: SDL or system header in game/"
expect "game/Bad.cpp:4: game/ includes a layer above it"
expect "shell/Reach.cpp:2: SDL or system header in shell/"
expect "shell/Reach.cpp:3: include climbs out of its folder"
expect "shell/Reach.cpp:4: shell/ includes a layer above it"
expect "game/bosses/Climb.cpp:4: bosses/ includes game/enemies/EnemyKinds.h, which lies above it in game/"
expect "game/bosses/Climb.cpp:6: bosses/ includes game/Main.h, which lies above it in game/"
expect "game/extra/: folder not in the order of game/'s folders"
expect "game/state/GameState.cpp: forgotten is not reset by ResetGameState"
reject "Bad.cpp:8"
reject "Climb.cpp:3"
reject "Climb.cpp:5"
reject "kept is not reset"
expect "check_tree: 10 fault(s)"
[ "$status" -eq 0 ] || printf 'output was:\n%s\n' "$out"
exit $status
