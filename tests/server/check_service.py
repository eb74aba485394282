"""`tithi --serve` checked as its users and attackers meet it, on a free loopback port.

  * /days.{ics,csv,json,html,txt} byte for byte the batch mode's outputs for the same options
    (DTSTAMP apart), in both editions, for year=, month= and the rule options; a refused
    value is a 400 with the batch mode's own message.
  * The feed read by Python's icalendar package: its name and refresh properties, every
    fast and parana window of the batch mode's calendar for the same window there, the same
    UIDs, and the window reaching from a month before today to thirteen months after.
  * HTTP: HEAD, 404, 405, ETag and If-None-Match, Cache-Control, the security headers.
  * A table of hostile requests, each with its status, no reflected markup and no injected
    header; the limits (header size, range, requests per connection, connections at once,
    read and write timeouts, whole-request deadline); a client sending a byte a second dropped within
    10 s while others are served; SIGHUP reload (a failed one keeps the data); the access
    log and --trust-proxy; SIGTERM ends with status 0.

Usage: check_service.py BUILD_DIR SOURCE_DIR. Exit status 0 when every check holds.
"""

import datetime
import json
import os
import re
import signal
import socket
import sys
import threading
import time
import zoneinfo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from service_fixture import FAILURES, Fixture, Service, check, without_stamp  # noqa: E402

import icalendar  # noqa: E402


def batch_days(fixture, arguments, fmt, russian=False):
    done = fixture.batch(["--days", "--format", fmt, "--output", "-"] + arguments, russian)
    return done


# Requests of the service and the batch options they stand for.
SAME_AS_BATCH = [
    ("place=Mayapur&year=2025", ["--place", "Mayapur", "--year", "2025"]),
    ("place=Kolkata&month=2025-03&vedha=sunrise&parana-end=fifth",
     ["--place", "Kolkata", "--month", "2025-03", "--vedha", "sunrise",
      "--parana-end", "fifth"]),
    ("place=27.58N%2C77.70E&tz=Asia%2FKolkata&year=2024&harivasara=on&sunrise=centre"
     "&naksatra-mahadvadasi=off&ephemeris=classical&week-start=monday",
     ["--place", "27.58N,77.70E", "--tz", "Asia/Kolkata", "--year", "2024",
      "--harivasara", "on", "--sunrise", "centre", "--naksatra-mahadvadasi", "off",
      "--ephemeris", "classical", "--week-start", "monday"]),
    # A zone the guard refuses, kept by zone-mismatch as by --zone-mismatch.
    ("place=Kolkata&tz=America%2FToronto&month=2025-03&zone-mismatch=on",
     ["--place", "Kolkata", "--tz", "America/Toronto", "--month", "2025-03", "--zone-mismatch"]),
    ("place=Toronto&month=2025-11&observance-rule=smarta&caturmasya=ekadasi",
     ["--place", "Toronto", "--month", "2025-11", "--observance-rule", "smarta",
      "--caturmasya", "ekadasi"]),
]
FORMATS = [("ics", "ics"), ("csv", "csv"), ("json", "json"), ("html", "html"), ("txt", "utf8")]


def check_days_match_batch(service, fixture):
    for query, arguments in SAME_AS_BATCH:
        for extension, fmt in FORMATS:
            for russian in (False, True):
                path = "/days.%s?%s%s" % (extension, query, "&edition=ru" if russian else "")
                status, headers, body = service.get(path)
                done = batch_days(fixture, arguments, fmt, russian)
                check(status == 200 and done.returncode == 0, "%s: status %d, batch %d" % (path, status, done.returncode))
                check(without_stamp(body) == without_stamp(done.stdout),
                      "%s: not the batch output (%d bytes, batch %d)" % (path, len(body), len(done.stdout)))
    status, headers, _ = service.get("/days.txt?place=Mayapur&year=2025")
    check(headers.get("content-type") == "text/plain; charset=utf-8", "txt served as UTF-8 text")
    # Computed at the same time on the service's threads, each as the batch mode computes it.
    years = list(range(2001, 2009))
    bodies = {}

    def fetch(year):
        bodies[year] = service.get("/days.csv?place=Vrindavan&year=%d&edition=ru" % year)[2]

    threads = [threading.Thread(target=fetch, args=(year,)) for year in years]
    for t in threads:
        t.start()
    for t in threads:
        t.join(120)
    for year in years:
        done = batch_days(fixture, ["--place", "Vrindavan", "--year", str(year)], "csv", True)
        check(bodies.get(year) == done.stdout, "year %d computed alongside others: not the batch output" % year)


