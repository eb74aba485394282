#!/usr/bin/env bash
# Runs the README's batch examples exactly as written: every indented example block that
# begins with `cd build/run-` is run by bash, stopping at the first failing command, from a
# copy of the top of the source tree that holds the build's programs and run folders. Each
# block must succeed and the reports its comments name must be written.
#
# Usage: readme_examples.sh BUILD_DIR SOURCE_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1 source=$2
. "$(dirname "$0")/prelude.sh"
checks_begin readme

top="$tmp/top"
mkdir -p "$top/build" "$tmp/home"
ln -s "$build/tithi" "$top/build/tithi"
ln -s "$build/tithi-ru" "$top/build/tithi-ru"
cp -r "$build/run-en" "$build/run-ru" "$top/build/"
cp -r "$source/share" "$top/share"  # the example places file

# The example blocks: runs of lines indented by four blanks, the first `cd build/run-...`.
blocks=0
while IFS= read -r -d '' block; do
  blocks=$((blocks + 1))
  (cd "$top" && env HOME="$tmp/home" XDG_DATA_HOME="$tmp/home" XDG_DATA_DIRS="$tmp/home" \
     bash -euo pipefail -c "$block" </dev/null >"$tmp/block$blocks.out" 2>&1) ||
    fail "README example $blocks failed: $(cat "$tmp/block$blocks.out")"$'\n'"$block"
done < <(awk '
  /^    / { line = substr($0, 5); if (text == "" && line !~ /^cd build\/run-/) { skip = 1 }
            if (!skip) text = text line "\n"; next }
  { if (text != "") printf "%s%c", text, 0; text = ""; skip = 0 }
  END { if (text != "") printf "%s%c", text, 0 }' "$source/README.md")
[ "$blocks" -ge 2 ] || fail "the README holds $blocks example blocks that begin with cd build/run-"

# The reports the examples' comments name.
for report in run-en/CAL.TXT run-en/CAL.txt run-en/CAL.csv run-en/CAL.ics \
              run-ru/reports/RU.TXT run-en/temples/MAYAPUR.TXT run-en/temples/SAO_PAULO.TXT \
              run-en/27_58N_77_7E.csv run-en/23_42N_88_39E.csv; do
  [ -s "$top/build/$report" ] || fail "the README examples wrote no build/$report"
done
checks_end "README: $blocks example blocks run as written"
