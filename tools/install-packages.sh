#!/usr/bin/env bash
# Installs the Debian packages of the given groups of tools/debian-packages.txt (build,
# test, ci-extra) that are missing. As root it runs apt-get update and apt-get install -y
# for them; otherwise it prints the one sudo command that would, and fails.
#
# Usage: tools/install-packages.sh GROUP...
# Exit 0 when every package is there (or was installed), 1 when some are missing and this
# is not root, 2 on a bad group.
set -euo pipefail
list="$(dirname "$0")/debian-packages.txt"
[ $# -gt 0 ] || { echo "usage: $0 GROUP... (build, test, ci-extra)" >&2; exit 2; }

# Succeeds when proof $1 (an absolute path pattern or a command name) is present.
present() {
  local proof=$1
  if [[ $proof == /* ]]; then
    compgen -G "$proof" >/dev/null
  else
    command -v "$proof" >/dev/null
  fi
}

missing=()
for group in "$@"; do
  grep -qE "^$group[[:space:]]" "$list" || { echo "$0: no group $group in $list" >&2; exit 2; }
  while read -r line_group package proof; do
    [ "$line_group" = "$group" ] || continue
    present "$proof" || missing+=("$package")
  done < <(grep -vE '^[[:space:]]*(#|$)' "$list")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "tithi needs these Debian packages (groups: $*):" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing Debian packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
