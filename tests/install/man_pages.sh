#!/usr/bin/env bash
# Renders the installed man pages with man -l and with groff, every warning enabled: both
# pages must render, without a warning, with their sections, stand alone (no .so include),
# and name the installation's own data and documentation folders. The pages of the source
# tree render with man -l from its top folder, as the README says.
#
# Usage: man_pages.sh BUILD_DIR SOURCE_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1 source=$2
. "$(dirname "$0")/prelude.sh"
checks_begin man

install_build
export LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat
# The source tree's pages, from its top folder (tithi-ru.1 includes man/tithi.1).
for page in tithi tithi-ru; do
  text=$(cd "$source" && man --warnings=w -l "man/$page.1" 2>"$tmp/$page.source.err")
  [ -s "$tmp/$page.source.err" ] && fail "man -l man/$page.1: $(cat "$tmp/$page.source.err")"
  grep -qx "NAME" <<<"$text" || fail "man -l man/$page.1 renders no NAME section"
done

# The installed pages, from another folder: they must stand alone.
cd "$tmp" || exit 1
man1="$tmp/root$prefix/share/man/man1"
for page in tithi tithi-ru; do
  gzip -t "$man1/$page.1.gz" || fail "$page.1.gz is not gzip compressed"
  zcat "$man1/$page.1.gz" | grep -q '^\.so' && fail "the installed $page.1 includes another page"
  text=$(man --warnings=w -l "$man1/$page.1.gz" 2>"$tmp/$page.err")
  [ -s "$tmp/$page.err" ] && fail "man -l $page.1.gz: $(cat "$tmp/$page.err")"
  for section in NAME SYNOPSIS DESCRIPTION "THE FORM" METHODS OPTIONS "DATA FILES" REPORT \
                 "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "$page.1 has no $section section"
  done
  for word in --date --tz --months --format --output --names --table --ephemeris --help \
              --version "precise ephemeris" XDG_DATA_HOME \
              XDG_DATA_DIRS "iconv -f cp437" "iconv -f cp866" --days --place --places \
              --sunrise --vedha --parana-end --harivasara --naksatra-mahadvadasi --week-start \
              POSITIVE --places-run --next --today --list-places --zone-mismatch --config --no-config \
              XDG_CONFIG_HOME "POSITIVE EAST"; do
    grep -qF -- "$word" <<<"$text" || fail "$page.1 does not mention $word"
  done
  # The installation's folders, as configured, and no other prefix's.
  for file in "$prefix/share/tithi/TITHI.NAM" "$prefix/share/tithi/ru/TITHI.NAM" \
              "$prefix/share/tithi/TITHI.PUR" "$prefix/share/doc/tithi/LICENSE"; do
    grep -qF -- "$file" <<<"$text" || fail "$page.1 does not name the installed $file"
  done
  if [ "$prefix" != /usr/local ]; then
    grep -F /usr/local/share/tithi/TITHI <<<"$text" && fail "$page.1 names /usr/local files"
  fi
  zcat "$man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1 | grep . && fail "groff warns on $page.1"
done
checks_end "man pages: tithi(1) and tithi-ru(1) render without a warning"
