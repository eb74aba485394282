#!/bin/sh
# Runs a fixed list of invocations through two builds of tithi and names the ones whose
# outputs (standard output, standard error and exit status) differ. iCalendar DTSTAMP lines
# (the time the file was made) are left out of the comparison.
#
#   tools/compare-outputs.sh OLD_BIN NEW_BIN
#
# OLD_BIN and NEW_BIN are tithi programs; each runs in the run-en folder beside it (run-ru
# for the tithi-ru beside it), which holds its TITHI.NAM and TITHI.PUR, as a build folder
# has them. Exit status: 0 when every output agrees, 1 when one differs, 2 on bad usage.
# With COMPARE_POLAR=1 a polar night and day (undetermined fasts, days without sunrise) are
# compared too: their days change wherever the sunrises themselves are computed anew.
set -u

if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 OLD_BIN NEW_BIN (two tithi programs)" >&2
  exit 2
fi
old=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
new=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One invocation per line: the edition (en or ru), then the arguments.
invocations() {
  days="--days --months 12 --output -"
  for format in text utf8 csv json ics html; do
    echo "en $days --place 23.42N,88.39E --tz Asia/Kolkata --date 01.01.2025 --format $format"
    echo "ru $days --place 55.75N,37.62E --tz Europe/Moscow --date 01.01.2025 --format $format"
  done
  for rule in "--vedha sunrise" "--parana-end fifth" "--harivasara on" \
              "--naksatra-mahadvadasi nirnayasindhu" "--naksatra-mahadvadasi off" \
              "--sunrise centre" "--ephemeris classical" "--week-start monday --format html"; do
    echo "en $days --place 23.42N,88.39E --tz Asia/Kolkata --date 01.01.2025 $rule"
  done
  # A dozen places and years, each in the text and the CSV.
  while read -r place zone date; do
    for format in text csv; do
      echo "en $days --place $place --tz $zone --date $date --format $format"
    done
  done <<PLACES
27.58N,77.70E Asia/Kolkata 01.03.2002
40.71N,74.01W America/New_York 15.06.1999
34.05N,118.24W America/Los_Angeles 01.10.2010
51.51N,0.13W Europe/London 01.01.1990
33.87S,151.21E Australia/Sydney 01.07.2030
19.08N,72.88E -5.5 01.02.1985
1.29N,103.85E Asia/Singapore 01.12.2020
64.13N,21.94W Atlantic/Reykjavik 01.05.2015
22.57N,88.36E Asia/Kolkata 01.01.2004
6.93N,79.85E Asia/Colombo 01.08.1996
52.52N,13.40E Europe/Berlin 01.11.2045
23.13S,43.17W America/Sao_Paulo 01.04.1975
PLACES
  if [ "${COMPARE_POLAR:-0}" = 1 ]; then
    for format in text json; do
      echo "en $days --place 69.65N,18.96E --tz Europe/Oslo --date 01.11.2024 --format $format"
    done
  fi
  # The classical report and its exports.
  for format in text utf8 csv json ics; do
    echo "en --date 01.03.1997 --tz -5.5 --months 13 --format $format --output -"
    echo "ru --date 01.03.1997 --tz -5.5 --months 13 --format $format --output -"
  done
  echo "en --date 01.03.1997 --tz -5.5 --months 13 --ephemeris precise --output -"
  echo "en --date 01.01.2025 --tz Europe/Moscow --months 12 --ephemeris precise --format json --output -"
  echo "en --date 01.01.1900 --tz 0 --months 99 --output -"
  # Refused inputs: the same words and status.
  echo "en --days --place 23.42N,88.39E --tz Asia/Kolkata --vedha noon --output -"
  echo "en --days --place 23.42N,88.39E --tz Asia/Kolkata --months 0 --format ics --output -"
}

# Runs edition $1 of program $2 with the remaining arguments into file $3.
run() {
  edition=$1 program=$2 into=$3
  shift 3
  if [ "$edition" = ru ]; then program=$(dirname "$program")/tithi-ru; fi
  folder=$(dirname "$program")/run-$edition
  (cd "$folder" && "$program" "$@" >"$into.out" 2>"$into.err"; echo "status $?" >>"$into.err")
  grep -av '^DTSTAMP:' "$into.out" >"$into.cmp"
  cat "$into.err" >>"$into.cmp"
}

count=0
differ=0
invocations >"$work/list"
while read -r edition args; do
  count=$((count + 1))
  # shellcheck disable=SC2086 # the arguments are split at blanks on purpose
  run "$edition" "$old" "$work/old" $args
  # shellcheck disable=SC2086
  run "$edition" "$new" "$work/new" $args
  if ! cmp -s "$work/old.cmp" "$work/new.cmp"; then
    differ=$((differ + 1))
    echo "differs: $edition $args"
    diff -a "$work/old.cmp" "$work/new.cmp" | head -n 6 | sed 's/^/  /'
  fi
done <"$work/list"
echo "$count invocations, $differ differ"
[ "$differ" -eq 0 ]
