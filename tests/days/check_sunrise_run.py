#!/usr/bin/env python3
"""The day calendar's days held against the sunrises of PyEphem, at places where sunrise comes
near local midnight, at polar edges and across zone changes that skip or repeat a date.

Usage: check_sunrise_run.py PROGRAM RUN_FOLDER

For each case the program writes the day calendar as JSON (Python's json reads it), in the
place's zone and in UTC, and the check finds:
- every sunrise of PyEphem (python3-ephem: the upper limb, horizon -0:34, pressure 0, the
  Sun's true semidiameter) from the first day's sunrise to the last one's appears exactly once
  among the days, within TOLERANCE_SECONDS, and no day has a sunrise PyEphem does not know;
- dates never go backwards, and outside polar periods every day has a sunrise and the next
  day's sunrise comes within 26 hours; where it does not (PyEphem finds no sunrise between),
  each date between is a day without sunrise;
- a division listed as lost begins on or after its day's date and ends before the next day's
  sunrise; a day without sunrise lists only divisions beginning on its own date;
- the fasts fall on the days of the same sunrise instants in the place's zone and in UTC
  (the same name and kind; the printed date may differ);
- and what each case states of its fast (the Ekadasi of that paksa decided as given).
Prints the worst sunrise error. Exit status 0 pass, 1 fail, 77 skipped (no python3-ephem).
"""
import datetime
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report"))
from program_run import run_in_copy  # noqa: E402

try:
    import ephem
except ImportError:
    print("skipped: PyEphem is missing (Debian python3-ephem)")
    sys.exit(77)

# Our sunrise and PyEphem's differ by seconds (their Sun and Delta T); near a polar edge,
# where the declination alone moves the Sun across the horizon, by up to a few minutes.
TOLERANCE_SECONDS = 60.0
POLAR_TOLERANCE_SECONDS = 600.0
MAX_DAY = datetime.timedelta(hours=26)
# The altitude's sampling step near the poles, minutes: a rising and setting closer together
# than this (a grazing Sun) would be missed by the judge.
SAMPLE_MINUTES = 10

# (title, place, zone, first date, lunar months, the fast expected: (Ekadasi name, kind) on
# the day whose sunrise is the given UTC instant to the minute, or None).
CASES = [
    ("Kolkata, sunrise before midnight UTC", "22.5333N,88.3667E", "Asia/Kolkata", "15.03.2004", 1,
     ("Kamada", "ekadasi", "2004-03-31T23:59")),
    ("Vrindavan", "27.58N,77.70E", "Asia/Kolkata", "01.07.2002", 1,
     ("Yogini", "ekadasi", "2002-07-05T23:59")),
    ("Uelen", "66.16N,169.81W", "Asia/Anadyr", "20.05.2025", 1,
     ("Pandava Nirjala", "ekadasi", "2025-06-06T11:56")),
    ("Tromso, the midnight sun", "69.65N,18.96E", "Europe/Oslo", "17.05.2025", 2, None),
    ("North pole", "90N,0E", "UTC", "01.03.2025", 2, None),
    ("Samoa, 30 Dec 2011 skipped", "13.83S,171.76W", "Pacific/Apia", "15.12.2011", 1, None),
    ("Kwajalein, 21 Aug 1993 skipped", "9.19N,167.48E", "Pacific/Kwajalein", "01.08.1993", 1, None),
    ("Kiritimati, 31 Dec 1994 skipped", "1.87N,157.43W", "Pacific/Kiritimati", "15.12.1994", 1, None),
    ("Manila, 31 Dec 1844 skipped", "14.60N,120.98E", "Asia/Manila", "15.12.1844", 1, None),
    ("Juneau, 18 Oct 1867 repeated", "58.30N,134.42W", "America/Juneau", "01.10.1867", 1, None),
]

failures = []
worst = [0.0, ""]


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def parse(text):
    return datetime.datetime.fromisoformat(text) if text else None


def days_of(program, run_folder, place, zone, date, months):
    # The same sunrises on UTC's clock far from Greenwich: the zone guard is told it is meant.
    arguments = ["--days", "--place", place, "--tz", zone, "--date", date, "--months",
                 str(months), "--format", "json", "--output", "-", "--zone-mismatch"]
    done, _ = run_in_copy(program, run_folder, arguments)
    if not check(done.returncode == 0, "%s %s: exit %d: %s" % (place, zone, done.returncode,
                                                                done.stderr)):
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


def utc(d):
    return d.astimezone(datetime.timezone.utc).replace(tzinfo=None)


def pyephem_sunrises(place, start, end):
    """PyEphem's sunrises from `start` to `end` (naive UTC), in order: its next_rising, or
    within 60 degrees of a pole (where next_rising answers for whole days, and not at all at
    the pole) the upper limb's altitude sampled every SAMPLE_MINUTES against the horizon and
    each rising crossing bisected to a second."""
    o = observer(place)
    sun = ephem.Sun()
    begin = start - datetime.timedelta(minutes=30)
    finish = end + datetime.timedelta(minutes=30)
    out = []
    if abs(o.lat) > ephem.degrees("60"):
        def above(t):
            o.date = ephem.Date(t)
            sun.compute(o)
            return sun.alt + sun.radius > o.horizon
        t = begin
        step = datetime.timedelta(minutes=SAMPLE_MINUTES)
        was = above(t)
        while t < finish:
            now = above(t + step)
            if now and not was:
                low, high = t, t + step
                while high - low > datetime.timedelta(seconds=1):
                    middle = low + (high - low) / 2
                    low, high = (low, middle) if above(middle) else (middle, high)
                out.append(high)
            was, t = now, t + step
        return out
    o.date = ephem.Date(begin)
    for _ in range(2000):
        rise = o.next_rising(sun).datetime()
        if rise > finish:
            break
        out.append(rise)
        o.date = ephem.Date(ephem.Date(rise) + ephem.minute)
    return out


