#!/usr/bin/env bash
# The README's Quick start and the man page's EXAMPLES, run as written by the installed
# programs: `cmake --install` into a temporary DESTDIR, the installed bin folder first on
# the PATH, an empty home, and the data found through XDG_DATA_DIRS alone. The examples that
# open the interactive form are left out. Each line must succeed, and the files the Quick
# start names must be written.
#
# Usage: installed_examples.sh BUILD_DIR SOURCE_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1 source=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tithi_examples_XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
bad=0
# Reports a failed check with message $1.
fail() { echo "FAIL: $1"; bad=1; }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$tmp/root" cmake --install "$build" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install"; exit 1; }
root="$tmp/root$prefix"

# Runs example line $2 (bash) in a fresh working folder $1 with the installed programs. The
# compiled-in data folder of a developer build lies in the build folder and holds the data
# files, so TITHI_INSTALLED_DATA_DIR names an empty folder: a file missing from the
# installed tree is then missing for the examples too.
run() {
  mkdir -p "$1" "$tmp/home" "$tmp/no-data"
  (cd "$1" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME TITHI_INSTALLED_DATA_DIR="$tmp/no-data" \
     HOME="$tmp/home" XDG_DATA_DIRS="$root/share" PATH="$root/bin:$PATH" \
     MANPATH="$root/share/man" MANPAGER=cat PAGER=cat LESS= LC_ALL=C.UTF-8 \
     bash -euo pipefail -c "$2" </dev/null >"$1.out" 2>&1)
}

# The Quick start: the indented lines after its sentence, up to the first blank line.
quick="$tmp/quick"
lines=0
while IFS= read -r line; do
  lines=$((lines + 1))
  run "$quick" "$line" || fail "Quick start: $line: $(cat "$quick.out")"
done < <(awk '/^Quick start/ { on = 1; next } on && /^    / { print substr($0, 5); seen = 1; next }
              on && seen { exit }' "$source/README.md")
[ "$lines" -ge 5 ] || fail "the README's Quick start holds $lines lines"
for file in TORONTO.html TORONTO.ics; do
  [ -s "$quick/$file" ] || fail "the Quick start wrote no $file"
done

# The man page's examples: the lines of its EXAMPLES' .EX blocks, roff's \- as -.
examples="$tmp/examples"
mkdir -p "$examples/my" "$examples/reports"
cp "$root/share/tithi/TITHI.NAM" "$examples/my/NAMES.TXT"
cp "$root/share/tithi/TITHI.PUR" "$examples/my/TABLE.BIN"
# The places of the example of a run over several places, and its folder.
mkdir -p "$examples/temples"
printf 'Mayapur;23.42N;88.39E;Asia/Kolkata\nToronto;43.65N;79.38W;America/Toronto\n' \
  > "$examples/temples.txt"
lines=0
while IFS= read -r line; do
  case $line in
    tithi | "tithi --ephemeris precise") continue ;;  # the interactive form
  esac
  lines=$((lines + 1))
  run "$examples" "$line" || fail "man page example: $line: $(cat "$examples.out")"
done < <(sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$source/man/tithi.1" |
         awk '/^\.EX/ { on = 1; next } /^\.EE/ { on = 0 } on' | sed 's/\\-/-/g')
[ "$lines" -ge 10 ] || fail "the man page's EXAMPLES hold $lines lines to run"

[ "$bad" = 0 ] && echo "installed examples: the Quick start and the man page's examples run"
exit "$bad"
