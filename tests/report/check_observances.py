#!/usr/bin/env python3
"""The observances through the program: each worked date judged by the program's own days
(the tithi at the sunrise that decided it, or at the Smarta time), the intercalary month of
2023, the options refused, the reading order of the observance files and the replacement of
a row by a later file, a file fault, and the iCalendar events read by Python's icalendar.

Usage: check_observances.py PROGRAM RUN_FOLDER RU_PROGRAM RU_RUN_FOLDER SHARE_FOLDER

SHARE_FOLDER holds the table the installation puts in its data folder (observances.toml);
the runs see it as the installed data folder and nothing of the user's. Exit status 0 pass,
1 fail, 77 skipped (icalendar not installed).
"""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    print("skipped: Python's icalendar package is missing (Debian python3-icalendar)")
    sys.exit(77)

PROGRAM, RUN, RU_PROGRAM, RU_RUN, SHARE = sys.argv[1:6]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Sandbox:
    """A run folder with the name files, empty user and system data folders, and the
    installed data folder `installed`."""

    def __init__(self, installed=SHARE, run=RUN):
        self.root = tempfile.mkdtemp()
        self.cwd = os.path.join(self.root, "run")
        os.makedirs(self.cwd)
        for name in ("TITHI.NAM", "TITHI.PUR"):
            if os.path.exists(os.path.join(run, name)):
                shutil.copy(os.path.join(run, name), self.cwd)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": os.path.join(self.root, "home"),
                    "XDG_DATA_HOME": os.path.join(self.root, "data-home"),
                    "XDG_DATA_DIRS": os.path.join(self.root, "data-dirs"),
                    "XDG_CONFIG_HOME": os.path.join(self.root, "config-home"),
                    "XDG_CONFIG_DIRS": os.path.join(self.root, "config-dirs"),
                    "TITHI_INSTALLED_DATA_DIR": installed, "TZ": "UTC"}

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run(self, arguments, program=PROGRAM):
        return subprocess.run([program] + arguments, cwd=self.cwd, env=self.env,
                              capture_output=True, timeout=300)

    def close(self):
        shutil.rmtree(self.root)


def days_of(document):
    """The days of a JSON day calendar, each with its period's intercalary flag."""
    out = []
    for month in document["months"]:
        for period in month["periods"]:
            for day in period["days"]:
                day["_intercalary"] = period["intercalary"]
                out.append(day)
    return out


def instant(text):
    return datetime.datetime.fromisoformat(text)


def json_days(box, place, zone, date, months, extra=()):
    done = box.run(["--days", "--place", place, "--tz", zone, "--date", date, "--months",
                    str(months), "--format", "json", "--output", "-"] + list(extra))
    check(done.returncode == 0, "run %s %s: %s" % (place, date, done.stderr.decode()))
    if done.returncode != 0:
        return None, []
    document = json.loads(done.stdout)
    return document, days_of(document)


def on(days, observance):
    return [d for d in days if any(o["id"] == observance for o in d.get("observances", []))]


def tithi_at_sunrise_decides(days, day, tithi, what):
    """The Vaishnava rule on the program's own days: the tithi at the day's sunrise, not at
    the sunrise before (else the tithi was at no sunrise: it began and ended in the day
    before)."""
    i = days.index(day)
    present = day["tithi"]["index"] == tithi
    lost_before = any(l["kind"] == "tithi" and l["index"] == tithi for l in days[i - 1]["lost"])
    check(present or lost_before, "%s: tithi %d at the sunrise of %s" % (what, tithi, day["date"]))
    check(days[i - 1]["tithi"]["index"] != tithi,
          "%s: tithi %d at the sunrise before %s too (the first day rule)" % (what, tithi, day["date"]))


# Worked dates: (what, place, zone, first date, months, id, tithi, expected date, options).
INDIA = ("23.42N,88.39E", "Asia/Kolkata")
BUDAPEST = ("47.50N,19.04E", "Europe/Budapest")
WORKED = [
    ("Gaura Purnima 2025, India", INDIA, "01.02.2025", 2, "gaura-purnima", 30, "2025-03-14", []),
    ("Janmastami 2023, India", INDIA, "01.08.2023", 2, "janmastami", 8, "2023-09-07", []),
    ("Gaura Purnima 2024, Budapest", BUDAPEST, "01.02.2024", 2, "gaura-purnima", 30, "2024-03-24", []),
    ("Gaura Purnima 2024, India", INDIA, "01.02.2024", 2, "gaura-purnima", 30, "2024-03-25", []),
]


