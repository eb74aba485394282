#!/usr/bin/env python3
"""The JSON and CSV exports judged by Python's json and csv modules.

Usage: check_json_csv.py PROGRAM RUN_FOLDER

Runs PROGRAM (the English edition) in a copy of RUN_FOLDER for a split month in a named
zone and for two months at a fixed offset, reads the JSON document with json and the CSV
file with csv (RFC 4180 dialect: commas, double quotes, CR LF), and checks that both hold
the same events with the same fields (the yogas and karanas too), that the JSON's numbers
are numbers, and that the inputs are stated (a date past its month's end as used and as
given). Exit status 0 pass, 1 fail.
"""
import csv
import datetime
import io
import json
import os
import sys

from program_run import AWKWARD_NAME, CONTROL_NAME, CONTROL_NAME_GLYPHS, run_in_copy

CASES = [
    # --date, --tz, --months, whether the first tithi has AWKWARD_NAME
    ("01.08.2023", "Asia/Kolkata", 1, False),
    ("01.03.2019", "America/Los_Angeles", 2, False),
    ("01.03.1997", "-5.5", 2, False),
    ("01.03.1997", "-5.5", 1, True),
]
# --ephemeris of each case: the classical method, and the precise one for the last case.
METHODS = ["classical", "classical", "classical", "precise"]
# A first tithi name with the characters CSV quotes and JSON escapes: comma, backslash.

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def run(program, run_folder, arguments, awkward):
    done, _ = run_in_copy(program, run_folder, arguments, awkward)
    check(done.returncode == 0, "exit status %d: %s" % (done.returncode, done.stderr))
    return done.stdout


def check_case(program, run_folder, date, zone, months, awkward, method):
    where = "%s %s %d %s" % (date, zone, months, method)
    base = ["--date", date, "--tz", zone, "--months", str(months), "--ephemeris", method,
            "--output", "-"]
    document = json.loads(run(program, run_folder, base + ["--format", "json"], awkward))
    raw_csv = run(program, run_folder, base + ["--format", "csv"], awkward).decode("utf-8")
    check(raw_csv.endswith("\r\n") and "\n" not in raw_csv.replace("\r\n", ""),
          where + ": CSV lines do not all end in CR LF")
    rows = list(csv.DictReader(io.StringIO(raw_csv, newline="")))

    inputs = document["inputs"]
    day, month, year = (int(x) for x in date.split("."))
    check(inputs["date"] == "%04d-%02d-%02d" % (year, month, day), where + ": inputs.date")
    check(inputs["date_as_given"] == {"day": day, "month": month, "year": year},
          where + ": inputs.date_as_given")
    check(inputs["months"] == months, where + ": inputs.months")
    check(inputs["edition"] == "tithi", where + ": inputs.edition")
    check(inputs["ephemeris"] == method, where + ": inputs.ephemeris")
    if zone[0].isalpha():
        check(inputs["zone"] == {"name": zone, "hours": None}, where + ": inputs.zone")
    else:
        check(inputs["zone"] == {"name": None, "hours": float(zone)}, where + ": inputs.zone")
    check(len(document["months"]) == months, where + ": months")

    flattened = []
    for m in document["months"]:
        check(isinstance(m["gaurabda_year"], int) and isinstance(m["month_number"], int),
              where + ": month numbers are not numbers")
        check(len(m["periods"]) == (3 if m["holds_intercalary"] else 1), where + ": periods")
        for p in m["periods"]:
            check(isinstance(p["ayanamsa"], float), where + ": ayanamsa is not a number")
            for e in p["events"]:
                check(isinstance(e["index"], int), where + ": index is not a number")
                check(isinstance(e["utc_offset_seconds"], int), where + ": offset")
                ut = datetime.datetime.fromisoformat(e["start_ut"].replace("Z", "+00:00"))
                local = datetime.datetime.fromisoformat(e["start_local"])
                check(ut == local, where + ": start_ut and start_local differ as instants")
                check(local.utcoffset().total_seconds() == e["utc_offset_seconds"],
                      where + ": offset of start_local")
                check(("paksa" in e) == (e["kind"] == "tithi"), where + ": paksa")
                check((e["character"] != "") == (e["kind"] == "naksatra"),
                      where + ": a character outside the naksatras")
                check(e["kind"] != "naksatra" or
                      (e["name"] == e["name"].strip() and 1 <= len(e["character"]) <= 4),
                      where + ": the naksatra's name and character %r %r" %
                      (e["name"], e["character"]))
                flattened.append({
                    "month": p["heading"], "gaurabda_year": str(m["gaurabda_year"]),
                    "month_number": str(p["month_number"]),
                    "intercalary": "1" if p["intercalary"] else "0",
                    "period": str(p["period"]), "kind": e["kind"], "index": str(e["index"]),
                    "name": e["name"], "character": e["character"],
                    "start_ut": e["start_ut"], "start_local": e["start_local"],
                    "utc_offset_seconds": str(e["utc_offset_seconds"]),
                    "local_date": e["local_date"],
                    "weekday": e["weekday"], "local_time": e["local_time"]})
    check(len(rows) == len(flattened),
          "%s: %d CSV rows, %d JSON events" % (where, len(rows), len(flattened)))
    for row, event in zip(rows, flattened):
        if not check(dict(row) == event, "%s: CSV row %s differs from JSON %s" %
                     (where, dict(row), event)):
            break
    check(sorted(r["start_ut"] for r in rows) == [r["start_ut"] for r in rows],
          where + ": rows out of time order")
    kinds = {r["kind"] for r in rows}
    check(kinds == {"tithi", "naksatra", "rasi", "sankranti", "yoga", "karana"},
          where + ": kinds %s" % kinds)
    # Karanas: two in each tithi, the first at the tithi's own instant.
    karanas = [r for r in rows if r["kind"] == "karana"]
    tithis = [r for r in rows if r["kind"] == "tithi"]
    check(len(karanas) == 2 * len(tithis), where + ": %d karanas for %d tithis" %
          (len(karanas), len(tithis)))
    check({r["start_ut"] for r in tithis} <= {r["start_ut"] for r in karanas},
          where + ": a tithi begins without a karana")
    yogas = [int(r["index"]) for r in rows if r["kind"] == "yoga"]
    check(all(b == a % 27 + 1 for a, b in zip(yogas, yogas[1:])), where + ": yogas out of turn")
    if awkward:
        check([r["index"] for r in rows if r["name"] == AWKWARD_NAME] == ["1", "16"],
              where + ": the awkward name does not come back for tithis 1 and 16")
    if zone == "Asia/Kolkata":
        check({r["intercalary"] for r in rows} == {"0", "1"} and
              {r["period"] for r in rows} == {"1", "2", "3"}, where + ": a split month")


