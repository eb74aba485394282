# The common start of the install checks, sourced by each after `set -u`.
#
# checks_begin NAME: makes the temporary folder $tmp (tithi_NAME_XXXXXX under $TMPDIR or
#   /tmp), removed on exit, and starts the record of failures, $bad, at 0.
# fail MESSAGE: reports a failed check and records it.
# install_build: installs the build folder $build into $tmp/root with `cmake --install`,
#   setting $prefix (the configured CMAKE_INSTALL_PREFIX) and $root (where the installed
#   tree stands); a failed install shows its log and exits 1.
# checks_end SUMMARY: prints SUMMARY when no check failed, and exits with $bad.

checks_begin() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/tithi_$1_XXXXXX") || exit 1
  trap 'rm -rf "$tmp"' EXIT
  bad=0
}

fail() { echo "FAIL: $1"; bad=1; }

install_build() {
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  DESTDIR="$tmp/root" cmake --install "$build" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; fail "cmake --install"; exit 1; }
  root="$tmp/root$prefix"
}

checks_end() {
  [ "$bad" = 0 ] && echo "$1"
  exit "$bad"
}
