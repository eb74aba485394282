#!/usr/bin/env python3
"""The day calendar's formats read by parsers that are not ours, and held against each other.

Usage: check_days.py PROGRAM RUN_FOLDER RU_PROGRAM RU_RUN_FOLDER PLACES_FILE

Runs the English edition in a copy of RUN_FOLDER with "--days --place Mayapur --places
PLACES_FILE --date 01.01.2025 --months 12" in every format, and the Russian edition in a copy
of RU_RUN_FOLDER in csv and json, and checks:
- every format gives the same fasts (date, name, kind) and parana windows: json (Python's
  json), csv (Python's csv), ics (Python's icalendar package: all-day fasts, parana windows
  in UTC), text and utf8 (the note lines under each day), html (Python's html.parser: the
  fast and break-fast lines in the cells of the month grid);
- 23 to 26 fasts in the year; each parana on the day after its fast, within that day's
  daytime (sunrise <= start <= end <= sunset, seconds);
- the iCalendar file: every fast VEVENT has DTSTART;VALUE=DATE and DTEND the next date, every
  parana VEVENT UTC times with DTSTART <= DTEND, UIDs unique, and the same UIDs and events in
  a second run made later (another DTSTAMP).
Text and html print local times rounded to the minute, csv and json to the second: the
minute of a machine-readable time is compared after the same rounding (tolerance 0).
Exit status 0 pass, 1 fail, 77 skipped (icalendar not installed).
"""
import csv
import datetime
import html.parser
import io
import json
import re
import sys
import time

from program_run import run_in_copy

try:
    import icalendar
except ImportError:
    print("skipped: Python's icalendar package is missing (Debian python3-icalendar)")
    sys.exit(77)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def run(program, run_folder, places, fmt):
    arguments = ["--days", "--place", "Mayapur", "--places", places, "--date", "01.01.2025",
                 "--months", "12", "--format", fmt, "--output", "-"]
    done, left = run_in_copy(program, run_folder, arguments)
    check(done.returncode == 0, "%s: exit status %d: %s" % (fmt, done.returncode, done.stderr))
    check(left == ["TITHI.NAM", "TITHI.PUR"], "%s: --output - wrote a file: %s" % (fmt, left))
    return done.stdout


def iso(text):
    return datetime.datetime.fromisoformat(text)


def minute(moment):
    """HH:MM of a local datetime, rounded to the minute as the text and html print it."""
    rounded = (moment + datetime.timedelta(seconds=30)).replace(second=0, microsecond=0)
    return rounded.strftime("%H:%M")


# A fast as every format can tell it: (date, name, kind); a parana: (date, start, end) with
# start and end local datetimes (json, csv, ics) or HH:MM (text, html).


def from_json(raw):
    document = json.loads(raw)
    fasts, paranas, days = [], [], {}
    for month in document["months"]:
        for period in month["periods"]:
            for day in period["days"]:
                days[day["date"]] = day
                if day["fast"]:
                    fasts.append((day["date"], day["fast"]["name"], day["fast"]["kind"]))
                if day["parana"]:
                    paranas.append((day["date"], iso(day["parana"]["start"]),
                                    iso(day["parana"]["end"])))
    return fasts, paranas, days


def from_csv(raw):
    fasts, paranas = [], []
    for row in csv.DictReader(io.StringIO(raw.decode("utf-8"), newline="")):
        if row["fast"]:
            fasts.append((row["date"], row["fast"], row["fast_kind"]))
        if row["parana_start"]:
            paranas.append((row["date"], iso(row["parana_start"]), iso(row["parana_end"])))
    return fasts, paranas