def check_control_bytes(program, run_folder):
    """A name file whose first name holds control codes: every export writes their display
    glyphs, and none holds a control character besides its line ends."""
    for fmt in ("csv", "json", "ics"):
        done, _ = run_in_copy(program, run_folder, ["--date", "01.03.1997", "--format", fmt,
                                                    "--output", "-"], first_name=CONTROL_NAME)
        check(done.returncode == 0, "%s: exit status %d: %s" % (fmt, done.returncode, done.stderr))
        text = done.stdout.decode("utf-8")
        bare = text.replace("\r\n", "") if fmt != "json" else text.replace("\n", "")
        controls = sorted({"%02x" % ord(c) for c in bare if ord(c) < 0x20 or ord(c) == 0x7F})
        check(not controls, "%s: control characters %s" % (fmt, controls))
        check(CONTROL_NAME_GLYPHS in text, "%s: the glyphs of the control codes are missing" % fmt)


def check_date_past_month_end(program, run_folder):
    """31.02.1997 runs from 3 March: the date used, and the numbers as given."""
    inputs = json.loads(run(program, run_folder, ["--date", "31.02.1997", "--format", "json",
                                                  "--output", "-"], False))["inputs"]
    check(inputs["date"] == "1997-03-03", "31.02.1997: inputs.date %r" % inputs["date"])
    check(inputs["date_as_given"] == {"day": 31, "month": 2, "year": 1997},
          "31.02.1997: inputs.date_as_given %r" % inputs["date_as_given"])


def main():
    program, run_folder = (os.path.abspath(a) for a in sys.argv[1:3])
    for case, method in zip(CASES, METHODS):
        check_case(program, run_folder, *case, method)
    check_date_past_month_end(program, run_folder)
    check_control_bytes(program, run_folder)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("json and csv read every export alike")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
