#!/usr/bin/env python3
"""The day calendar's iCalendar file judged by Python's icalendar package and zoneinfo.

Usage: check_day_ics.py PROGRAM RUN_FOLDER

  * Toronto, January 2027, --alarm 19:00: every decided fast carries one display reminder
    whose trigger, read in America/Toronto by zoneinfo, is 19:00 on the date before the
    fast; every break-fast event is titled with the Ekadasi of the fast before it; the
    calendar is named with the place and describes the default rules and sunrise.
  * The same days with --vedha sunrise --parana-end fifth --sunrise centre: the calendar's
    description names those, so that the file alone tells the two apart.
  * Kolkata 2025 with --harivasara on --parana-end fifth holds windows that close before they
    open: exactly those (DTEND not after DTSTART) say "no time to break the fast".
  * Svalbard in the polar night: the undetermined fasts say "(undetermined)" in their title
    and get no reminder; the decided ones do not say it.
  * Sankrantis are instants in UTC named "<sign> sankranti", within the days asked.
  * The intercalary month of 2026 at Kolkata: all-day events on its first and last days, the
    days the JSON export of the same dates puts in it.
  * Bad --alarm values are refused with status 2 and no file written.
Exit status 0 pass, 1 fail, 77 skipped (icalendar missing).
"""
import datetime
import json
import sys
import zoneinfo

from program_run import run_in_copy

try:
    import icalendar
except ImportError:
    print("skipped: Python's icalendar package is missing (Debian python3-icalendar)")
    sys.exit(77)

TORONTO = ["--place", "43.65,-79.38", "--tz", "America/Toronto", "--month", "2027-01"]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)
    return condition


def calendar_of(program, folder, arguments):
    done, left = run_in_copy(program, folder, ["--days"] + arguments + ["--format", "ics", "--output", "-"])
    check(done.returncode == 0, "%s: exit %d: %s" % (arguments, done.returncode, done.stderr))
    return icalendar.Calendar.from_ical(done.stdout)


def events(calendar, category):
    return [e for e in calendar.walk("VEVENT") if e["CATEGORIES"].to_ical().decode() == category]


def check_alarms_and_titles(program, folder):
    cal = calendar_of(program, folder, TORONTO + ["--alarm", "19:00"])
    zone = zoneinfo.ZoneInfo("America/Toronto")
    check("43.65,-79.38" in str(cal["X-WR-CALNAME"]), "no place in X-WR-CALNAME: %s" % cal.get("X-WR-CALNAME"))
    description = str(cal["DESCRIPTION"])
    for words in ("vedha arunodaya", "parana-end third", "harivasara off", "sunrise upper-limb"):
        check(words in description, "calendar description lacks %r: %s" % (words, description))
    fasts = sorted(events(cal, "fast"), key=lambda e: e["DTSTART"].dt)
    check(fasts, "no fast in January 2027 at Toronto")
    for fast in fasts:
        alarms = fast.walk("VALARM")
        if not check(len(alarms) == 1, "fast %s: %d reminders" % (fast["SUMMARY"], len(alarms))):
            continue
        alarm = alarms[0]
        trigger = alarm["TRIGGER"].dt
        local = trigger.astimezone(zone)
        eve = fast["DTSTART"].dt - datetime.timedelta(days=1)
        check(str(alarm["ACTION"]) == "DISPLAY", "reminder action %s" % alarm["ACTION"])
        check((local.date(), local.hour, local.minute) == (eve, 19, 0),
              "fast %s on %s: reminder at %s local" % (fast["SUMMARY"], fast["DTSTART"].dt, local))
        check(str(fast["SUMMARY"]) in str(alarm["DESCRIPTION"]), "reminder text %s" % alarm["DESCRIPTION"])
    for parana in events(cal, "parana"):
        start = parana["DTSTART"].dt
        before = [f for f in fasts if f["DTSTART"].dt < start.astimezone(zone).date()]
        check(before and str(parana["SUMMARY"]) == "Break fast: " + str(before[-1]["SUMMARY"]),
              "parana on %s titled %r" % (start, str(parana["SUMMARY"])))
    first = datetime.datetime(2027, 1, 1, tzinfo=zone)
    last = datetime.datetime(2027, 2, 2, 12, tzinfo=zone)
    sankrantis = events(cal, "sankranti")
    check(sankrantis, "no sankranti in January 2027")
    for s in sankrantis:
        at = s["DTSTART"].dt
        check(str(s["SUMMARY"]).endswith(" sankranti") and first <= at <= last
              and at.utcoffset() == datetime.timedelta(0),
              "sankranti %s at %s" % (s["SUMMARY"], at))
    print("Toronto January 2027: %d fasts with reminders at 19:00 the evening before, %d break-fast "
          "events named, %d sankranti" % (len(fasts), len(events(cal, "parana")), len(sankrantis)))
    return description


