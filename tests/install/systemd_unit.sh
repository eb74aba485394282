#!/usr/bin/env bash
# The service's systemd unit judged by systemd-analyze offline: the unit file parses, runs
# the installed program with --serve on the loopback address, and its security exposure is
# at most 2.0 (systemd's scale, 0 safest to 10; "OK" below 4). Prints the exposure.
#
# Usage: systemd_unit.sh BUILD_DIR. Exit 0 when the unit holds, 77 without systemd-analyze.
set -u
build=$1
unit=$build/systemd/tithi.service
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is absent: the unit is not judged"; exit 77; }
bad=0
grep -qx 'ExecStart=.*/tithi --serve 127\.0\.0\.1:8080' "$unit" || { echo "FAIL: ExecStart"; bad=1; }
for setting in DynamicUser=yes ProtectSystem=strict ProtectHome=yes NoNewPrivileges=yes PrivateTmp=yes \
               'RestrictAddressFamilies=AF_INET AF_INET6'; do
  grep -qx "$setting" "$unit" || { echo "FAIL: the unit lacks $setting"; bad=1; }
done
report=$(HOME=$(mktemp -d) systemd-analyze security --offline=true --threshold=20 "$unit" 2>&1)
exposure=$(grep -o 'Overall exposure level for tithi.service: [0-9.]*' <<<"$report" | awk '{print $NF}')
if [ -z "$exposure" ] || ! awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }'; then
  echo "FAIL: exposure ${exposure:-unknown} above 2.0"
  echo "$report" | grep -v '✓'
  bad=1
fi
[ "$bad" = 0 ] && echo "systemd unit: exposure $exposure"
exit "$bad"
