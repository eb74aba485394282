#!/usr/bin/env bash
# Checks the order of the rooms: a file may include headers of its own room and of the rooms
# below it, never of a room above it or beside it. Curses is included by the ui room alone.
#
#   data < ephemeris < calendar < events < days < report, files < app < server < main
#   (main is app/main.cpp, the one file of the app folder that starts the service)
#   ui (apart: includes only itself and data; app joins it to the rest)
#
# Usage: layering.sh SOURCE_DIR. Prints every offending include; exit 1 when there is one.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

# Rank of each room; rooms of equal rank may not include each other.
declare -A rank=([data]=0 [ephemeris]=1 [calendar]=2 [events]=3 [days]=4 [report]=5 [files]=5 [app]=6 [server]=7)

# Whether a file of room $1 may include a header of room $2.
allowed() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  [ "$from" = ui ] && { [ "$to" = data ]; return; }    # ui stands apart but for data
  [ "$to" = ui ] && { [ "$from" = app ]; return; }     # only app joins ui to the rest
  [ -n "${rank[$to]+x}" ] || return 0                  # not a room: a test or tool folder
  [ "${rank[$to]}" -lt "${rank[$from]}" ]
}

bad=0
for room in data ephemeris calendar events days report files ui app server; do
  [ -d "$room" ] || continue
  while IFS=: read -r file line text; do
    header=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
    target=${header%%/*}
    [ "$target" = "$header" ] && continue                # a header of the same folder
    [ "$file" = app/main.cpp ] && [ "$target" = server ] && continue  # main, above every room
    [ -n "${rank[$target]+x}" ] || [ "$target" = ui ] || continue
    if ! allowed "$room" "$target"; then
      echo "$file:$line: room $room includes $header"
      bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$room")
done

# Curses belongs to the ui room.
while IFS= read -r hit; do
  echo "$hit: curses outside the ui room"
  bad=1
done < <(grep -rln --include='*.h' --include='*.cpp' -E '#[[:space:]]*include[[:space:]]*<n?cursesw?(/[a-z]+)?\.h>|<ncursesw/' \
           data ephemeris calendar events days report files app server tools 2>/dev/null)

[ "$bad" = 0 ] && echo "layering: every include follows the order of the rooms"
exit "$bad"
