#!/bin/sh
# Long runs of the fuzz targets: every target built in <build>/fuzz, wherever in
# it (or the ones named), for <seconds> each, several at a time, each from its
# corpus of earlier runs in <build>/fuzz-corpus/<name> (kept and grown) and its
# seeds in tests/fuzz/seeds/<name>/ (the wave targets also from the shipped waves),
# with the dictionary tests/fuzz/dicts/<first word of the name>.dict when there is
# one. What the targets print themselves is dropped. Findings and logs go to
# <build>/fuzz-work/. Prints each target's executions and executions a second;
# exits non-zero when any target found something.
# Usage: tools/fuzz.sh <build> <seconds> [name...]
#        tools/fuzz.sh <build> --list   (the path of every target, one a line)
# FUZZ_JOBS: targets at a time (half the cores); FUZZ_RUNS: executions after which
# a target stops early (none).
set -u
build=$(cd "$1" && pwd) || exit 1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=$build/fuzz

# The path of the target of that name, or nothing.
target_path() {
  find "$targets" -type f -name "fuzz_$1" -perm -u+x 2>/dev/null | head -n 1
}

if [ "$seconds" = --list ]; then
  find "$targets" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort
  exit 0
fi

work=$build/fuzz-work
mkdir -p "$work"

if [ $# -eq 0 ]; then
  for t in $(find "$targets" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort); do
    set -- "$@" "${t##*/fuzz_}"
  done
fi
[ $# -gt 0 ] || { echo "no fuzz targets in $targets (is clang installed?)"; exit 1; }
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
[ "$jobs" -ge 1 ] || jobs=1

run_one() {
  name=$1
  mkdir -p "$build/fuzz-corpus/$name"
  seeds=$(ls -d "$root/tests/fuzz/seeds/$name"/* 2>/dev/null | paste -sd, -)
  case $name in
    wave*) seeds=$(ls -d "$root/stage"/*.vsx 2>/dev/null | paste -sd, -)${seeds:+,$seeds} ;;
  esac
  dict=$root/tests/fuzz/dicts/${name%%_*}.dict
  [ -f "$dict" ] || dict=
  target=$(target_path "$name")
  if [ -z "$target" ]; then
    echo "no fuzz target $name in $targets" >"$work/$name.log"
    echo 1 >"$work/$name.rc"
    return
  fi
  "$target" "$build/fuzz-corpus/$name" ${seeds:+-seed_inputs=$seeds} ${dict:+-dict=$dict} -close_fd_mask=2 \
    -max_total_time="$seconds" ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -print_final_stats=1 -artifact_prefix="$work/$name-" \
    >"$work/$name.log" 2>&1
  echo $? >"$work/$name.rc"
}

running=0
for name in "$@"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
done
wait

failed=0
printf '%-14s %14s %10s  %s\n' target executions "exec/s" result
for name in "$@"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")
  if [ "$(cat "$work/$name.rc")" = 0 ]; then
    result="no finding"
  else
    result="FINDING, see $work/$name.log"
    failed=1
  fi
  printf '%-14s %14s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result"
done
exit $failed