def check_worked(box):
    for what, (place, zone), date, months, ident, tithi, expected, extra in WORKED:
        document, days = json_days(box, place, zone, date, months, extra)
        if document is None:
            continue
        found = on(days, ident)
        check([d["date"] for d in found] == [expected], "%s: on %s" % (what, [d["date"] for d in found]))
        if found:
            tithi_at_sunrise_decides(days, found[0], tithi, what)
            o = [o for o in found[0]["observances"] if o["id"] == ident][0]
            print("%s: %s, rule %s, margin %.0f min, fast till %s" % (
                what, found[0]["date"], o["rule"], o["margin_minutes"], o["fast_until"]))
            if ident == "gaura-purnima":
                check(o["fast"] == "moonrise" and o["fast_until"] == found[0]["moonrise"],
                      "%s: the fast ends at the day's moonrise" % what)
        check(document["inputs"]["rules"].get("observance-rule") == "vaishnava",
              "%s: the rule named in inputs.rules" % what)


def check_smarta(box):
    """Janmastami 2023 by the Smarta midnight (nisitha) reading: the day whose nisitha
    Astami covers, judged by the program's tithi ends and sunsets."""
    document, days = json_days(box, *INDIA, "01.08.2023", 2, ["--observance-rule", "smarta"])
    if document is None:
        return
    found = on(days, "janmastami")
    check([d["date"] for d in found] == ["2023-09-06"], "smarta Janmastami on %s" % [d["date"] for d in found])
    check(document["inputs"]["rules"].get("observance-rule") == "smarta", "smarta named in inputs.rules")
    if not found:
        return
    i = days.index(found[0])

    def astami_span_covers_nisitha(k):
        day, after = days[k], days[k + 1]
        sunset, next_rise = instant(day["sunset"]), instant(after["sunrise"])
        night = next_rise - sunset
        start, end = sunset + night * 7 / 15, sunset + night * 8 / 15
        # Astami's span: from the end of the tithi before it to its own end.
        spans = []
        for d in days[k - 1:k + 2]:
            if d["tithi"]["index"] == 7:
                spans.append((instant(d["tithi"]["end"]), None))
            if d["tithi"]["index"] == 8:
                spans.append((None, instant(d["tithi"]["end"])))
        begin = [s for s, _ in spans if s is not None]
        finish = [e for _, e in spans if e is not None]
        return bool(begin) and bool(finish) and begin[0] < end and finish[0] > start

    check(astami_span_covers_nisitha(i), "smarta: Astami covers the nisitha of %s" % found[0]["date"])
    check(not astami_span_covers_nisitha(i + 1), "smarta: Astami covers the nisitha of the day after too")


def check_intercalary(box):
    """2023 (intercalary Sravana): Balarama Purnima on 31 Aug after it; inside it only its
    first and last days' marks."""
    document, days = json_days(box, *INDIA, "01.07.2023", 3)
    if document is None:
        return
    inside = [d for d in days if d["_intercalary"]]
    check(len(inside) > 25, "2023: an intercalary month in the days")
    if not inside:
        return
    marks = {"purusottama-begins": inside[0]["date"], "purusottama-ends": inside[-1]["date"]}
    for ident, date in marks.items():
        check([d["date"] for d in on(days, ident)] == [date], "2023: %s on %s" % (ident, date))
    for d in inside:
        others = [o["id"] for o in d["observances"] if o["id"] not in marks]
        check(not others, "2023: %s inside the intercalary month on %s" % (others, d["date"]))
    check([d["date"] for d in on(days, "balarama-purnima")] == ["2023-08-31"], "2023: Balarama Purnima")
    ekadasis = [d for d in inside if d["fast"] is not None]
    check(len(ekadasis) == 2, "2023: the intercalary month's two Ekadasis kept")


