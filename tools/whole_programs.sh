#!/bin/bash
# Runs every test program of a build folder whole, in one process each, in the
# order it was written and then shuffled under several seeds, so a test that
# leans on what an earlier one left behind fails here even when CTest runs each
# test in a process of its own.
# Usage: tools/whole_programs.sh [build folder] [seed...]
# Seeds default to three fixed ones; "random" draws one from the clock (printed).
set -u
build=${1:-build}
[ $# -gt 0 ] && shift
seeds=${*:-"1 7 20270103"}
[ -d "$build/tests" ] || { echo "whole_programs: no tests in $build (build it first)" >&2; exit 2; }
jobs=${WHOLE_JOBS:-4}
log=$(mktemp -d /tmp/vespra-whole-XXXXXX)
trap 'rm -rf "$log"' EXIT INT TERM

# Every test program: an executable under tests/ built with GoogleTest (helper
# programs the tests start, and fuzz targets, are left out).
programs=$(find "$build/tests" -type f -perm -u+x ! -name '*.so' ! -path '*/CMakeFiles/*' | sort |
           while read -r p; do
             if grep -qa 'gtest_list_tests' "$p" && "$p" --gtest_list_tests 2>/dev/null | grep -q '^  '; then
               echo "$p"
             fi
           done)
[ -n "$programs" ] || { echo "whole_programs: no test programs found under $build/tests" >&2; exit 2; }

# run_one <program> <seed or "written">: runs it in its own folder, as CTest does.
run_one() {
  program=$1
  seed=$2
  name=$(basename "$program")
  out="$log/$name.$seed"
  if [ "$seed" = written ]; then
    set -- --gtest_brief=1
  else
    [ "$seed" = random ] && seed=$(( $(date +%s) % 99999 + 1 ))
    set -- --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$seed"
  fi
  if (cd "$(dirname "$program")" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OMP_WAIT_POLICY=passive \
        timeout 900 "./$name" "$@") >"$out" 2>&1; then
    echo "passed: $name ($seed)"
  else
    echo "FAILED: $name ($seed)"
    grep -E '^\[  FAILED  \]|Failure$|^Value of|Which is' "$out" | head -20 | sed 's/^/  /'
  fi
}

for program in $programs; do
  for seed in written $seeds; do
    echo "$program $seed"
  done
done | { failed=0
  # At most $jobs programs at once: the machine is shared.
  while read -r program seed; do
    run_one "$program" "$seed" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  wait
} | tee "$log/summary"
if grep -q '^FAILED' "$log/summary"; then
  echo "whole_programs: $(grep -c '^FAILED' "$log/summary") run(s) failed"
  exit 1
fi
echo "whole_programs: every program passed whole, as written and shuffled ($seeds)"
