#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack into a temporary folder and checks
# it with dpkg-deb: its name, its fields, its run-time dependencies and its file list.
#
# Usage: package.sh BUILD_DIR. Exit 0 when every check passes, 77 when dpkg-deb is absent,
# 1 otherwise.
set -u
build=$1
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is absent: no package to check"; exit 77; }
. "$(dirname "$0")/prelude.sh"
checks_begin package

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb="$tmp/tithi_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$tmp"; fail "no tithi_${version}_${arch}.deb"; exit 1; }

info=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
grep -qx "Package: tithi" <<<"$info" || fail "package name: $info"
grep -qx "Version: $version" <<<"$info" || fail "version: $info"
grep -qx "Architecture: $arch" <<<"$info" || fail "architecture: $info"
# The dependencies come from the libraries the programs link: the C library, curses and
# the gazetteer; and the time-zone database the zone names are read from.
depends=$(sed -n 's/^Depends: //p' <<<"$info")
for library in libc6 libncursesw6 libgeonames0 tzdata; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in bin/tithi bin/tithi-ru share/tithi/TITHI.NAM share/tithi/TITHI.PUR \
            share/tithi/places.txt share/tithi/observances.toml share/tithi/ru/TITHI.NAM \
            share/man/man1/tithi.1.gz share/man/man1/tithi-ru.1.gz \
            share/doc/tithi/LICENSE share/doc/tithi/copyright share/doc/tithi/changelog.gz \
            lib/systemd/system/tithi.service; do
  grep -qx "\.$prefix/$file" <<<"$listing" || fail "the package lacks $prefix/$file"
done
# The packaged table is the generated one.
dpkg-deb -x "$deb" "$tmp/content"
cmp -s "$tmp/content$prefix/share/tithi/TITHI.PUR" "$build/TITHI.PUR" ||
  fail "the packaged TITHI.PUR is not the generated one"
# The copyright file says that the linked gazetteer library makes the binaries GPL-3, and
# credits GeoNames' data with its licence.
copyright="$tmp/content$prefix/share/doc/tithi/copyright"
for says in "GNU General" "Public License version 3" "GeoNames" "CC-BY 4.0"; do
  grep -q "$says" "$copyright" || fail "the copyright file does not say \"$says\""
done

checks_end "package: $(basename "$deb") holds every file, depends on $depends"
