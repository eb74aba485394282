#!/usr/bin/env bash
# Renders the installed man pages with man -l and with groff, every warning enabled: both
# pages must render, without a warning, with their sections.
#
# Usage: man_pages.sh BUILD_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tithi_man_XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
bad=0
# Reports a failed check with message $1.
fail() { echo "FAIL: $1"; bad=1; }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$tmp/root" cmake --install "$build" >/dev/null || { fail "cmake --install"; exit 1; }
# tithi-ru.1 includes man1/tithi.1, which is found from the top of the manual tree.
cd "$tmp/root$prefix/share/man" || exit 1
export LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat
for page in tithi tithi-ru; do
  text=$(man --warnings=w -l "man1/$page.1" 2>"$tmp/$page.err")
  [ -s "$tmp/$page.err" ] && fail "man -l $page.1: $(cat "$tmp/$page.err")"
  for section in NAME SYNOPSIS DESCRIPTION "THE FORM" METHODS OPTIONS "DATA FILES" REPORT \
                 "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "$page.1 has no $section section"
  done
  for word in --date --tz --months --format --output --names --table --ephemeris --help \
              --version "precise ephemeris" XDG_DATA_HOME \
              XDG_DATA_DIRS "iconv -f cp437" "iconv -f cp866" --days --place --places \
              --sunrise --vedha --parana-end --harivasara --naksatra-mahadvadasi --week-start \
              POSITIVE; do
    grep -qF -- "$word" <<<"$text" || fail "$page.1 does not mention $word"
  done
  groff -man -Tutf8 -ww -z -I . -s "man1/$page.1" 2>&1 | grep . && fail "groff warns on $page.1"
done
[ "$bad" = 0 ] && echo "man pages: tithi(1) and tithi-ru(1) render without a warning"
exit "$bad"
