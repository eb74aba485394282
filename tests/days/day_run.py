"""What the day calendar's PyEphem checks share: the program's days of a place read from its
JSON output, ISO instants parsed, and a PyEphem observer of the place on the horizon both
checks use (upper limb, -0:34, pressure 0, sea level)."""
import datetime
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report"))
from program_run import run_in_copy  # noqa: E402


def parse(text):
    """The instant of an ISO 8601 text with its offset; None for null or an empty text."""
    return datetime.datetime.fromisoformat(text) if text else None


def days_of(program, run_folder, place, zone, date, months, check, label, more=()):
    """Every day of `months` lunar months from `date` ("DD.MM.YYYY") at `place` ("LAT,LON")
    on `zone`, in order, from the program's JSON (with the options `more`); an exit other than
    0 is a failed check(False, ...) naming `label`, and no days."""
    arguments = ["--days", "--place", place, "--tz", zone, "--date", date, "--months",
                 str(months), "--format", "json", "--output", "-", *more]
    done, _ = run_in_copy(program, run_folder, arguments)
    if not check(done.returncode == 0, "%s: exit %d: %s" % (label, done.returncode, done.stderr)):
        return []
    data = json.loads(done.stdout)
    return [d for m in data["months"] for p in m["periods"] for d in p["days"]]


def observer(place):
    """A PyEphem observer at `place` ("LAT,LON", N/S and E/W suffixes) on the checks' horizon."""
    import ephem
    lat, lon = place.split(",")
    o = ephem.Observer()
    o.lat = ("-" if lat.endswith("S") else "") + lat[:-1]
    o.lon = ("-" if lon.endswith("W") else "") + lon[:-1]
    o.elevation = 0
    o.pressure = 0
    o.horizon = "-0:34"
    return o
