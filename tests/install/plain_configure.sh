#!/usr/bin/env bash
# The test suite of a build folder configured with plain CMake (not through make) while the
# same prefix holds an installed tithi, and while the caller's home, XDG data and
# configuration folders hold tithi files of their own (broken ones): every test must pass,
# as none may see an installed data file or program or the user's files.
#
# The prefix stands in for /usr/local: a temporary folder, so that nothing is installed on
# the machine. Takes a whole build (a few minutes); .ci/run runs it.
#
# Usage: plain_configure.sh SOURCE_DIR [JOBS]. Exit 0 when the suite passes, 1 otherwise.
set -u
source=$(cd "$1" && pwd) jobs=${2:-6}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tithi_plain_XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix" build="$tmp/b"

# Step $1 with command $2...; stops with its log on failure.
step() {
  local what=$1
  shift
  "$@" >"$tmp/step.log" 2>&1 || { tail -n 40 "$tmp/step.log"; echo "FAIL: $what"; exit 1; }
}
step "configure" cmake -S "$source" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" -DTITHI_BENCH=OFF
step "build" cmake --build "$build" -j "$jobs"
step "install" cmake --install "$build"
[ -f "$prefix/share/tithi/TITHI.PUR" ] || { echo "FAIL: no TITHI.PUR installed in $prefix"; exit 1; }

# The caller's folders, each holding tithi files that would break a test that read them: a
# name file too short, a table of one record, a places file and observances of nonsense.
home="$tmp/home"
for folder in "$home/.local/share/tithi" "$home/.local/share/tithi/ru" "$home/.config/tithi" \
              "$tmp/data-dirs/tithi" "$tmp/config-dirs/tithi"; do
  mkdir -p "$folder"
  printf 'one\r\ntwo\r\n' >"$folder/TITHI.NAM"
  printf 'abcd' >"$folder/TITHI.PUR"
  printf 'Nowhere;91;0;Nowhere/Zone\n' >"$folder/places.txt"
  printf 'not toml [[\n' >"$folder/observances.toml"
done

if (cd "$build" && HOME="$home" XDG_DATA_HOME="$home/.local/share" \
      XDG_DATA_DIRS="$tmp/data-dirs:$prefix/share" XDG_CONFIG_HOME="$home/.config" \
      XDG_CONFIG_DIRS="$tmp/config-dirs" PATH="$prefix/bin:$PATH" \
      ctest -j "$jobs" --output-on-failure >"$tmp/ctest.log" 2>&1); then
  tail -n 3 "$tmp/ctest.log"
  echo "the suite of a plain configure passes beside a tithi installed in its prefix"
  exit 0
fi
grep -E 'tests passed|Failed|\*\*\*' "$tmp/ctest.log" | tail -n 40
echo "FAIL: the suite of a plain configure sees the installed tithi or the caller's files"
exit 1
