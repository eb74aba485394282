#!/usr/bin/env python3
"""The iCalendar export judged by a parser that is not ours.

Usage: check_icalendar.py PROGRAM RUN_FOLDER RU_PROGRAM RU_RUN_FOLDER GOLDEN_FOLDER

Runs PROGRAM (the English edition) in a copy of RUN_FOLDER, and RU_PROGRAM (the Russian
edition, whose names are Cyrillic) in a copy of RU_RUN_FOLDER, with "--format ics --output -"
for the inputs of three golden reports, parses the output with Python's icalendar package
and checks it against the golden report of the same inputs: the number of events, the
first and the last event, the tithis' ends, the line ends and the folding of long lines.
The golden report prints local time to the minute, so a start may differ from it by less
than one minute. Exit status 0 pass, 1 fail, 77 skipped (icalendar not installed).
"""
import datetime
import os
import sys

from program_run import AWKWARD_NAME, run_in_copy

try:
    import icalendar
except ImportError:
    print("skipped: Python's icalendar package is missing (Debian python3-icalendar)")
    sys.exit(77)

# Edition, golden report, its --date, --tz (hours, negative East) and --months.
CASES = [
    ("en", "en-1997-03-01-tz-5.5-2m.TXT", "01.03.1997", -5.5, 2),
    ("en", "en-2023-08-01-tz-5.5-1m.TXT", "01.08.2023", -5.5, 1),
    ("ru", "ru-1997-03-01-tz-5.5-2m.TXT", "01.03.1997", -5.5, 2),
]
# The code page of each edition's report.
ENCODINGS = {"en": "cp437", "ru": "cp866"}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def golden_events(path, zone_hours, encoding):
    """(UT start, kind, name) of the golden report's rows, in report order."""
    events = []
    with open(path, encoding=encoding, newline="") as report:
        lines = report.read().split("\r\n")
    for line in lines:
        if len(line) != 79 or line[0] != "\u2502" or not line[1:3].strip().isdigit():
            continue
        local = datetime.datetime.strptime(
            line[1:11].strip() + " " + line[15:20].strip(), "%d.%m.%Y %H:%M")
        start = local + datetime.timedelta(hours=zone_hours)
        if line[21:32].strip():
            events.append((start, "tithi", line[21:32].rstrip()))
        elif line[34:57].strip():
            # The name without the character code of the slot's last four bytes.
            events.append((start, "naksatra", line[37:53].rstrip()))
        elif line[72:78].strip():
            events.append((start, "sankranti", line[72:78].rstrip()))
    return events


def run(program, run_folder, date, zone, months, awkward=False):
    done, left = run_in_copy(
        program, run_folder,
        ["--date", date, "--tz", str(zone), "--months", str(months), "--format", "ics",
         "--output", "-"], awkward)
    check(done.returncode == 0, "exit status %d: %s" % (done.returncode, done.stderr))
    check(left == ["TITHI.NAM", "TITHI.PUR"], "--output - wrote a file")
    return done.stdout


def utc(value):
    return value.dt.astimezone(datetime.timezone.utc).replace(tzinfo=None)


