#!/usr/bin/env bash
# CI on a machine that has nothing: makes a fresh Debian root that holds only make, cmake,
# g++ and git (mmdebstrap, variant apt), clones the committed HEAD of this repository into
# it with ../shared beside it, and runs there first the README's `make test` and then
# `CI=true bash .ci/run`. Both must install every Debian package they need themselves.
#
# Usage (as root, needs mmdebstrap): tools/fresh-root-ci.sh [ROOT_DIR]
#   ROOT_DIR  an empty or absent folder for the root (default: a new one under /var/tmp);
#             it is kept afterwards, with the log beside it in ROOT_DIR.log.
#   SUITE=bookworm  the Debian release; JOBS=6  the build and test jobs.
# Exit 0 when both runs pass, else the status of the first that failed.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
head=$(git -C "$repo" rev-parse HEAD)
shared="$(dirname "$repo")/shared"
suite=${SUITE:-bookworm}
jobs=${JOBS:-6}
root=${1:-$(mktemp -d /var/tmp/tithi-fresh-root.XXXXXX)}
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (mmdebstrap, chroot and mount need it)" >&2; exit 2; }
command -v mmdebstrap >/dev/null ||
  { echo "$0: needs mmdebstrap (sudo apt-get install mmdebstrap)" >&2; exit 2; }
mkdir -p "$root"
[ -z "$(ls -A "$root")" ] || { echo "$0: $root is not empty" >&2; exit 2; }
root=$(cd "$root" && pwd)
log="$root.log"

# Unmounts what was mounted below the root, on every exit.
unmount() {
  for point in sys dev proc; do
    mountpoint -q "$root/$point" && umount -R "$root/$point"
  done
  return 0
}
trap unmount EXIT

start=$(date +%s)
echo "fresh-root-ci: $suite root in $root, tithi $head" | tee "$log"
mmdebstrap --variant=apt --include=make,cmake,g++,git "$suite" "$root" 2>&1 | tail -n 3 | tee -a "$log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"

# The project as committed, and the shared reference material beside it.
mkdir -p "$root/work"
git clone -q "$repo" "$root/work/tithi"
git -C "$root/work/tithi" checkout -q -B fresh-root-ci "$head"
if [ -d "$shared" ]; then
  mkdir -p "$root/work/shared"
  tar -C "$shared" --exclude=./hooks -cf - . | tar -C "$root/work/shared" -xf -
fi
setup=$(( $(date +%s) - start ))

# Runs command $2 in the project inside the root, with the environment of a new login;
# stage $1 names it in the log. Prints its duration; returns its status.
in_root() {
  local stage=$1 command=$2 begin status=0
  begin=$(date +%s)
  echo "=== $stage: $command" | tee -a "$log"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb JOBS="$jobs" bash -c "cd /work/tithi && $command" >>"$log" 2>&1 || status=$?
  echo "=== $stage: status $status after $(( $(date +%s) - begin )) s" | tee -a "$log"
  grep -E 'tests passed|Total Test time' "$log" | tail -n 2
  return "$status"
}

status=0
in_root "make test" "make test JOBS=$jobs" || status=$?
[ "$status" -eq 0 ] && { in_root ".ci/run" "CI=true bash .ci/run </dev/null" || status=$?; }
echo "fresh-root-ci: setup $setup s, total $(( $(date +%s) - start )) s, status $status; log $log" |
  tee -a "$log"
exit "$status"