def check_refusals(box):
    """Unknown values refused with their choices (exit 2), and a file fault named by file,
    line and key (exit 1): nothing written."""
    base = ["--days", "--place", "23.42N,88.39E", "--tz", "Asia/Kolkata", "--date", "01.03.2025",
            "--output", "OUT"]
    bad = box.write("bad.toml", '[[observance]]\nid = "x"\nname = "X"\nmonth = "Govinda"\ntihti = 3\n')
    cases = [
        (["--observance-rule", "gaudiya"], 2, "vaishnava, smarta"),
        (["--janmastami-vrddhi", "first"], 2, "earlier, later"),
        (["--caturmasya", "asadha"], 2, "purnima, ekadasi, off"),
        (["--observances", bad], 1, "bad.toml:5:1: key \"tihti\""),
        (["--observances", os.path.join(box.root, "missing.toml")], 1, "missing.toml"),
    ]
    for extra, status, words in cases:
        done = box.run(base + extra)
        check(done.returncode == status, "%s: exit %d, not %d" % (extra, done.returncode, status))
        check(words in done.stderr.decode(), "%s: %r not in %r" % (extra, words, done.stderr.decode()))
        check(not [f for f in os.listdir(box.cwd) if f.upper().startswith("OUT")], "%s: a file written" % extra)
    done = box.run(["--observances", bad, "--output", "OUT"])
    check(done.returncode == 2 and b"--observances: belongs to the day calendar" in done.stderr,
          "--observances without --days refused")
    done = box.run(["--list-observances", "--observances", bad])
    check(done.returncode == 1 and not done.stdout, "--list-observances of a bad file: exit 1, nothing printed")


def listed(box, extra=()):
    """The rows of --list-observances by id: (name, file)."""
    done = box.run(["--list-observances"] + list(extra))
    check(done.returncode == 0, "--list-observances %s: %s" % (extra, done.stderr.decode()))
    lines = done.stdout.decode().splitlines()
    check(lines and lines[0].split("\t") == ["id", "name", "month", "tithi", "fast", "source", "file"],
          "--list-observances header")
    return {f[0]: (f[1], f[6]) for f in (l.split("\t") for l in lines[1:])}


def row(ident, name, month="Govinda", tithi=30, fast="none"):
    return ('[[observance]]\nid = "%s"\nname = "%s"\nmonth = "%s"\ntithi = %d\nfast = "%s"\n'
            % (ident, name, month, tithi, fast))


def check_reading_order():
    """Installed table, then the data folders the farthest first ($XDG_DATA_DIRS,
    $XDG_DATA_HOME/tithi, the current folder), then each --observances file: the last
    definition of an id wins, in the place of the first."""
    box = Sandbox()
    try:
        table = listed(box)
        check(table.get("gaura-purnima", ("", ""))[1].endswith("observances.toml"), "the installed table read")
        check("makara-sankranti" in table, "the sankrantis in the installed table")
        layers = [("data-dirs/tithi/observances.toml", "From the system"),
                  ("data-home/tithi/observances.toml", "From the user"),
                  ("run/observances.toml", "From the current folder")]
        for relative, name in layers:
            path = box.write(relative, row("gaura-purnima", name))
            now = listed(box)
            check(now["gaura-purnima"] == (name, os.path.basename(path) if relative.startswith("run/") else path),
                  "after %s: %s" % (relative, now["gaura-purnima"]))
            check(list(now) == list(table), "the replaced row keeps its place")
        first = box.write("first.toml", row("gaura-purnima", "First given") + row("local-acarya", "Acarya", "Kesava", 20))
        second = box.write("second.toml", row("gaura-purnima", "Second given"))
        now = listed(box, ["--observances", first, "--observances", second])
        check(now["gaura-purnima"] == ("Second given", second), "the --observances files in order: %s" % (now["gaura-purnima"],))
        check(now["local-acarya"] == ("Acarya", first), "a new row of a given file")
        now = listed(box, ["--observances", second, "--observances", first])
        check(now["gaura-purnima"] == ("First given", first), "the --observances files in the other order")
        # Without the installed table: the user's rows only.
        now = listed(box, ["--no-builtin-observances", "--observances", first])
        check("makara-sankranti" not in now and "local-acarya" in now, "--no-builtin-observances leaves the table out")
        # The user's row is decided on the days: Kesava 20 (Pancami of the bright half).
        document, days = json_days(box, *INDIA, "01.11.2025", 2, ["--observances", first])
        if document is not None:
            found = on(days, "local-acarya")
            check(len(found) == 1, "the user's row on one day: %s" % [d["date"] for d in found])
            if found:
                tithi_at_sunrise_decides(days, found[0], 20, "the user's row")
    finally:
        box.close()