def check_sunrises(title, place, days):
    rises = [utc(parse(d["sunrise"])) for d in days if d["sunrise"]]
    if not check(rises, "%s: no day has a sunrise" % title):
        return
    theirs = pyephem_sunrises(place, rises[0], rises[-1])
    polar = abs(float(place.split(",")[0][:-1])) > 60
    tolerance = POLAR_TOLERANCE_SECONDS if polar else TOLERANCE_SECONDS
    used = [0] * len(rises)
    for t in theirs:
        near = [i for i, r in enumerate(rises) if abs((r - t).total_seconds()) <= tolerance]
        if check(len(near) == 1, "%s: PyEphem's sunrise %sZ found %d times" % (title, t, len(near))):
            error = abs((rises[near[0]] - t).total_seconds())
            if error > worst[0]:
                worst[:] = [error, "%s %sZ" % (title, t)]
            used[near[0]] += 1
    for r, n in zip(rises, used):
        check(n == 1, "%s: sunrise %sZ is none of PyEphem's" % (title, r))
    return theirs


def check_days(title, days, theirs):
    previous = None
    for k, d in enumerate(days):
        date = datetime.date.fromisoformat(d["date"])
        check(previous is None or date >= previous, "%s: %s after %s" % (title, date, previous))
        previous = date
        rise = parse(d["sunrise"])
        later = next((parse(e["sunrise"]) for e in days[k + 1:] if e["sunrise"]), None)
        if rise and later and later - rise > MAX_DAY:
            between = [t for t in theirs if utc(rise) < t < utc(later)]
            check(not between, "%s: the day of %s runs %s over PyEphem's sunrises %s" %
                  (title, rise, later - rise, between))
            gap = [e for e in days[k + 1:] if not e["sunrise"]]
            dates = {e["date"] for e in gap}
            day = date + datetime.timedelta(days=1)
            while day < later.date():
                check(day.isoformat() in dates, "%s: %s in a polar stretch has no row" % (title, day))
                day += datetime.timedelta(days=1)
        if not rise:
            neighbours = [parse(e["sunrise"]) for e in days if e["sunrise"]]
            before = max((r for r in neighbours if r.date() <= date), default=None)
            after = min((r for r in neighbours if r.date() > date), default=None)
            check(before is None or after is None or after - before > MAX_DAY,
                  "%s: %s is a day without sunrise between sunrises %s and %s" %
                  (title, date, before, after))
        for lost in d["lost"]:
            start, end = parse(lost["start"]), parse(lost["end"])
            check(start.date() >= date, "%s: %s lists %s beginning %s" % (title, date, lost["name"], start))
            if not rise:
                check(start.date() == date, "%s: %s without sunrise lists %s beginning %s" %
                      (title, date, lost["name"], start))
            if later:
                check(end <= later, "%s: %s lists %s ending %s after the next sunrise %s" %
                      (title, date, lost["name"], end, later))


def fasts_by_sunrise(days):
    out = {}
    for d in days:
        if d["fast"] and d["sunrise"]:
            key = utc(parse(d["sunrise"])).strftime("%Y-%m-%dT%H:%M")
            out[key] = (d["fast"]["name"], d["fast"]["kind"])
    return out


def main():
    program, run_folder = sys.argv[1], sys.argv[2]
    for title, place, zone, date, months, expected in CASES:
        own = days_of(program, run_folder, place, zone, date, months)
        universal = days_of(program, run_folder, place, "UTC", date, months)
        for label, days in (("%s (%s)" % (title, zone), own), ("%s (UTC)" % title, universal)):
            theirs = check_sunrises(label, place, days)
            if theirs is not None:
                check_days(label, days, theirs)
        check(fasts_by_sunrise(own) == fasts_by_sunrise(universal),
              "%s: fasts in %s %s and in UTC %s" % (title, zone, fasts_by_sunrise(own),
                                                     fasts_by_sunrise(universal)))
        if expected:
            name, kind, sunrise = expected
            for days in (own, universal):
                found = [d for d in days if d["fast"] and d["fast"]["name"] == name]
                if not check(found, "%s: no %s Ekadasi" % (title, name)):
                    continue
                fast = found[0]
                check(fast["fast"]["kind"] != "undetermined",
                      "%s: %s Ekadasi undetermined: %s" % (title, name, fast["fast"]["text"]))
                if kind:
                    check(fast["fast"]["kind"] == kind, "%s: %s Ekadasi is %s, not %s" %
                          (title, name, fast["fast"]["kind"], kind))
                if sunrise:
                    at = utc(parse(fast["sunrise"])).strftime("%Y-%m-%dT%H:%M")
                    check(at == sunrise, "%s: %s Ekadasi kept on the day of %sZ, not %sZ" %
                          (title, name, at, sunrise))
    # A polar stretch is the same whatever the span computed.
    for place, zone, date in (("69.65N,18.96E", "Europe/Oslo", "17.05.2025"),
                              ("90N,0E", "UTC", "01.03.2025")):
        one = days_of(program, run_folder, place, zone, date, 1)
        two = days_of(program, run_folder, place, zone, date, 2)
        plain = [{k: v for k, v in d.items() if k not in ("fast", "parana", "notes")} for d in two]
        check([{k: v for k, v in d.items() if k not in ("fast", "parana", "notes")} for d in one]
              == plain[:len(one)], "%s: the first month's days change with --months" % place)
    print("worst sunrise error %.1f s (%s); tolerance %.0f s, %.0f s above 60 degrees" %
          (worst[0], worst[1], TOLERANCE_SECONDS, POLAR_TOLERANCE_SECONDS))
    for failure in failures[:40]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
