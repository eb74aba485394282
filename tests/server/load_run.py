"""A load run of the service on loopback with wrk, bounded in time: feeds of 20 places.

  * Cold: each of the 20 feeds and a year of days asked once of a service that has computed
    nothing (the time of each), then 20 s at 64 connections of a service that keeps nothing
    (--cache-bytes 0: every request computed, identical ones at the same moment once).
  * Warm: 20 s at 64 and at 256 connections once every feed is kept.
  * Printed: requests per second, p50 and p99 latency, errors, the service's peak RSS.
  * Held: no error of any kind and, in a plain build, the peak RSS within the cache limit plus 64 MB; on a quiet
    machine (a load average below its cores when the run begins) also a warm feed's p99 at
    64 connections of 5 ms at most and a cold year of days of 50 ms at most (the best of
    three years). On a busy machine those two are printed, not judged.

Usage: load_run.py BUILD_DIR SOURCE_DIR [SECONDS [plain|sanitized]] (a sanitized build's
timings are printed, never judged). Exit status 0 when every figure holds, 77
when wrk is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from service_fixture import FAILURES, Fixture, Service, check  # noqa: E402

PLACES = ["Mayapur", "Vrindavan", "Jagannatha%20Puri", "New%20Delhi", "Kolkata", "London", "New_York",
          "Moscow", "Sydney", "Tokyo", "Berlin", "Paris", "Los_Angeles", "Chicago", "Toronto",
          "Sao_Paulo", "Johannesburg", "Dubai", "Singapore", "Auckland"]
CACHE_BYTES = 64 << 20

WRK_SCRIPT = """
paths = {%s}
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", paths[(counter %% #paths) + 1])
end
"""


def peak_rss_mb(service):
    with open("/proc/%d/status" % service.process.pid) as f:
        return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)) / 1024


def milliseconds(text):
    value, unit = re.match(r"([\d.]+)(us|ms|s|m)", text).groups()
    return float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0, "m": 60000.0}[unit]


def wrk(fixture, service, connections, seconds, label):
    script = os.path.join(fixture.root, "paths.lua")
    with open(script, "w") as f:
        f.write(WRK_SCRIPT % ", ".join('"/calendar.ics?place=%s"' % p for p in PLACES))
    done = subprocess.run(["wrk", "-t4", "-c%d" % connections, "-d%ds" % seconds, "--timeout", "10s",
                           "--latency", "-s", script, "http://127.0.0.1:%d" % service.port],
                          env=fixture.env, cwd=fixture.cwd, capture_output=True, timeout=seconds + 60)
    out = done.stdout.decode()
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    # The latency distribution's own lines: a "+/- Stdev" column such as "89.50%" must not
    # be taken for the 50% line.
    p50 = milliseconds(re.search(r"^\s*50%\s+(\S+)", out, re.M).group(1))
    p99 = milliseconds(re.search(r"^\s*99%\s+(\S+)", out, re.M).group(1))
    socket_errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    non2xx = int((re.search(r"Non-2xx or 3xx responses: (\d+)", out) or [0, "0"])[1])
    print("%-28s %5d connections: %9.0f requests/s, p50 %7.2f ms, p99 %7.2f ms, errors %d, peak RSS %.1f MB"
          % (label, connections, rate, p50, p99, socket_errors + non2xx, peak_rss_mb(service)))
    check(done.returncode == 0 and socket_errors + non2xx == 0, "%s at %d: no errors (%s)" % (label, connections, out[-400:]))
    return p99


def timing_target(quiet, condition, what):
    if quiet:
        return check(condition, what)
    print("not judged on a busy machine:", what)
    return True


def main():
    if shutil.which("wrk") is None:
        print("skipped: wrk missing")
        return 77
    build, source = sys.argv[1], sys.argv[2]
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    load = os.getloadavg()[0]
    quiet = load < os.cpu_count() and (len(sys.argv) < 5 or sys.argv[4] != "sanitized")
    print("load average %.1f on %d cores: %s" % (load, os.cpu_count(), "timings judged" if quiet else "timings printed only"))
    fixture = Fixture(build, source)
    try:
        service = Service(fixture, ["--cache-bytes", str(CACHE_BYTES)])
        try:
            feeds = []
            for place in PLACES:
                began = time.time()
                check(service.get("/calendar.ics?place=" + place)[0] == 200, "feed of " + place)
                feeds.append((time.time() - began) * 1000)
            years = []
            for year in (2023, 2024, 2025):
                began = time.time()
                check(service.get("/days.json?place=Kolkata&year=%d" % year)[0] == 200, "a year of days")
                years.append((time.time() - began) * 1000)
            print("cold feed: %.1f ms median, %.1f ms at most; cold year of days (json): %.1f ms best of 3"
                  % (sorted(feeds)[len(feeds) // 2], max(feeds), min(years)))
            timing_target(quiet, min(years) <= 50, "a cold year of days within 50 ms: %.1f ms" % min(years))
            p99 = wrk(fixture, service, 64, seconds, "warm feeds")
            timing_target(quiet, p99 <= 5, "a warm feed's p99 at 64 connections within 5 ms: %.2f ms" % p99)
            wrk(fixture, service, 256, seconds, "warm feeds")
            rss = peak_rss_mb(service)
            # A sanitized build keeps shadow memory and freed blocks in quarantine: its RSS says
            # nothing of the service's own, so it is printed, not judged.
            if len(sys.argv) >= 5 and sys.argv[4] == "sanitized":
                print("peak RSS %.1f MB (a sanitized build: not judged)" % rss)
            else:
                check(rss <= CACHE_BYTES / 2**20 + 64, "peak RSS %.1f MB within the cache limit plus 64 MB" % rss)
        finally:
            service.stop()
        cold = Service(fixture, ["--cache-bytes", "0"])
        try:
            wrk(fixture, cold, 64, seconds, "cold feeds (nothing kept)")
        finally:
            cold.stop()
    finally:
        fixture.close()
    print("%d failures" % len(FAILURES) if FAILURES else "every load figure holds")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
