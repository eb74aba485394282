#!/usr/bin/env python3
"""The day calendar's moonrises and moonsets held against PyEphem's Moon at a few places over a
year, a polar place among them.

Usage: check_moon_days.py PROGRAM RUN_FOLDER

For each case the program writes the day calendar as JSON and the check finds, for every day
but the last (whose span ends at a sunrise the output does not hold):
- the span: from the day's sunrise to the next day's sunrise when they are consecutive days,
  or the day's local date on a date without sunrise (or before a polar stretch);
- the judge's first moonrise and moonset in the span: PyEphem (python3-ephem) Moon, the upper
  limb on a level horizon of -0:34, pressure 0, topocentric, sampled every SAMPLE_MINUTES and
  each sign change solved by bisection to a second;
- the day's `moonrise` and `moonset` agree with the judge's within TOLERANCE_SECONDS, or are
  both null; where one side has none, the other's crossing must lie within TOLERANCE_SECONDS
  of an end of the span (a crossing on the boundary may fall either way).
Each case also states how many of its days have no moonrise at least (a civil day misses one
about once a month; at the polar place for days on end). Prints the worst error.
Exit status 0 pass, 1 fail, 77 skipped (no python3-ephem).
"""
import datetime
import json
import math
import os
import sys
import zoneinfo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report"))
from program_run import run_in_copy  # noqa: E402

try:
    import ephem
except ImportError:
    print("skipped: PyEphem is missing (Debian python3-ephem)")
    sys.exit(77)

# The two Moons differ by seconds of rise (their lunar series and Delta T); a minute is the
# bound. The Moon moves at most 0.5 deg in 10 minutes of altitude: a rising and setting closer
# together than that (a grazing Moon at the polar place) could be missed by the judge.
TOLERANCE_SECONDS = 60.0
SAMPLE_MINUTES = 10

# (title, place, zone, first date, lunar months, days without moonrise at least)
CASES = [
    ("Mayapur", "23.42N,88.39E", "Asia/Kolkata", "01.01.2025", 12, 10),
    ("London", "51.5N,0.12W", "Europe/London", "01.03.2024", 12, 10),
    ("Sydney", "33.87S,151.21E", "Australia/Sydney", "01.06.2026", 6, 5),
    ("Tromso, polar", "69.65N,18.96E", "Europe/Oslo", "01.01.2025", 12, 40),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def parse(text):
    return datetime.datetime.fromisoformat(text) if text else None


def days_of(program, run_folder, place, zone, date, months):
    arguments = ["--days", "--place", place, "--tz", zone, "--date", date, "--months",
                 str(months), "--format", "json", "--output", "-"]
    done, _ = run_in_copy(program, run_folder, arguments)
    if not check(done.returncode == 0, "%s: exit %d: %s" % (place, done.returncode, done.stderr)):
        return []
    data = json.loads(done.stdout)
    return [d for m in data["months"] for p in m["periods"] for d in p["days"]]


def observer(place):
    lat, lon = place.split(",")
    o = ephem.Observer()
    o.lat = ("-" if lat.endswith("S") else "") + lat[:-1]
    o.lon = ("-" if lon.endswith("W") else "") + lon[:-1]
    o.elevation = 0
    o.pressure = 0
    o.horizon = "-0:34"
    return o


def to_ephem(t):
    return ephem.Date(t.astimezone(datetime.timezone.utc).replace(tzinfo=None))


def crossings(o, begin, end):
    """The first rising and setting of the Moon's upper limb in [begin, end) (ephem dates)."""
    moon = ephem.Moon()

    def offset(t):
        o.date = ephem.Date(t)
        moon.compute(o)
        return moon.alt + moon.radius - o.horizon

    found = {"rise": None, "set": None}
    step = SAMPLE_MINUTES * ephem.minute
    t0, f0 = begin, offset(begin)
    while t0 < end and (found["rise"] is None or found["set"] is None):
        t1 = min(t0 + step, end)
        f1 = offset(t1)
        if (f0 < 0) != (f1 < 0):
            a, b, fa = t0, t1, f0
            while b - a > ephem.second / 2:
                m = (a + b) / 2
                fm = offset(m)
                if (fm < 0) == (fa < 0):
                    a, fa = m, fm
                else:
                    b = m
            key = "rise" if f0 < 0 else "set"
            if found[key] is None:
                found[key] = (a + b) / 2
        t0, f0 = t1, f1
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, run_folder = sys.argv[1], sys.argv[2]
    worst = 0.0
    for title, place, zone, date, months, without_rise in CASES:
        days = days_of(program, run_folder, place, zone, date, months)
        check(len(days) > 25 * months, "%s: only %d days" % (title, len(days)))
        o = observer(place)
        missing_rises = 0
        for day, after in zip(days, days[1:]):
            sunrise, next_sunrise = parse(day["sunrise"]), parse(after["sunrise"])
            local_date = datetime.date.fromisoformat(day["date"])
            consecutive = (sunrise is not None and next_sunrise is not None and
                           next_sunrise - sunrise < datetime.timedelta(hours=26))
            if consecutive:
                begin, end = to_ephem(sunrise), to_ephem(next_sunrise)
            else:
                # The local date: from the day's sunrise (if any) to the midnight ending it, in
                # the zone as the system's zoneinfo has it.
                tz = zoneinfo.ZoneInfo(zone)
                midnight = datetime.datetime.combine(local_date, datetime.time(), tz)
                begin = to_ephem(sunrise or midnight)
                end = to_ephem(datetime.datetime.combine(
                    local_date + datetime.timedelta(days=1), datetime.time(), tz))
            judge = crossings(o, begin, end)
            for key, member in (("rise", "moonrise"), ("set", "moonset")):
                ours = to_ephem(parse(day[member])) if day[member] else None
                theirs = judge[key]
                where = "%s %s %s" % (title, day["date"], member)
                if key == "rise" and ours is None:
                    missing_rises += 1
                if ours is not None and theirs is not None:
                    error = abs(ours - theirs) / ephem.second
                    worst = max(worst, error)
                    check(error <= TOLERANCE_SECONDS, "%s: %s against %s (%.0f s)" % (
                        where, day[member], ephem.Date(theirs), error))
                elif ours is not None or theirs is not None:
                    t = ours if ours is not None else theirs
                    edge = min(abs(t - begin), abs(t - end)) / ephem.second
                    check(edge <= TOLERANCE_SECONDS, "%s: ours %s, PyEphem's %s" % (
                        where, day[member], theirs and ephem.Date(theirs)))
        check(missing_rises >= without_rise, "%s: %d days without moonrise, expected %d at least"
              % (title, missing_rises, without_rise))
        print("%s: %d days, %d without moonrise" % (title, len(days), missing_rises))
    print("worst moonrise/moonset error %.1f s (tolerance %.0f s)" % (worst, TOLERANCE_SECONDS))
    for f in failures[:40]:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