def check_ics(box):
    """One all-day OBSERVANCE event per observance day, as icalendar reads it, on the day the
    JSON names, with a UID that a second run repeats."""
    args = ["--days", "--place", "23.42N,88.39E", "--tz", "Asia/Kolkata", "--date", "01.01.2025",
            "--months", "13", "--output", "-"]
    document, days = json_days(box, *INDIA, "01.01.2025", 13)
    runs = [box.run(args + ["--format", "ics"]) for _ in range(2)]
    check(all(r.returncode == 0 for r in runs), "ics runs")
    calendars = [icalendar.Calendar.from_ical(r.stdout) for r in runs]
    events = [[e for e in c.walk("VEVENT") if "OBSERVANCE" in e.get("CATEGORIES").to_ical().decode()]
              for c in calendars]
    expected = sorted((d["date"], o["id"]) for d in days for o in d["observances"])
    got = sorted((e["DTSTART"].dt.isoformat(), str(e["UID"]).split("-20")[0][len("observance-"):]) for e in events[0])
    check(got == expected, "ics events and JSON days differ: %s" % sorted(set(got) ^ set(expected))[:5])
    uids = [str(e["UID"]) for e in events[0]]
    check(len(set(uids)) == len(uids), "ics UIDs unique")
    check(uids == [str(e["UID"]) for e in events[1]], "ics UIDs stable across runs")
    for e in events[0]:
        check(isinstance(e["DTSTART"].dt, datetime.date) and not isinstance(e["DTSTART"].dt, datetime.datetime),
              "ics %s: an all-day event" % e["UID"])
        check("+23.42+88.39@tithi" in str(e["UID"]), "ics %s: the place in the UID" % e["UID"])
    gaura = [e for e in events[0] if str(e["UID"]).startswith("observance-gaura-purnima-")]
    check(len(gaura) == 1 and "fast moonrise until 2025-03-14T" in str(gaura[0]["DESCRIPTION"]),
          "ics: Gaura Purnima's fast and its end in the description")


def check_ekadasi_days(box):
    """Varaha Dvadasi on the parana day of the Bhaimi Ekadasi is kept by that fast."""
    document, days = json_days(box, *INDIA, "01.01.2025", 2)
    if document is None:
        return
    for d in on(days, "varaha-dvadasi"):
        o = [o for o in d["observances"] if o["id"] == "varaha-dvadasi"][0]
        i = days.index(d)
        parana = d["parana"] is not None and days[i - 1]["fast"] is not None
        check((o["keeping"] == "kept-by-ekadasi-fast") == parana, "Varaha Dvadasi's keeping on %s" % d["date"])
        if parana:
            check("fast kept the day before (Bhaimi Ekadasi); feast" in o["text"], "the kept day's words")
            check(o["fast_until"] is None, "a kept fast has no end of its own")


def check_russian():
    box = Sandbox(run=RU_RUN)
    try:
        done = box.run(["--list-observances"], program=RU_PROGRAM)
        check(done.returncode == 0 and "\tГаура-пурнима\t" in done.stdout.decode(), "tithi-ru lists name_ru")
        done = box.run(["--days", "--place", "23.42N,88.39E", "--tz", "Asia/Kolkata", "--date", "01.03.2025",
                        "--months", "1", "--format", "utf8", "--output", "-"], program=RU_PROGRAM)
        check(done.returncode == 0 and "Гаура-пурнима" in done.stdout.decode(), "tithi-ru's days show name_ru")
    finally:
        box.close()


box = Sandbox()
try:
    check_worked(box)
    check_smarta(box)
    check_intercalary(box)
    check_refusals(box)
    check_ics(box)
    check_ekadasi_days(box)
finally:
    box.close()
check_reading_order()
check_russian()
if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all observance checks passed")