def check_case(programs, golden_folder, edition, fixture, date, zone, months):
    raw = run(*programs[edition], date, zone, months)
    expected = golden_events(os.path.join(golden_folder, fixture), zone, ENCODINGS[edition])
    if not check(expected, fixture + ": no rows read from the golden report"):
        return
    # Every naksatra lasts to the next one's start, the last one to the first naksatra after
    # the calendar; all of them are kept.
    expected.sort(key=lambda e: e[0])  # stable: ties keep the report's order

    # Lines: CR LF each, at most 75 octets, and at least one folded.
    check(raw.endswith(b"\r\n"), fixture + ": the last line has no CR LF")
    lines = raw.split(b"\r\n")[:-1]
    check(all(b"\n" not in line and b"\r" not in line for line in lines),
          fixture + ": a bare CR or LF")
    check(all(len(line) <= 75 for line in lines), fixture + ": a line above 75 octets")
    folded = [line for line in lines if line.startswith(b" ")]
    check(folded, fixture + ": no folded line")

    def whole_utf8(line):
        try:
            line.decode("utf-8")
            return True
        except UnicodeDecodeError:
            return False

    check(all(whole_utf8(line) for line in lines), fixture + ": a fold splits a character")

    calendar = icalendar.Calendar.from_ical(raw)
    check(str(calendar.get("VERSION")) == "2.0", fixture + ": VERSION")
    # A published file without ORGANIZER carries no METHOD (RFC 5546 asks for one with it).
    check(calendar.get("METHOD") is None, fixture + ": METHOD")
    check(str(calendar.get("PRODID", "")).startswith("-//"), fixture + ": PRODID")
    events = list(calendar.walk("VEVENT"))
    check(len(events) == len(expected),
          "%s: %d events, the report has %d" % (fixture, len(events), len(expected)))
    check(len({str(e.get("UID")) for e in events}) == len(events), fixture + ": UIDs repeat")
    for event in events:
        for name in ("UID", "DTSTAMP", "DTSTART", "SUMMARY", "CATEGORIES"):
            check(event.get(name) is not None, "%s: an event without %s" % (fixture, name))

    for label, event, (start, kind, name) in (("first", events[0], expected[0]),
                                               ("last", events[-1], expected[-1])):
        where = "%s: %s event" % (fixture, label)
        check(str(event.get("SUMMARY")) == name,
              "%s: SUMMARY %r, the report has %r" % (where, str(event.get("SUMMARY")), name))
        check(event.get("CATEGORIES").to_ical().decode() == kind, where + ": CATEGORIES")
        delta = (utc(event.get("DTSTART")) - start).total_seconds()
        check(0 <= delta < 60, "%s: DTSTART %s, the report has %s UT" %
              (where, utc(event.get("DTSTART")), start))

    # A tithi lasts until the next one begins; a sankranti is an instant.
    tithis = [e for e in events if e.get("CATEGORIES").to_ical() == b"tithi"]
    for this, following in zip(tithis, tithis[1:]):
        check(utc(this.get("DTEND")) == utc(following.get("DTSTART")),
              "%s: tithi %s ends at %s, the next begins at %s" %
              (fixture, this.get("SUMMARY"), utc(this.get("DTEND")),
               utc(following.get("DTSTART"))))
    # So does a naksatra; the last one ends at the first naksatra after the calendar, which
    # comes after the closing full moon (the last tithi's end) and within a naksatra's
    # longest span (1.2 days) of its start.
    naksatras = [e for e in events if e.get("CATEGORIES").to_ical() == b"naksatra"]
    for this, following in zip(naksatras, naksatras[1:]):
        check(utc(this.get("DTEND")) == utc(following.get("DTSTART")),
              "%s: naksatra %s ends at %s, the next begins at %s" %
              (fixture, this.get("SUMMARY"), utc(this.get("DTEND")),
               utc(following.get("DTSTART"))))
    last = naksatras[-1]
    span = (utc(last.get("DTEND")) - utc(last.get("DTSTART"))).total_seconds() / 86400
    check(utc(last.get("DTEND")) > utc(tithis[-1].get("DTEND")) and 0.7 < span < 1.2,
          "%s: the last naksatra lasts %.3f days to %s, the calendar ends %s" %
          (fixture, span, utc(last.get("DTEND")), utc(tithis[-1].get("DTEND"))))
    for event in events:
        if event.get("CATEGORIES").to_ical() == b"sankranti":
            check(event.get("DTEND") is None, fixture + ": a sankranti with DTEND")

    # The parser's unfolded text is the whole description, as the unfolded raw line has it.
    description = str(events[0].get("DESCRIPTION"))
    unfolded = raw.replace(b"\r\n ", b"").decode("utf-8")
    check(len("DESCRIPTION:" + description) > 75, fixture + ": the description is not folded")
    check(("DESCRIPTION:" + description.replace(",", "\\,").replace(";", "\\;"))
          in unfolded.split("\r\n"), fixture + ": the unfolded description differs")


def check_awkward_name(program, run_folder):
    """A name with escaped characters comes back from the parser as it was."""
    raw = run(program, run_folder, "01.03.1997", -5.5, 1, awkward=True)
    check(b"SUMMARY:Pr\\,t\\;pat\\\\x\r\n" in raw, "the awkward name is not escaped")
    events = list(icalendar.Calendar.from_ical(raw).walk("VEVENT"))
    summaries = [str(e.get("SUMMARY")) for e in events]
    check(summaries.count(AWKWARD_NAME) == 2,
          "the awkward name comes back %d times, not twice" % summaries.count(AWKWARD_NAME))


def main():
    program, run_folder, ru_program, ru_run_folder, golden_folder = (
        os.path.abspath(a) for a in sys.argv[1:6])
    programs = {"en": (program, run_folder), "ru": (ru_program, ru_run_folder)}
    for case in CASES:
        check_case(programs, golden_folder, *case)
    check_awkward_name(program, run_folder)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("icalendar %s read every export as the reports have it" % icalendar.__version__)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