def from_ics(raw):
    calendar = icalendar.Calendar.from_ical(raw)
    fasts, paranas, uids = [], [], []
    for event in calendar.walk("VEVENT"):
        uids.append(str(event["UID"]))
        category = event["CATEGORIES"].to_ical().decode()
        start = event["DTSTART"].dt
        if category == "sankranti":
            check("DTEND" not in event and isinstance(start, datetime.datetime)
                  and start.utcoffset() is not None and start.utcoffset().total_seconds() == 0,
                  "ics: sankranti %s is not an instant in UTC" % event["UID"])
            continue
        end = event["DTEND"].dt
        if category == "intercalary":
            check(type(start) is datetime.date and end - start == datetime.timedelta(days=1),
                  "ics: intercalary day %s is not one all-day date" % event["UID"])
            continue
        if category == "fast":
            check(type(start) is datetime.date and type(end) is datetime.date,
                  "ics: fast %s is not all-day" % event["UID"])
            check(end - start == datetime.timedelta(days=1),
                  "ics: fast %s does not end the next date" % event["UID"])
            summary = str(event["SUMMARY"])
            kind = re.search(r"kind (\w+)", str(event["DESCRIPTION"]))
            check(summary.endswith(" Ekadasi") and kind, "ics: fast %s: %s" % (event["UID"], summary))
            fasts.append((start.isoformat(), summary[:-len(" Ekadasi")], kind.group(1) if kind else ""))
        elif category == "parana":
            for moment in (start, end):
                check(isinstance(moment, datetime.datetime) and moment.utcoffset() is not None
                      and moment.utcoffset().total_seconds() == 0,
                      "ics: parana %s is not in UTC" % event["UID"])
            check(start <= end, "ics: parana %s ends before it starts" % event["UID"])
            paranas.append((start, end))
        else:
            check(False, "ics: unknown category %s" % category)
    check(len(uids) == len(set(uids)), "ics: UIDs are not unique")
    return fasts, paranas, uids


# The forms of a fast line, as the text and html write it.
FAST_LINES = [
    (re.compile(r"^(?P<name>.+) Ekadasi: fast$"), "ekadasi"),
    (re.compile(r"^(?P<name>.+) Ekadasi viddha by Dasami: fast on Dvadasi$"), "viddha"),
    (re.compile(r"^(?P<kind>\w+) Mahadvadasi: fast \((?P<name>.+) Ekadasi\)$"), None),
]
BREAK_LINE = re.compile(r"^Break fast (\d\d:\d\d)[-\u2013](\d\d:\d\d)")


def read_note(date, note, fasts, paranas):
    # The text marks a decision within 5 minutes of a boundary with a trailing " *".
    note = re.sub(r" \*$", "", note)
    for pattern, kind in FAST_LINES:
        found = pattern.match(note)
        if found:
            fasts.append((date, found.group("name"), kind or found.group("kind").lower()))
            return
    found = BREAK_LINE.match(note)
    if found:
        paranas.append((date, found.group(1), found.group(2)))


def from_text(text):
    """The fasts and paranas of the boxed text: the merged note cells under each day (a
    note wraps over rows of the same merged cell), the date from the day's row."""
    fasts, paranas = [], []
    date, note = None, []

    def flush():
        if date and note:
            read_note(date, " ".join(note), fasts, paranas)

    for line in text.splitlines():
        cells = line.split("\u2502")
        if len(cells) < 6:
            continue
        first = cells[1].strip()
        if re.match(r"^\d\d\.\d\d\.\d{4}", first):
            flush()
            note = []
            d, m, y = first[:10].split(".")
            date = "%s-%s-%s" % (y, m, d)
        elif first == "" and len(cells) == 6:
            # One merged cell after the date, rise and set columns: a note or its continuation.
            words = cells[4].strip()
            if note and (words.startswith("Break fast") or
                         any(p.match(" ".join(note)) for p, _ in FAST_LINES) or
                         BREAK_LINE.match(" ".join(note))):
                flush()
                note = []
            note.append(words)
        else:
            flush()
            note = []
    flush()
    return fasts, paranas


class GridReader(html.parser.HTMLParser):
    """The fast (class x) and break-fast (class b) lines of the month grid's cells, dated by
    the month section (aria-label "December 2024") and the cell's day number (class d);
    cells of other months (class out) are left out."""

    MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
              "September", "October", "November", "December"]

    def __init__(self):
        super().__init__()
        self.fasts, self.paranas = [], []
        self.month = None
        self.cell = None      # the open td's classes, or None
        self.spans = []       # the classes of the open spans, outermost first
        self.text = ""
        self.day = None
        self.lines = []

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "section":
            name, year = attributes.get("aria-label", " ").rsplit(" ", 1)
            self.month = (int(year), self.MONTHS.index(name) + 1)
        elif tag == "td":
            self.cell = (attributes.get("class") or "").split()
            self.day, self.lines = None, []
        elif tag == "span" and self.cell is not None:
            if not self.spans:
                self.text = ""
            self.spans.append((attributes.get("class") or "").split())

    def handle_data(self, data):
        # The words of the outermost span, without those for screen readers only (class vh).
        if self.spans and not any("vh" in classes for classes in self.spans[1:]):
            self.text += data

    def handle_endtag(self, tag):
        if tag == "span" and self.spans:
            classes = self.spans.pop()
            if self.spans:
                return
            if "d" in classes:
                self.day = int(self.text)
            elif "x" in classes or "b" in classes:
                self.lines.append(self.text.strip())
        elif tag == "td" and self.cell is not None:
            if "out" not in self.cell and self.day is not None:
                date = "%04d-%02d-%02d" % (self.month[0], self.month[1], self.day)
                for line in self.lines:
                    read_note(date, line, self.fasts, self.paranas)
            self.cell = None


