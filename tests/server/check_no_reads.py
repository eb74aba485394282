"""`tithi --serve` reads no file on a request: every file it needs is read at start.

The service is started with the fixture's data, then strace attaches to all its threads and
records every system call that names a file or reads a folder, while a table of requests
runs through each kind of place (places file, gazetteer, zone table, old zone names,
coordinates near a city and far from any), each way of giving a zone (a zone name, hours,
a place's name, a typo, one the guard refuses), the observances decided at Puri, both
editions, every output, the feed, /next, the page and the place search. Any such call
while they run is a failure, printed with its path.

Usage: check_no_reads.py BUILD_DIR SOURCE_DIR. Exit 0 when no request reads a file, 77 when
strace is missing or cannot attach here (no ptrace), 1 otherwise.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from service_fixture import Fixture, Service  # noqa: E402

# The requests: path and query, and the statuses accepted (a refusal reads no file either).
REQUESTS = [
    ("/health", {200}),
    ("/days.txt?place=Mayapur&year=2025", {200}),                      # the places file
    ("/days.json?place=Vrindavan&year=2025&edition=ru", {200}),
    ("/days.ics?place=Toronto&month=2025-03", {200}),                  # the gazetteer
    ("/days.csv?place=Kolkata&month=2025-08", {200}),
    ("/days.html?place=Calcutta&month=2025-08", {200}),                # an old name
    ("/days.txt?place=Kiev&month=2025-08", {200}),                     # an old zone of a city
    ("/days.txt?place=Asia%2FKathmandu&month=2025-08", {200}),         # a zone's principal city
    ("/days.txt?place=43.65N%2C79.38W&month=2025-08", {200}),          # coordinates: nearest city
    ("/days.txt?place=0.0N%2C150.0W&month=2025-08", {200, 400}),       # the ocean: the system zone
    ("/days.txt?place=43.65N%2C79.38W&tz=5&month=2025-08", {200}),     # hours, negative East
    ("/days.txt?place=43.65N%2C79.38W&tz=-5&month=2025-08", {400}),    # the guard refuses
    ("/days.txt?place=43.65N%2C79.38W&tz=UTC-05%3A00&month=2025-08", {200}),
    ("/days.txt?place=Kolkata&tz=America%2FToronto&month=2025-08", {400}),
    ("/days.txt?place=Kolkata&tz=America%2FToronto&zone-mismatch=on&month=2025-08", {200}),
    ("/days.txt?place=43.65N%2C79.38W&tz=Toronto&month=2025-08", {200}),  # a place's zone
    ("/days.txt?place=Toronto&tz=America%2FToronot&month=2025-08", {400}),  # a typo
    ("/days.txt?place=Nowhereville&month=2025-08", {400}),             # suggestions
    ("/days.json?place=London&year=2025&observance-rule=smarta", {200}),  # the Puri yatras
    ("/days.txt?place=Mayapur&year=2026&ephemeris=classical", {200}),
    ("/calendar.ics?place=Toronto", {200}),
    ("/calendar.ics?place=27.58N%2C77.70E&tz=Asia%2FKolkata", {200}),
    ("/next?place=Toronto", {200}),
    ("/next?place=43.65N%2C79.38W&format=json", {200}),
    ("/?place=Toronto&year=2025", {200}),
    ("/", {200}),
    ("/places?q=Tor", {200}),
    ("/places?q=Calc", {200}),
    ("/nothing-here", {404}),
]

# The system calls that name a file or list a folder.
FILE_CALLS = ("open", "openat", "openat2", "creat", "stat", "lstat", "newfstatat", "statx",
              "access", "faccessat", "faccessat2", "readlink", "readlinkat", "getdents64",
              "execve", "truncate", "rename", "renameat", "renameat2", "unlink", "unlinkat",
              "mkdir", "mkdirat", "chdir")


def attach(pid, log_path):
    """strace on every thread of `pid`, or None when it cannot attach here."""
    tracer = subprocess.Popen(["strace", "-f", "-qq", "-o", log_path, "-e", "trace=" + ",".join(FILE_CALLS),
                               "-p", str(pid)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    # Attached once the tracer stands in each thread's status as its tracer.
    deadline = time.time() + 20
    while time.time() < deadline:
        if tracer.poll() is not None:
            print("strace cannot attach:", tracer.stderr.read().decode(errors="replace").strip())
            return None
        tasks = os.listdir("/proc/%d/task" % pid)
        traced = 0
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/status" % (pid, task)) as status:
                    if re.search(r"^TracerPid:\s+%d$" % tracer.pid, status.read(), re.M):
                        traced += 1
            except OSError:
                pass
        if tasks and traced == len(tasks):
            return tracer
        time.sleep(0.05)
    tracer.kill()
    print("strace did not attach to every thread within 20 s")
    return None


def main():
    if shutil.which("strace") is None:
        print("strace is not installed: skipped")
        return 77
    build, source = sys.argv[1], sys.argv[2]
    fixture = Fixture(build, source)
    failures = []
    try:
        # No answer kept: each request is computed while traced.
        service = Service(fixture, ["--cache-bytes", "0"])
        try:
            log_path = os.path.join(fixture.root, "strace.log")
            tracer = attach(service.process.pid, log_path)
            if tracer is None:
                return 77
            for path, statuses in REQUESTS:
                status, _, _ = service.get(path)
                if status not in statuses:
                    failures.append("%s: status %d, expected %s" % (path, status, sorted(statuses)))
            tracer.terminate()
            tracer.wait(20)
            with open(log_path, errors="replace") as log:
                calls = [line.strip() for line in log
                         if re.search(r"\b(%s)\(" % "|".join(FILE_CALLS), line)]
            for call in calls:
                failures.append("a request made a file call: " + call)
            print("%d requests traced, %d file calls" % (len(REQUESTS), len(calls)))
        finally:
            if service.process.poll() is None:
                service.stop()
    finally:
        fixture.close()
    for failure in failures:
        print("FAIL:", failure)
    print("%d failures" % len(failures) if failures else "no request reads a file")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
