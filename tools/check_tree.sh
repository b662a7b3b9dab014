#!/bin/bash
# Checks the rules the compiler cannot: no `extern` declaration inside a .cpp
# file, no SDL or POSIX header in the game or the shell layer, no include that
# climbs to a layer above, none that climbs the order of game/'s folders, and
# every state word of game/state/GameState.cpp put back by ResetGameState.
# Prints one line per fault and exits 1 when there is any.
# Usage: tools/check_tree.sh [tree root]   (default: this repository)
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || { echo "check_tree: no folder $root"; exit 2; }
faults=0
fault() { echo "$1"; faults=$((faults + 1)); }

sources() { # the program's own sources below the given folders
  for d in "$@"; do [ -d "$d" ] && find "$d" -type f \( -name '*.cpp' -o -name '*.h' \); done | sort
}

# 1. extern belongs in headers; a .cpp that declares one hides what it shares.
#    extern "C" (a linkage block or export) is not a declaration of shared state.
while IFS= read -r file; do
  grep -nE '^[[:space:]]*extern[[:space:]]' "$file" | grep -vE 'extern[[:space:]]+"C"' |
    while IFS= read -r hit; do echo "$file:${hit%%:*}: extern declaration in a .cpp file"; done
done < <(sources luna ayame shell game app tools | grep '\.cpp$') > /tmp/check_tree.$$
while IFS= read -r line; do fault "$line"; done < /tmp/check_tree.$$

# 2. The game and the shell reach the system only through the game library.
posix='unistd\.h|sys/[a-z_]+\.h|fcntl\.h|dlfcn\.h|pthread\.h|dirent\.h|poll\.h|termios\.h|pwd\.h|grp\.h|spawn\.h|semaphore\.h|sched\.h|syslog\.h|netinet/|arpa/|linux/'
sources game shell | while IFS= read -r file; do
  grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](SDL[^>\"]*|$posix)" "$file" |
    while IFS= read -r hit; do echo "$file:${hit%%:*}: SDL or system header in ${file%%/*}/"; done
done > /tmp/check_tree.$$
while IFS= read -r line; do fault "$line"; done < /tmp/check_tree.$$

# 3. Includes go down only: luna < shell < game < app; never by a relative climb.
layer_above() {
  case "$1" in
    luna) echo 'shell|game|app' ;;
    shell) echo 'game|app' ;;
    game) echo 'app' ;;
    *) echo '' ;;
  esac
}
sources luna shell game app | while IFS= read -r file; do
  top=${file%%/*}
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "$file" |
    while IFS= read -r hit; do echo "$file:${hit%%:*}: include climbs out of its folder"; done
  above=$(layer_above "$top")
  [ -n "$above" ] || continue
  grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" "$file" |
    while IFS= read -r hit; do echo "$file:${hit%%:*}: $top/ includes a layer above it"; done
done > /tmp/check_tree.$$
while IFS= read -r line; do fault "$line"; done < /tmp/check_tree.$$

# 4. Inside game/ the folders are layers too, listed here from the top: a file
#    includes its own folder and those below it, never one above it, so no two
#    folders include each other. The files directly in game/ (the frame loop)
#    stand above every folder. A new folder takes its place in this list.
game_order='play frontend ending player run enemies bosses shots hud mesh effects audio draw state'
game_rank() { # the folder's place in game_order (1 the top), 0 for game/ itself, empty when unlisted
  [ -z "$1" ] && { echo 0; return; }
  local i=1 f
  for f in $game_order; do
    [ "$f" = "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
}
if [ -d game ]; then
  for dir in game/*/; do
    [ -d "$dir" ] || continue
    name=${dir#game/}
    name=${name%/}
    [ -n "$(game_rank "$name")" ] || echo "game/$name/: folder not in the order of game/'s folders in tools/check_tree.sh"
  done
  sources game | while IFS= read -r file; do
    rest=${file#game/}
    from=''
    case "$rest" in */*) from=${rest%%/*} ;; esac
    from_rank=$(game_rank "$from")
    [ -n "$from_rank" ] || continue
    grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' "$file" |
      while IFS= read -r hit; do
        target=${hit#*\"game/}
        target=${target%%\"*}
        to=''
        case "$target" in */*) to=${target%%/*} ;; esac
        to_rank=$(game_rank "$to")
        [ -n "$to_rank" ] || continue
        if [ "$to_rank" -lt "$from_rank" ]; then
          echo "$file:${hit%%:*}: $from/ includes game/$target, which lies above it in game/"
        fi
      done
  done
fi > /tmp/check_tree.$$
while IFS= read -r line; do fault "$line"; done < /tmp/check_tree.$$

# 5. Every state word defined in GameState.cpp is reset by ResetGameState.
state=game/state/GameState.cpp
if [ -f "$state" ]; then
  # Definitions: top-level statements before ResetGameState, joined up to their ';'.
  names=$(awk '
    /^void ResetGameState\(\)/ { exit }
    /^[[:space:]]*(#|\/\/|namespace|}|$)/ { next }
    { stmt = stmt " " $0 }
    /;[[:space:]]*(\/\/.*)?$/ { print stmt; stmt = "" }
  ' "$state" | grep -vE '\(|=|\bconst(expr)?\b|\busing\b|\bstruct\b|\bclass\b|\breturn\b' |
    sed -E 's://.*$::; s/;.*$//; s/^[[:space:]]*[A-Za-z_][A-Za-z0-9_:<>]*[[:space:]*&]+//; s/\[[^]]*\]//g' |
    tr ',' '\n' | sed -E 's/[[:space:]*&]//g' | grep -E '^[A-Za-z_][A-Za-z0-9_]*$')
  body=$(awk '/^void ResetGameState\(\)/ { on = 1 } on { print } on && /^}/ { exit }' "$state")
  [ -n "$body" ] || fault "$state: no ResetGameState"
  for name in $names; do
    printf '%s\n' "$body" | grep -qw -- "$name" || fault "$state: $name is not reset by ResetGameState"
  done
fi
rm -f /tmp/check_tree.$$

if [ "$faults" -ne 0 ]; then
  echo "check_tree: $faults fault(s)"
  exit 1
fi
echo "check_tree: clean"
