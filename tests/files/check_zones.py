#!/usr/bin/python3
"""Every zone of a time-zone database, this program's offsets against Python's zoneinfo.

Usage: check_zones.py ZONE_OFFSETS [--slim]

ZONE_OFFSETS is the test program that prints this program's offsets (see
zone_offsets/zone_offsets.cpp). Without --slim the database is the system's
(/usr/share/zoneinfo); with --slim it is one built here by zic in its slim form from the
system's tzdata.zi, where the files list few transitions and leave the rest to their closing
POSIX TZ rule. Both sides read the same files: the program through TZDIR, zoneinfo through
ZoneInfo.from_file.

The instants, per zone, from 1800 to the end of 2107 (Universal Time, Unix seconds): one a
month (2629800 s apart) before 1900, one every 7 days and 3607 s from 1900 on (the time of
day drifts), the last second of 2107, and both sides (t - 1, t) of each change of offset
that zoneinfo shows between two neighbouring instants, found by bisection to the second.
Tolerance: none; the offsets are whole seconds and must be equal. Prints the zones and
instants compared, the mismatches and the worst one (the largest difference). Exit status
0 when all agree, 1 on a mismatch or fault, 77 (skipped) when zic or tzdata.zi is missing for
--slim.
"""

import datetime
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import zoneinfo

SYSTEM_DATABASE = "/usr/share/zoneinfo"
SOURCE = os.path.join(SYSTEM_DATABASE, "tzdata.zi")

# Unix seconds of 1800-01-01, 1900-01-01 and 2108-01-01, 0 h UT.
FIRST = -5364662400
DENSE_FROM = -2208988800
END = 4354819200
# Sample steps in seconds: a mean Gregorian month before 1900, 7 days and 3607 s after.
MONTH_STEP = 2629800
WEEK_STEP = 7 * 86400 + 3607
# Largest bisection depth: a step of either kind halves to one second in fewer steps.
BISECTION_CAP = 40

EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


def zone_names(database):
    """The names of the zone files (TZif) of `database`, without the posix/ and right/
    copies and the system's localtime link, sorted."""
    names = []
    for folder, subfolders, files in os.walk(database):
        if folder == database:
            subfolders[:] = [s for s in subfolders if s not in ("posix", "right")]
        for file in files:
            path = os.path.join(folder, file)
            name = os.path.relpath(path, database)
            if name == "localtime":
                continue
            with open(path, "rb") as zone_file:
                if zone_file.read(4) == b"TZif":
                    names.append(name)
    return sorted(names)


def sample_instants():
    """The regular instants of every zone, Unix seconds, ascending."""
    instants = list(range(FIRST, DENSE_FROM, MONTH_STEP))
    instants += range(DENSE_FROM, END, WEEK_STEP)
    instants.append(END - 1)
    return instants


def offset(zone, unix_seconds):
    """zoneinfo's offset of `zone` at `unix_seconds`, in seconds, positive East."""
    local = (EPOCH + datetime.timedelta(seconds=unix_seconds)).astimezone(zone)
    delta = local.utcoffset()
    return delta.days * 86400 + delta.seconds


def expected_offsets(zone, samples):
    """The instants to compare for `zone` and zoneinfo's offsets at them: `samples`, and the
    two seconds around each change of offset between neighbouring samples."""
    at = {t: offset(zone, t) for t in samples}
    for before, after in zip(samples, samples[1:]):
        if at[before] == at[after]:
            continue
        low, high = before, after  # the offset is at[before] at low, another at high
        for _ in range(BISECTION_CAP):
            if high - low <= 1:
                break
            middle = (low + high) // 2
            if offset(zone, middle) == at[before]:
                low = middle
            else:
                high = middle
        else:
            raise RuntimeError("bisection passed its cap")
        at[low] = offset(zone, low)
        at[high] = offset(zone, high)
    return sorted(at.items())


SAMPLES = sample_instants()
_tester = None


def start_tester(program, environment):
    """Starts this worker's copy of the offsets program, answering line by line."""
    global _tester
    _tester = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               env=environment, text=True, bufsize=1)


def check_zone(job):
    """Compares one zone; returns (name, instants compared, mismatches, worst mismatch as
    (difference, instant, ours, zoneinfo's) or None, fault text or None)."""
    name, path = job
    with open(path, "rb") as zone_file:
        zone = zoneinfo.ZoneInfo.from_file(zone_file, key=name)
    pairs = expected_offsets(zone, SAMPLES)
    _tester.stdin.write(name + " " + " ".join(str(t) for t, _ in pairs) + "\n")
    _tester.stdin.flush()
    answer = _tester.stdout.readline().split()
    if answer[:1] == ["fault:"] or len(answer) != len(pairs):
        return name, 0, 0, None, " ".join(answer) or "no answer"
    mismatches = 0
    worst = None
    for (t, theirs), ours in zip(pairs, map(int, answer)):
        if ours != theirs:
            mismatches += 1
            if worst is None or abs(ours - theirs) > worst[0]:
                worst = (abs(ours - theirs), t, ours, theirs)
    return name, len(pairs), mismatches, worst, None


def utc_text(unix_seconds):
    """`unix_seconds` as a date and time of Universal Time."""
    return (EPOCH + datetime.timedelta(seconds=unix_seconds)).strftime("%Y-%m-%d %H:%M:%S UT")


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--slim"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    program = argv[1]
    environment = dict(os.environ)
    scratch = None
    database = SYSTEM_DATABASE
    environment.pop("TZDIR", None)
    if len(argv) == 3:
        zic = shutil.which("zic") or "/usr/sbin/zic"
        if not os.path.exists(zic) or not os.path.exists(SOURCE):
            print(f"skipped: zic or {SOURCE} is missing")
            return 77
        scratch = tempfile.mkdtemp(prefix="tithi_slim_zones_")
        database = os.path.join(scratch, "zoneinfo")
        subprocess.run([zic, "-b", "slim", "-d", database, SOURCE], check=True)
        environment["TZDIR"] = database
    try:
        names = zone_names(database)
        jobs = [(name, os.path.join(database, name)) for name in names]
        workers = min(6, os.cpu_count() or 1)
        compared = mismatches = 0
        faults = []
        bad_zones = []
        worst = None
        with multiprocessing.Pool(workers, start_tester, (program, environment)) as pool:
            for name, count, wrong, zone_worst, fault in pool.imap_unordered(check_zone, jobs):
                if fault:
                    faults.append(f"{name}: {fault}")
                    continue
                compared += count
                mismatches += wrong
                if wrong:
                    bad_zones.append(name)
                if zone_worst and (worst is None or zone_worst[0] > worst[1][0]):
                    worst = (name, zone_worst)
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    kind = "slim database built by zic" if scratch else database
    print(f"{len(names)} zones of {kind}, {compared} instants 1800..2107 compared with zoneinfo")
    print(f"mismatches: {mismatches} in {len(bad_zones)} zones (tolerance 0 s)")
    if bad_zones:
        shown = sorted(bad_zones)[:20]
        more = f" and {len(bad_zones) - len(shown)} more" if len(bad_zones) > len(shown) else ""
        print("zones: " + " ".join(shown) + more)
    if worst:
        name, (difference, t, ours, theirs) = worst
        print(f"worst: {name} at {utc_text(t)} ({t}): ours {ours} s, zoneinfo {theirs} s, "
              f"difference {difference} s")
    for fault in faults:
        print("fault: " + fault)
    return 0 if names and mismatches == 0 and not faults else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
