#!/usr/bin/env bash
# The built-in places file as installed: `cmake --install` into a temporary DESTDIR puts
# share/tithi/places.txt beside the other data files, and the installed tithi, run from an
# empty folder with an empty home, finds Mayapur in it (a holy place the gazetteer lacks),
# a Russian name of a city, and the gazetteer's Montreal.
#
# Usage: installed_places.sh BUILD_DIR SOURCE_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1 source=$2
. "$(dirname "$0")/prelude.sh"
checks_begin places

install_build
cmp -s "$root/share/tithi/places.txt" "$source/share/places.txt" ||
  fail "share/tithi/places.txt is not installed as share/places.txt"

mkdir -p "$tmp/work" "$tmp/home"
# Runs the installed tithi with arguments $@ for the day calendar of January 2027 on
# standard output, its data found through XDG_DATA_DIRS alone.
days() {
  (cd "$tmp/work" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/home" \
     XDG_DATA_DIRS="$root/share" "$root/bin/tithi" --days --date 01.01.2027 --months 1 \
     --output - "$@" </dev/null 2>&1)
}
# Each place: the name given, and the header's first line it must bring (the report's
# lines end in CR LF).
while IFS='|' read -r place header; do
  if ! out=$(days --place "$place"); then
    fail "installed tithi --place $place: $out"
  elif first=$(printf '%s\n' "$out" | head -n 1 | tr -d '\r'); [ "$first" != "Days at $header" ]; then
    fail "installed tithi --place $place: the header is $first"
  fi
done <<'PLACES'
Mayapur|Mayapur
radha-kunda|Radha-kunda
москва|Moskva
Montreal|Montreal, Quebec, Canada
PLACES
[ -z "$(ls -A "$tmp/work")" ] || fail "the working folder holds files: $(ls -A "$tmp/work")"

checks_end "installed places: places.txt is installed and its places are found"
