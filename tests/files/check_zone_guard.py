#!/usr/bin/python3
"""The zone guard at every zone's own principal city: none may be refused.

Usage: check_zone_guard.py ZONE_GUARD_CHECK

For each zone of the system's zone1970.tab, at the coordinates the table gives its
principal city (read here from the table's ISO 6709 text), the instants are the 1st of
every month at 12 h UT from 1800 to 2099. An instant where Python's zoneinfo names the
local time "-00" (an uninhabited place: no offset is in use) is left out. ZONE_GUARD_CHECK
(zone_guard/zone_guard_check.cpp) answers each zone with the program's own zone reader and
guard. Tolerance: none; no instant may be refused, and the largest difference the program
finds must be zoneinfo's to the second. Prints the zones and instants checked and the
largest difference from mean solar time with its zone and date. Exit status 0 when every
check passes, 1 otherwise.
"""

import datetime
import os
import re
import subprocess
import sys
import zoneinfo

TABLE = "/usr/share/zoneinfo/zone1970.tab"


def iso6709_degrees(text, degree_digits):
    """Degrees of a part "+DDMM", "+DDMMSS" (3 degree digits for a longitude)."""
    sign = -1 if text[0] == "-" else 1
    digits = text[1:]
    degrees = int(digits[:degree_digits])
    minutes = int(digits[degree_digits:degree_digits + 2])
    seconds = int(digits[degree_digits + 2:] or 0)
    return sign * (degrees + minutes / 60 + seconds / 3600)


def zones():
    """(zone, longitude) of each row of the table."""
    for line in open(TABLE, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        fields = line.rstrip("\n").split("\t")
        match = re.fullmatch(r"([+-]\d+)([+-]\d+)", fields[1])
        yield fields[2], iso6709_degrees(match.group(2), 3)


def instants(zone):
    """Unix seconds of the 1st of each month, 12 h UT, 1800-2099, where the zone has an offset;
    with zoneinfo's difference from mean solar time (hours) at each."""
    info = zoneinfo.ZoneInfo(zone)
    for year in range(1800, 2100):
        for month in range(1, 13):
            moment = datetime.datetime(year, month, 1, 12, tzinfo=datetime.timezone.utc)
            local = moment.astimezone(info)
            if local.tzname() == "-00":
                continue
            yield int(moment.timestamp()), local.utcoffset().total_seconds()


def main():
    program = sys.argv[1]
    lines, expected = [], {}
    for zone, longitude in zones():
        points = list(instants(zone))
        worst = max((abs(((offset / 3600 - longitude / 15) + 12) % 24 - 12), t)
                    for t, offset in points) if points else (0, 0)
        expected[zone] = (longitude, worst, len(points))
        lines.append(" ".join([zone, repr(longitude)] + [str(t) for t, _ in points]))
    result = subprocess.run([program], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, check=False, env=dict(os.environ, TZDIR="/usr/share/zoneinfo"))
    answers = result.stdout.splitlines()
    if result.returncode != 0 or len(answers) != len(lines):
        print(f"FAIL: {program} ended with {result.returncode}: {result.stderr}")
        return 1
    bad = 0
    overall = (0.0, "", 0)
    for (zone, (longitude, (zoneinfo_worst, zoneinfo_at), count)), answer in zip(expected.items(), answers):
        if answer.startswith("fault:"):
            print(f"FAIL: {zone}: {answer}")
            bad += 1
            continue
        worst_text, at_text, *refused = answer.split()
        worst = abs(float(worst_text))
        if refused:
            days = ", ".join(datetime.datetime.fromtimestamp(int(t), datetime.timezone.utc)
                             .strftime("%Y-%m-%d") for t in refused[:5])
            print(f"FAIL: {zone} (longitude {longitude:.2f}) refused at its own city on {days}"
                  f" ({len(refused)} instants)")
            bad += 1
        if count and abs(worst - zoneinfo_worst) > 0.5e-4:
            print(f"FAIL: {zone}: largest difference {worst:.4f} h, zoneinfo's {zoneinfo_worst:.4f} h")
            bad += 1
        if worst > overall[0]:
            overall = (worst, zone, int(at_text))
    total = sum(count for _, _, count in expected.values())
    when = datetime.datetime.fromtimestamp(overall[2], datetime.timezone.utc).strftime("%Y-%m-%d")
    print(f"{len(expected)} zones, {total} instants; largest difference from mean solar time "
          f"{overall[0]:.2f} h ({overall[1]}, {when}); limit 4 h; failures: {bad}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