def as_minutes(paranas):
    return [(date, minute(start), minute(end)) for date, start, end in paranas]


def main():
    english, english_folder, russian, russian_folder, places = sys.argv[1:6]
    fasts, paranas, days = from_json(run(english, english_folder, places, "json"))
    check(23 <= len(fasts) <= 26, "json: %d fasts in a year" % len(fasts))
    check(len(paranas) == len(fasts), "json: %d paranas for %d fasts" % (len(paranas), len(fasts)))
    kinds = sorted({kind for _, _, kind in fasts})
    # Each parana on the day after a fast, within its daytime.
    fast_dates = {date for date, _, _ in fasts}
    for date, start, end in paranas:
        before = (datetime.date.fromisoformat(date) - datetime.timedelta(days=1)).isoformat()
        check(before in fast_dates, "parana on %s follows no fast" % date)
        day = days[date]
        check(iso(day["sunrise"]) <= start <= end <= iso(day["sunset"]),
              "parana on %s: %s-%s outside the daytime %s-%s" %
              (date, start, end, day["sunrise"], day["sunset"]))
        check(start.date().isoformat() == date, "parana on %s starts on another date" % date)

    csv_fasts, csv_paranas = from_csv(run(english, english_folder, places, "csv"))
    check(csv_fasts == fasts, "csv fasts differ from json: %s" % csv_fasts)
    check(csv_paranas == paranas, "csv paranas differ from json")

    raw_ics = run(english, english_folder, places, "ics")
    ics_fasts, ics_paranas, uids = from_ics(raw_ics)
    check(ics_fasts == fasts, "ics fasts differ from json: %s" % ics_fasts)
    check([(s, e) for s, e in ics_paranas] == [(s.astimezone(datetime.timezone.utc),
                                                e.astimezone(datetime.timezone.utc))
                                               for _, s, e in paranas],
          "ics parana windows differ from json")
    # A second run a second later: another DTSTAMP, the same UIDs and events.
    time.sleep(1.1)
    again = run(english, english_folder, places, "ics")
    check(again != raw_ics, "ics: the second run has the same DTSTAMP")
    again_fasts, again_paranas, again_uids = from_ics(again)
    check(again_uids == uids, "ics: UIDs differ between two runs")
    check((again_fasts, again_paranas) == (ics_fasts, ics_paranas), "ics: events differ between runs")

    minutes = as_minutes(paranas)
    for fmt, encoding in (("text", "cp437"), ("utf8", "utf-8")):
        text_fasts, text_paranas = from_text(run(english, english_folder, places, fmt).decode(encoding))
        check(text_fasts == fasts, "%s fasts differ from json: %s" % (fmt, text_fasts))
        check(text_paranas == minutes, "%s paranas differ from json: %s" % (fmt, text_paranas))

    grid = GridReader()
    grid.feed(run(english, english_folder, places, "html").decode("utf-8"))
    check(grid.fasts == fasts, "html fasts differ from json: %s" % grid.fasts)
    check(grid.paranas == minutes, "html paranas differ from json: %s" % grid.paranas)

    # The Russian edition: the same fasts (built-in names) and windows.
    ru_fasts, ru_paranas, _ = from_json(run(russian, russian_folder, places, "json"))
    check(ru_fasts == fasts, "Russian json fasts differ: %s" % ru_fasts)
    check(ru_paranas == paranas, "Russian json paranas differ")
    ru_csv_fasts, ru_csv_paranas = from_csv(run(russian, russian_folder, places, "csv"))
    check(ru_csv_fasts == fasts, "Russian csv fasts differ: %s" % ru_csv_fasts)
    check(ru_csv_paranas == paranas, "Russian csv paranas differ")

    print("%d fasts (kinds %s), %d paranas, %d VEVENTs; formats json csv ics text utf8 html, "
          "Russian json csv: %s" % (len(fasts), ", ".join(kinds), len(paranas), len(uids),
                                    "agree" if not failures else "DIFFER"))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
