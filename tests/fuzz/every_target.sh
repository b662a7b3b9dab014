#!/bin/sh
# Every fuzz target whose short run CTest knows is one that the long runs
# (tools/fuzz.sh, make fuzz) find and run.
# Usage: every_target.sh <tools/fuzz.sh> <build>
set -u
fuzz=$1
build=$2
listed=$(sh "$fuzz" "$build" --list)
[ -n "$listed" ] || { echo "tools/fuzz.sh lists no target in $build/fuzz"; exit 1; }
known=$(ctest --test-dir "$build" -N --show-only=json-v1 | grep -o '"[^"]*/fuzz_[A-Za-z0-9_]*"' | tr -d '"' | sort -u)
[ -n "$known" ] || { echo "CTest knows no fuzz target"; exit 1; }
missing=0
for target in $known; do
  if ! printf '%s\n' "$listed" | grep -qxF "$target"; then
    echo "not run by tools/fuzz.sh: $target"
    missing=1
  fi
done
[ "$missing" = 0 ] && echo "tools/fuzz.sh runs all $(printf '%s\n' "$known" | wc -l) targets"
exit $missing
