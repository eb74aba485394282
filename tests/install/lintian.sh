#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack, installing under /usr as `make
# package` does, and lets lintian judge it: no error and no warning may be reported.
#
# Usage: lintian.sh BUILD_DIR. Exit 0 when lintian reports nothing, 77 when lintian or
# dpkg-deb is absent, 1 otherwise.
set -u
build=$1
for tool in lintian dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is absent: the package is not judged"; exit 77; }
done
. "$(dirname "$0")/prelude.sh"
checks_begin lintian

(cd "$build" && cpack -G DEB -B "$tmp" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
   >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/tithi_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: cpack wrote no package"; ls "$tmp"; exit 1; }
# Errors (E:) and warnings (W:) fail; the informational tags are not asked for.
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1
status=$?
report=$(grep -v 'running with root privileges' "$tmp/lintian.log")
if [ "$status" -ne 0 ] || grep -q '^[EW]:' <<<"$report"; then
  echo "FAIL: lintian on $(basename "$deb") (status $status):"
  echo "$report"
  exit 1
fi
echo "lintian: $(basename "$deb") has no error and no warning"