def check_rules_told(program, folder, defaults):
    cal = calendar_of(program, folder, TORONTO + ["--vedha", "sunrise", "--parana-end", "fifth",
                                                  "--sunrise", "centre"])
    description = str(cal["DESCRIPTION"])
    for words in ("vedha sunrise", "parana-end fifth", "sunrise centre"):
        check(words in description, "calendar description lacks %r: %s" % (words, description))
    check(description != defaults, "the rules' description does not tell the options apart")
    print("rules told apart: %r" % description)


def check_empty_windows(program, folder):
    cal = calendar_of(program, folder, ["--place", "Kolkata", "--year", "2025", "--harivasara", "on",
                                        "--parana-end", "fifth"])
    empty = 0
    for parana in events(cal, "parana"):
        closed = parana["DTEND"].dt <= parana["DTSTART"].dt
        says = str(parana["SUMMARY"]).endswith(": no time to break the fast")
        check(closed == says, "parana %s (%s..%s) titled %r" % (parana["UID"], parana["DTSTART"].dt,
                                                                parana["DTEND"].dt, str(parana["SUMMARY"])))
        empty += closed
    check(empty > 0, "no empty window at Kolkata 2025 with harivasara on and parana-end fifth")
    print("Kolkata 2025, harivasara on, parana-end fifth: %d empty windows, each said in its title" % empty)


def check_undetermined(program, folder):
    cal = calendar_of(program, folder, ["--place", "78.22,15.65", "--tz", "Europe/Oslo", "--from",
                                        "2026-11-15", "--to", "2027-01-31", "--alarm", "18:30"])
    open_ones = 0
    for fast in events(cal, "fast"):
        undetermined = "kind undetermined" in str(fast["DESCRIPTION"])
        check(str(fast["SUMMARY"]).endswith(" (undetermined)") == undetermined,
              "fast %s titled %r" % (fast["DTSTART"].dt, str(fast["SUMMARY"])))
        check((len(fast.walk("VALARM")) == 0) == undetermined,
              "fast %s: %d reminders" % (fast["SUMMARY"], len(fast.walk("VALARM"))))
        open_ones += undetermined
    check(open_ones > 0, "no undetermined fast in the polar night")
    print("Svalbard polar night: %d undetermined fasts titled so, without reminders" % open_ones)


def check_intercalary(program, folder):
    """The intercalary month of 2026 at Kolkata: its first and last days (as the JSON of the
    same days has them) carry the all-day events that say so."""
    shown = ["--place", "Kolkata", "--from", "2026-05-01", "--to", "2026-07-31"]
    done, _ = run_in_copy(program, folder, ["--days"] + shown + ["--format", "json", "--output", "-"])
    check(done.returncode == 0, "json: exit %d: %s" % (done.returncode, done.stderr))
    dates = [day["date"] for month in json.loads(done.stdout)["months"] for period in month["periods"]
             if period["intercalary"] for day in period["days"]]
    if not check(dates, "no intercalary day from May to July 2026"):
        return
    cal = calendar_of(program, folder, shown)
    found = {str(e["SUMMARY"]).split(":")[0]: e["DTSTART"].dt.isoformat() for e in events(cal, "intercalary")}
    check(found == {"Intercalary month begins": dates[0], "Intercalary month ends": dates[-1]},
          "intercalary events %s for the days %s..%s" % (found, dates[0], dates[-1]))
    print("intercalary month %s..%s: its first and last days marked" % (dates[0], dates[-1]))


def check_refusals(program, folder):
    for value, extra in (("25:00", []), ("7pm", []), ("19:60", []), ("", []), ("19:00", ["--format", "csv"])):
        arguments = ["--days"] + TORONTO + ["--format", "ics"] + extra + ["--alarm", value, "--output", "x"]
        done, left = run_in_copy(program, folder, arguments)
        check(done.returncode == 2 and left == ["TITHI.NAM", "TITHI.PUR"] and b"--alarm" in done.stderr,
              "--alarm %r %s: exit %d, files %s, %s" % (value, extra, done.returncode, left, done.stderr))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 1
    program, folder = sys.argv[1:]
    defaults = check_alarms_and_titles(program, folder)
    check_rules_told(program, folder, defaults)
    check_empty_windows(program, folder)
    check_undetermined(program, folder)
    check_intercalary(program, folder)
    check_refusals(program, folder)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