# Refused values: the query, and the batch options that give the same message.
REFUSED = [
    ("place=Kolkatta&year=2025", ["--place", "Kolkatta", "--year", "2025"]),
    ("place=95,10&year=2025", ["--place", "95,10", "--year", "2025"]),
    ("place=Kolkata&vedha=noon", ["--place", "Kolkata", "--vedha", "noon"]),
    ("place=Kolkata&parana-end=half&harivasara=maybe",
     ["--place", "Kolkata", "--parana-end", "half", "--harivasara", "maybe"]),
    ("place=Kolkata&tz=Mars%2FOlympus", ["--place", "Kolkata", "--tz", "Mars/Olympus"]),
    ("place=Kolkata&tz=99", ["--place", "Kolkata", "--tz", "99"]),
    ("place=Kolkata&date=31.13.2025", ["--place", "Kolkata", "--date", "31.13.2025"]),
    ("place=Kolkata&months=abc", ["--place", "Kolkata", "--months", "abc"]),
    ("place=%3Cscript%3Ealert(1)%3C%2Fscript%3E", ["--place", "<script>alert(1)</script>"]),
    # The zone guard: a zone far from the place's sun, and a --tz other than the place's own.
    ("place=Kolkata&tz=America%2FToronto&year=2025", ["--place", "Kolkata", "--tz", "America/Toronto",
                                                      "--year", "2025"]),
    ("place=Toronto&tz=America%2FChicago&year=2025", ["--place", "Toronto", "--tz", "America/Chicago",
                                                      "--year", "2025"]),
    ("place=Kolkata&year=2025&month=2025-03", ["--place", "Kolkata", "--year", "2025",
                                               "--month", "2025-03"]),
]


def check_refusals_match_batch(service, fixture):
    for query, arguments in REFUSED:
        status, headers, body = service.get("/days.ics?" + query)
        done = batch_days(fixture, arguments, "ics")
        expected = "".join(line[len("tithi: "):] + "\n" for line in done.stderr.decode().splitlines()
                           if line.startswith("tithi: ") and "warning" not in line)
        check(status == 400 and done.returncode == 2, "%s: status %d, batch %d" % (query, status, done.returncode))
        check(body.decode() == expected, "%s: message %r, batch %r" % (query, body.decode(), expected))
        check(headers.get("content-type", "").startswith("text/plain"), query + ": refusal not plain text")


def check_feed(service, fixture):
    status, headers, body = service.get("/calendar.ics?place=Mayapur")
    check(status == 200 and headers.get("content-type", "").startswith("text/calendar"), "feed status and type")
    calendar = icalendar.Calendar.from_ical(body)
    check("Mayapur" in str(calendar.get("X-WR-CALNAME")), "feed X-WR-CALNAME names the place: %r" % calendar.get("X-WR-CALNAME"))
    check(str(calendar.get("X-PUBLISHED-TTL")) == "P1D", "feed X-PUBLISHED-TTL")
    check("REFRESH-INTERVAL;VALUE=DURATION:P1D" in body.decode(), "feed REFRESH-INTERVAL")
    max_age = int(re.search(r"max-age=(\d+)", headers.get("cache-control", "")).group(1))
    check(0 < max_age <= 86400, "feed fresh for a day at most, until the place's midnight: %d" % max_age)
    # The window: from one month before today at the place to thirteen months after (the
    # month's last day when it is shorter).
    today = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Kolkata")).date()

    def months_from(day, months):
        index = day.year * 12 + day.month - 1 + months
        year, month = divmod(index, 12)
        last = (datetime.date(year + (month + 1) // 12, (month + 1) % 12 + 1, 1) - datetime.timedelta(days=1)).day
        return datetime.date(year, month + 1, min(day.day, last))

    arguments = ["--place", "Mayapur", "--from", months_from(today, -1).isoformat(),
                 "--to", months_from(today, 13).isoformat()]
    batch_ics = batch_days(fixture, arguments, "ics").stdout
    inserted = re.sub(rb"REFRESH-INTERVAL.*\r\n|X-PUBLISHED-TTL.*\r\n", b"", body)
    check(without_stamp(inserted) == without_stamp(batch_ics), "feed is the batch calendar of its window")
    days = json.loads(batch_days(fixture, arguments, "json").stdout)
    fasts, paranas = set(), set()
    for m in days["months"]:
        for p in m["periods"]:
            for d in p["days"]:
                if d.get("fast"):
                    fasts.add(datetime.date.fromisoformat(d["date"]))
                if d.get("parana") and not d["parana"].get("empty"):
                    paranas.add(datetime.datetime.fromisoformat(d["parana"]["start"]).astimezone(datetime.timezone.utc))
    events = [e for e in calendar.walk("VEVENT")]
    feed_fasts = {e.decoded("DTSTART") for e in events if str(e.get("CATEGORIES").to_ical(), "utf-8") == "fast"}
    feed_paranas = {e.decoded("DTSTART") for e in events if str(e.get("CATEGORIES").to_ical(), "utf-8") == "parana"}
    check(fasts and fasts == feed_fasts, "every fast of the window in the feed (%d, feed %d)" % (len(fasts), len(feed_fasts)))
    check(paranas and paranas == feed_paranas, "every parana of the window in the feed (%d, feed %d)" % (len(paranas), len(feed_paranas)))
    uids = [str(e.get("UID")) for e in events]
    check(len(uids) == len(set(uids)), "feed UIDs unique")
    # A fast every 15 days or so: one within 16 days of each end of the window.
    check(min(fasts) <= months_from(today, -1) + datetime.timedelta(days=16) and
          max(fasts) >= months_from(today, 13) - datetime.timedelta(days=16),
          "feed reaches from a month before today to thirteen months after: %s..%s" % (min(fasts), max(fasts)))


SECURITY = {"content-security-policy": "default-src 'none'", "x-content-type-options": "nosniff",
            "referrer-policy": "no-referrer"}


def check_next(service, fixture):
    """/next: the batch mode's --next answer as text, and the same fasts as JSON."""
    status, headers, body = service.get("/next?place=Mayapur&n=3")
    done = fixture.batch(["--next", "3", "--place", "Mayapur"])
    check(status == 200 and headers.get("content-type") == "text/plain; charset=utf-8", "/next text status and type")
    check(body == done.stdout and done.returncode == 0, "/next text is the batch --next answer: %r" % body[:200])
    for query, extra in [("/next?place=Mayapur&n=3&format=json", {}),
                         ("/next?place=Mayapur&n=3", {"Accept": "application/json"})]:
        status, headers, data = service.get(query, headers=extra)
        check(status == 200 and headers.get("content-type", "").startswith("application/json"),
              "%s %s: JSON status and type" % (query, extra))
        items = json.loads(data) if status == 200 else []
        # The text lists the observances of the days up to the last fast too: the fasts are
        # the lines with a break-fast window.
        lines = [line for line in body.decode().splitlines() if "; break fast " in line]
        check(len(items) == 3 == len(lines), "%s: three fasts (%d)" % (query, len(items)))
        for item, line in zip(items, lines):
            day = datetime.date.fromisoformat(item["fast_date"])
            shown = {"%d %s %d" % (day.day, day.strftime("%b"), day.year), day.strftime("%d %b %Y")}
            check(bool(item["name"]) and item["name"] in line and any(t in line for t in shown),
                  "%s: %r matches %r" % (query, item, line))
            check(item["place"] == "Mayapur" and item["zone"] == "Asia/Kolkata", "%s: place and zone %r" % (query, item))
            start = datetime.datetime.fromisoformat(item["parana_start"])
            end = datetime.datetime.fromisoformat(item["parana_end"])
            check(start.date() == day + datetime.timedelta(days=1) and start < end,
                  "%s: the parana the day after the fast %r" % (query, item))
    for query in ["/next?place=Mayapur&n=0", "/next?place=Mayapur&n=49", "/next?place=Mayapur&n=x",
                  "/next?place=Mayapur&format=xml", "/next?n=3", "/next?place=Kolkatta"]:
        status, headers, body = service.get(query)
        check(status == 400 and b"<" not in body, "%s refused: %d %r" % (query, status, body))


def check_http(service):
    status, headers, body = service.get("/days.ics?place=Mayapur&year=2025")
    etag = headers.get("etag", "")
    check(status == 200 and re.fullmatch(r'"[0-9a-f]{16}"', etag), "ETag on a day calendar: %r" % etag)
    check("immutable" in headers.get("cache-control", ""), "a past year is immutable")
    status2, headers2, body2 = service.get("/days.ics?place=Mayapur&year=2025", "HEAD")
    check(status2 == 200 and body2 == b"" and headers2.get("content-length") == str(len(body)), "HEAD as GET without the body")
    status3, _, body3 = service.get("/days.ics?place=Mayapur&year=2025", headers={"If-None-Match": etag})
    check(status3 == 304 and body3 == b"", "If-None-Match answered with 304")
    _, other, _ = service.get("/days.ics?place=Mayapur&year=2024")
    check(other.get("etag") != etag, "another year, another ETag")
    this_year = datetime.date.today().year
    _, current, _ = service.get("/days.csv?place=Mayapur&year=%d" % this_year)
    check("immutable" not in current.get("cache-control", ""), "the current year is not immutable")
    for method in ("POST", "PUT", "DELETE", "OPTIONS", "BREW"):
        status, headers, _ = service.get("/health", method)
        check(status == 405 and "GET" in headers.get("allow", ""), "%s answered 405 with Allow" % method)
    for path, expected in [("/health", 200), ("/nothing", 404), ("/days.exe?place=Mayapur", 404),
                           ("/places?q=mayap", 200), ("/", 200), ("/next?place=Mayapur", 200)]:
        status, headers, _ = service.get(path)
        check(status == expected, "%s: %d, expected %d" % (path, status, expected))
        for name, word in SECURITY.items():
            check(word in headers.get(name, ""), "%s: header %s" % (path, name))
    status, _, body = service.get("/places?q=kol")
    names = [p["name"] for p in json.loads(body)]
    check("Kolkata" in names and len(names) <= 10, "place search finds Kolkata: %s" % names)
    status, _, body = service.get("/places?q=a")
    check(len(json.loads(body)) == 10, "place search gives 10 places at most")


# A file a query must never make the service write.
INJECTED = "/tmp/tithi-query-injected-%d.ics" % os.getpid()

# Hostile requests: the raw bytes sent, the statuses accepted.
HOSTILE = [
    (b"GET /days.ics HTTP/1.1\r\nHost: x\r\n\r\n", {400}),                                   # no place
    (b"GET /days.ics?place=Mayapur&place=Kolkata HTTP/1.1\r\nHost: x\r\n\r\n", {400}),       # repeated
    (b"GET /days.ics?place=Mayapur&bogus=%3Cb%3E HTTP/1.1\r\nHost: x\r\n\r\n", {400}),       # unknown
    (b"GET /days.ics?place=" + b"A" * 5000 + b" HTTP/1.1\r\nHost: x\r\n\r\n", {400}),         # huge value
    (b"GET /days.ics?place=Mayapur&months=99999999999999999999 HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /days.ics?place=Mayapur&months=30 HTTP/1.1\r\nHost: x\r\n\r\n", {400}),           # range
    (b"GET /days.ics?place=Mayapur&year=0000 HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", {404, 400}),
    (b"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", {404}),
    (b"GET /days.ics%00.txt?place=Mayapur HTTP/1.1\r\nHost: x\r\n\r\n", {404}),
    (b"GET /health%00 HTTP/1.1\r\nHost: x\r\n\r\n", {404}),
    (b"GET /days.ics?place=May%00apur HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /days.ics?place=May%01apur HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /days.ics?place=%FF%FE HTTP/1.1\r\nHost: x\r\n\r\n", {400}),                     # invalid UTF-8
    (b"GET /days.ics?place=%C0%AF HTTP/1.1\r\nHost: x\r\n\r\n", {400}),                     # overlong
    (b"GET /days.ics?place=Mayapur%0D%0AX-Injected:%201 HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /?place=%3Cscript%3Ealert(1)%3C/script%3E HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /?place=Mayapur&vedha=%22%3E%3Cimg%20src=x%3E HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /?place=Mayapur&year=2025 HTTP/1.1\r\nHost: \"><script>x</script>\r\n\r\n", {200, 400}),
    (b"GET /places?q=%3Cscript%3E HTTP/1.1\r\nHost: x\r\n\r\n", {200}),
    (b"GET /places HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\nHost: x\r\n\r\n", {414, 431, 400}),             # overlong line
    (b"GET /health HTTP/1.1\r\nHost: x\r\nX-Big: " + b"b" * 9000 + b"\r\n\r\n", {431, 400, 413}),
    (b"GET /health HTTP/1.1\r\nHost: x\r\n" + b"X-Many: 1\r\n" * 900 + b"\r\n", {431, 400, 413}),
    (b"GET /health HTTP/1.1\r\nHost: x\r\nX-Ctl: a\x01b\r\n\r\n", {200, 400}),
    (b"GET /health HTTP/9.9\r\nHost: x\r\n\r\n", {505, 400}),
    (b"GARBAGE\r\n\r\n", {0, 400}),                                      # closed unanswered
    (b"GET /health HTTP/1.1\r\n\r\n", {400}),                                                # no Host
    (b"POST /days.ics?place=Mayapur HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", {405}),
    (b"GET /days.ics?place=Mayapur&edition=%3Cb%3E HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    # values that read as options: each stays the value of its own option
    (b"GET /days.ics?place=--output%3D" + INJECTED.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /days.ics?place=Mayapur&tz=--names%3D/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
    (b"GET /days.ics?place=--place%3D&tz=ba%3D10 HTTP/1.1\r\nHost: x\r\n\r\n", {400}),
]
MARKUP = [b"<script", b"<img", b"<b>"]


def check_hostile(service):
    for request, statuses in HOSTILE:
        answer = service.raw(request)
        head, _, body = answer.partition(b"\r\n\r\n")
        match = re.match(rb"HTTP/1\.[01] (\d{3})", head)
        status = int(match.group(1)) if match else 0
        label = request[:70]
        check(status in statuses, "%r: status %d, expected %s" % (label, status, sorted(statuses)))
        check(status != 500, "%r: a 500" % label)
        check(b"\r\nX-Injected" not in head, "%r: an injected header" % label)
        if b"text/html" in head:
            for markup in MARKUP:
                check(markup not in body, "%r: markup %r reflected" % (label, markup))
    check(service.process.poll() is None, "the service survives the hostile requests")
    check(not os.path.exists(INJECTED), "a query value read as --output wrote " + INJECTED)


def check_limits(fixture):
    service = Service(fixture, ["--requests-per-connection", "3", "--max-connections", "4",
                                "--read-timeout", "2", "--request-deadline", "4",
                                "--max-header-bytes", "2048", "--max-months", "3"])
    try:
        # Requests per connection: the third answer closes the connection.
        with socket.create_connection(("127.0.0.1", service.port), timeout=10) as s:
            s.sendall(b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n" * 4)
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        check(data.count(b"HTTP/1.1 200") == 3, "3 answers on a connection of at most 3 requests")
        # The header limit given: 2048 bytes.
        answer = service.raw(b"GET /health HTTP/1.1\r\nHost: x\r\nX-Pad: " + b"p" * 2100 + b"\r\n\r\n")
        check(answer.startswith(b"HTTP/1.1 431"), "headers over --max-header-bytes: 431")
        answer = service.raw(b"GET /health HTTP/1.1\r\nHost: x\r\nX-Pad: " + b"p" * 1800 + b"\r\n\r\n")
        check(answer.startswith(b"HTTP/1.1 200"), "headers under --max-header-bytes: 200")
        # The range: --max-months 3.
        status, _, body = service.get("/days.csv?place=Mayapur&date=01.01.2025&months=4")
        check(status == 400 and b"at most 3" in body, "months over --max-months refused")
        status, _, _ = service.get("/days.csv?place=Mayapur&date=01.01.2025&months=3")
        check(status == 200, "months within --max-months answered")
        # The read timeout: an idle connection closed after about 2 s.
        with socket.create_connection(("127.0.0.1", service.port), timeout=10) as s:
            began = time.time()
            s.recv(10)
            idle = time.time() - began
        check(1.5 <= idle <= 5, "an idle connection closed after --read-timeout 2: %.1f s" % idle)
        # Connections at once: four held, the fifth not served.
        held = [socket.create_connection(("127.0.0.1", service.port), timeout=3) for _ in range(4)]
        time.sleep(0.3)
        try:
            fifth = service.raw(b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n", timeout=1)
        except OSError:
            fifth = b""
        check(not fifth.startswith(b"HTTP/1.1 200"), "a fifth connection beyond --max-connections 4 not served")
        for s in held:
            s.close()
        time.sleep(0.3)
        check(service.get("/health")[0] == 200, "served again once the connections are closed")
    finally:
        service.stop()


def check_write_timeout(fixture):
    """A client that stops taking its answers is closed after --write-timeout."""
    service = Service(fixture, ["--write-timeout", "2"])
    try:
        request = b"GET /days.json?place=Kolkata&year=2025 HTTP/1.1\r\nHost: x\r\n\r\n"
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.connect(("127.0.0.1", service.port))
        s.sendall(request * 40)  # some 10 MB of answers, more than the sockets' buffers hold
        time.sleep(6)
        s.settimeout(5)
        data = b""
        try:
            while True:
                chunk = s.recv(1 << 20)
                if not chunk:
                    break
                data += chunk
        except OSError:
            pass
        s.close()
        answered = data.count(b"HTTP/1.1 200")
        check(0 < answered < 40, "a client not reading is closed after --write-timeout: %d of 40 answers" % answered)
    finally:
        service.stop()


def check_slow_client(service):
    """A client sending a byte a second is dropped within 10 s; others are served meanwhile."""
    outcome = {}

    def slow():
        s = socket.create_connection(("127.0.0.1", service.port), timeout=15)
        began = time.time()
        try:
            for byte in b"GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"s" * 30 + b"\r\n\r\n":
                s.send(bytes([byte]))
                time.sleep(1)
            outcome["answered"] = s.recv(100)
        except OSError:
            pass
        outcome["held"] = time.time() - began
        s.close()

    slows = [threading.Thread(target=slow) for _ in range(20)]
    for t in slows:
        t.start()
    time.sleep(1)
    worst = 0.0
    for _ in range(10):
        began = time.time()
        status = service.get("/days.ics?place=Kolkata&year=2025")[0]
        worst = max(worst, time.time() - began)
        check(status == 200, "served while slow clients are connected")
        time.sleep(0.3)
    for t in slows:
        t.join(30)
    check(worst < 1.0, "others served meanwhile: slowest %.3f s" % worst)
    check(outcome.get("held", 99) <= 10 and not outcome.get("answered"),
          "a byte-a-second client dropped within 10 s: %.1f s" % outcome.get("held", 99))
    print("slow client held %.1f s; slowest other request %.1f ms" % (outcome.get("held", 99), worst * 1000))


def check_reload_and_log(fixture):
    service = Service(fixture, ["--trust-proxy"])
    try:
        check(service.get("/days.csv?place=Gokul&year=2025")[0] == 400, "Gokul unknown before the reload")
        with open(fixture.places, "a") as f:
            f.write("this line is not a place\n")
        service.process.send_signal(signal.SIGHUP)
        time.sleep(1.5)
        check("reload failed" in service.log_text(), "a failed reload is logged")
        check(service.get("/days.csv?place=Mayapur&year=2025")[0] == 200, "a failed reload keeps the old data")
        with open(fixture.places, "rb") as f:
            lines = f.read().split(b"\n")
        with open(fixture.places, "wb") as f:
            f.write(b"\n".join(lines[:-2]) + b"\nGokul;27.4383;77.7206;Asia/Kolkata\n")
        service.process.send_signal(signal.SIGHUP)
        time.sleep(1.5)
        check(service.get("/days.csv?place=Gokul&year=2025")[0] == 200, "a reload brings the new place")
        service.get("/health", headers={"X-Forwarded-For": "203.0.113.9, 198.51.100.7"})
        log = service.log_text()
        line = re.search(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 198\.51\.100\.7 GET /health 200 3 [\d.]+ms$", log, re.M)
        check(line is not None, "access log line with the forwarded client")
    finally:
        status = service.stop()
        check(status == 0, "SIGTERM ends the service with status 0: %s" % status)


def check_stop_with_requests(fixture):
    """SIGTERM while requests are in progress: they are answered, then status 0 within 5 s."""
    service = Service(fixture)
    answers = []

    def ask(year):
        answers.append(service.get("/days.json?place=Kolkata&year=%d" % year)[0])

    askers = [threading.Thread(target=ask, args=(1990 + i,)) for i in range(6)]
    for t in askers:
        t.start()
    time.sleep(0.05)
    began = time.time()
    status = service.stop()
    for t in askers:
        t.join(10)
    check(status == 0 and time.time() - began < 6, "stopped with status %s in %.1f s" % (status, time.time() - began))
    check(all(a == 200 for a in answers), "requests in progress answered at the stop: %s" % answers)


def main():
    build, source = sys.argv[1], sys.argv[2]
    fixture = Fixture(build, source)
    try:
        service = Service(fixture)
        try:
            check_days_match_batch(service, fixture)
            check_refusals_match_batch(service, fixture)
            check_feed(service, fixture)
            check_next(service, fixture)
            check_http(service)
            check_hostile(service)
            check_slow_client(service)
            log = service.log_text()
            check(re.search(r"^\S+Z 127\.0\.0\.1 GET /health 200 3 [\d.]+ms$", log, re.M), "access log line")
        finally:
            check(service.stop() == 0, "status 0 at SIGTERM")
        check_limits(fixture)
        check_write_timeout(fixture)
        check_reload_and_log(fixture)
        check_stop_with_requests(fixture)
    finally:
        fixture.close()
    print("%d failures" % len(FAILURES) if FAILURES else "every service check holds")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
