"""`tithi --serve` as a user meets it: run from the installed tree and from the Debian package.

  * The installed tree: `cmake --install` into a temporary DESTDIR; the installed program
    serves on a free loopback port with an empty home, an empty current folder, TZ=UTC and
    the data found through XDG_DATA_DIRS at the installed share alone. Its answers are held
    against the installed programs' batch runs in the same environment (/days.txt, /days.ics
    with DTSTAMP apart, /days.json, /days.csv of the Russian edition), and /health, the feed
    (read by icalendar), /places (the installed places file), the page and an observance of
    the installed table are checked; SIGTERM must end it with status 0 within 10 s.
  * The package: built with cpack, unpacked with dpkg-deb -x; the ExecStart= line of its
    systemd unit is run as written, its program moved into the unpacked root and its port
    replaced by a free one; /health and /days.txt against the unpacked program's batch run,
    then SIGTERM.

The compiled-in data folder of a developer build lies inside the build folder and holds the
places and observance files, so TITHI_INSTALLED_DATA_DIR names an empty folder: a file
missing from the installed tree is then missing for the service too.

Usage: installed_service.py BUILD_DIR. Exit status 0 when every check holds, 77 when the
installed tree passed and cpack or dpkg-deb is absent, 1 otherwise.
"""

import glob
import http.client
import json
import os
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))
from service_fixture import FAILURES, check, free_port, without_stamp  # noqa: E402

import icalendar  # noqa: E402


def same(request, served, batch, what):
    """Checks that the bytes `served` for `request` are `batch`; else names the first differing line."""
    if served == batch:
        return True
    ours, theirs = served.split(b"\n"), batch.split(b"\n")
    line = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))

    def shown(lines):
        return repr(lines[line].decode("utf-8", "replace")[:300]) if line < len(lines) else "(end)"

    return check(False, "%s: not %s (%d bytes, batch %d); first difference at line %d:\n"
                 "  served: %s\n  batch:  %s" % (request, what, len(served), len(batch), line + 1,
                                                 shown(ours), shown(theirs)))


class Tree:
    """An installed or unpacked tree at `prefix` (holding bin/ and share/) and the hermetic
    environment its programs run in: folders of their own under `scratch`."""

    def __init__(self, prefix, scratch):
        self.prefix = prefix
        self.share = os.path.join(prefix, "share")
        self.cwd = os.path.join(scratch, "work")
        home = os.path.join(scratch, "home")
        empty = os.path.join(scratch, "empty")
        for folder in (self.cwd, home, empty):
            os.makedirs(folder)
        self.log_path = os.path.join(scratch, "service.log")
        self.env = {"PATH": os.path.join(prefix, "bin") + ":/usr/bin:/bin", "HOME": home, "TZ": "UTC",
                    "LC_ALL": "C.UTF-8", "XDG_DATA_DIRS": self.share, "XDG_CONFIG_DIRS": empty,
                    "TITHI_INSTALLED_DATA_DIR": empty}

    def batch(self, program, arguments):
        """The standard output of `program` (a path) run with `arguments`; a failed or empty run is a failure."""
        done = subprocess.run([program] + arguments, cwd=self.cwd, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        check(done.returncode == 0 and done.stdout,
              "%s %s: status %d, %d bytes: %s" % (os.path.basename(program), " ".join(arguments),
                                                  done.returncode, len(done.stdout), done.stderr.decode()[:500]))
        return done.stdout

    def days(self, program, fmt, arguments):
        return self.batch(program, ["--days", "--format", fmt, "--output", "-"] + arguments)


class Running:
    """The service started by the command `argv` in `tree`'s environment, answering at host:port."""

    def __init__(self, tree, argv, host, port):
        self.host, self.port = host, port
        self.log_path = tree.log_path
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(argv, cwd=tree.cwd, env=tree.env, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=log)
        deadline = time.time() + 60
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("%s ended at start with status %d: %s" %
                                   (" ".join(argv), self.process.returncode, self.log()))
            try:
                with socket.create_connection((host, port), timeout=1):
                    return
            except OSError:
                time.sleep(0.1)
        self.process.kill()
        raise RuntimeError("%s did not listen within 60 s: %s" % (" ".join(argv), self.log()))

    def get(self, path):
        """(status, content type, body bytes) of GET `path`."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=60)
        connection.request("GET", path)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, response.getheader("Content-Type", ""), body

    def ok(self, path, type_begins):
        """The body of GET `path`, which must be a 200 of a content type beginning `type_begins`."""
        status, content_type, body = self.get(path)
        check(status == 200 and content_type.startswith(type_begins),
              "%s: status %d, %s: %r" % (path, status, content_type, body[:300]))
        return body

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        """SIGTERM, then the exit status within 10 s and the seconds it took; killed after that."""
        start = time.time()
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            status = None
        seconds = time.time() - start
        check(status == 0, "SIGTERM: exit status %s after %.1f s; log: %s" % (status, seconds, self.log()[-500:]))
        return seconds


def parsed(request, body):
    """The JSON value of `body` answered to `request`, None (a failure) when it is none."""
    try:
        return json.loads(body)
    except ValueError as error:
        check(False, "%s: not JSON (%s): %r" % (request, error, body[:200]))
        return None


def observance_days(days_json, name):
    """The dates of the days whose observances include `name` in a day calendar's JSON."""
    return [day["date"] for month in days_json["months"] for period in month["periods"]
            for day in period["days"] for o in day.get("observances", []) if o.get("name") == name]


def check_loaded(service, tree):
    """Checks that the service's start-up line names the table and places file of `tree`'s share."""
    data = os.path.join(tree.share, "tithi")
    started = service.log()
    check("table %s/TITHI.PUR" % data in started and "places %s/places.txt" % data in started,
          "the service did not load the table and places of %s: %s" % (data, started))


def check_installed(tree):
    """The installed service's answers against the installed programs' batch runs: a summary."""
    tithi, tithi_ru = os.path.join(tree.prefix, "bin", "tithi"), os.path.join(tree.prefix, "bin", "tithi-ru")
    port = free_port()
    service = Running(tree, [tithi, "--serve", "127.0.0.1:%d" % port], "127.0.0.1", port)
    try:
        check_loaded(service, tree)
        check(service.ok("/health", "text/plain").strip() == b"ok", "/health: not ok")
        mayapur = ["--place", "Mayapur", "--year", "2025"]
        request = "/days.txt?place=Mayapur&year=2025"
        txt = service.ok(request, "text/plain; charset=utf-8")
        same(request, txt, tree.days(tithi, "utf8", mayapur), "the batch --format utf8 output")
        request = "/days.ics?place=Toronto&month=2025-03"
        ics = service.ok(request, "text/calendar")
        same(request, without_stamp(ics),
             without_stamp(tree.days(tithi, "ics", ["--place", "Toronto", "--month", "2025-03"])),
             "the batch --format ics output (DTSTAMP apart)")
        request = "/days.csv?place=Mayapur&year=2025&edition=ru"
        csv = service.ok(request, "text/csv")
        same(request, csv, tree.days(tithi_ru, "csv", mayapur), "the tithi-ru batch --format csv output")
        request = "/days.json?place=Mayapur&year=2025"
        days_json = service.ok(request, "application/json")
        same(request, days_json, tree.days(tithi, "json", mayapur), "the batch --format json output")
        calendar = parsed(request, days_json)
        gaura = observance_days(calendar, "Gaura Purnima") if calendar else []
        check(len(gaura) == 1, "%s: Gaura Purnima (of the installed observances.toml) on %s" % (request, gaura))
        feed = service.ok("/calendar.ics?place=Toronto", "text/calendar")
        events = icalendar.Calendar.from_ical(feed).walk("VEVENT") if feed.startswith(b"BEGIN:VCALENDAR") else []
        check(events, "/calendar.ics?place=Toronto: no VCALENDAR with events: %r" % feed[:300])
        places = parsed("/places?q=Mayapur", service.ok("/places?q=Mayapur", "application/json")) or [{}]
        check({"name": "Mayapur", "source": "places file"}.items() <= places[0].items(),
              "/places?q=Mayapur: Mayapur of the installed places file not first: %r" % places)
        page = service.ok("/", "text/html")
        check(b"<html" in page.lower(), "/: no HTML page: %r" % page[:200])
    finally:
        seconds = service.stop()
    return ("installed service, data from %s: /health ok; /days.txt Mayapur 2025 (%d bytes), /days.ics "
            "Toronto 2025-03 (%d bytes, DTSTAMP apart), /days.json (%d bytes) and /days.csv edition=ru (%d "
            "bytes) byte for byte the installed batch runs; feed of %d events; /places Mayapur from the "
            "places file; page %d bytes; Gaura Purnima on %s; SIGTERM: exit 0 in %.2f s"
            % (os.path.join(tree.share, "tithi"), len(txt), len(ics), len(days_json), len(csv), len(events),
               len(page), ",".join(gaura), seconds))


def unit_command(unit_path, root, port):
    """The ExecStart= command of the systemd unit at `unit_path`, its program moved under `root`
    and the port of its --serve address replaced by `port`: (argv, host), or None when unusable."""
    with open(unit_path, encoding="utf-8") as f:
        lines = [line[len("ExecStart="):].strip() for line in f.read().splitlines() if line.startswith("ExecStart=")]
    if not check(len(lines) == 1 and lines[0], "%s: ExecStart= lines %r, one wanted" % (unit_path, lines)):
        return None
    argv = shlex.split(lines[0].lstrip("-:+!"))
    if not check(os.path.isabs(argv[0]) and "--serve" in argv[:-1],
                 "ExecStart=%s: no absolute program with --serve ADDRESS:PORT" % lines[0]):
        return None
    at = argv.index("--serve") + 1
    address = argv[at]
    host = address.rsplit(":", 1)[0].strip("[]") if ":" in address else "127.0.0.1"
    argv[at] = re.sub(r"\d+$", str(port), address)
    argv[0] = root + argv[0]
    if host in ("", "0.0.0.0", "::"):
        host = "127.0.0.1"
    return argv, host


def check_package(build, prefix, scratch):
    """The packaged unit's command run from the unpacked package: a summary."""
    deb_folder, content = os.path.join(scratch, "deb"), os.path.join(scratch, "content")
    done = subprocess.run(["cpack", "-G", "DEB", "-B", deb_folder], cwd=build, capture_output=True, timeout=300)
    debs = glob.glob(os.path.join(deb_folder, "*.deb"))
    if not check(done.returncode == 0 and len(debs) == 1,
                 "cpack -G DEB: status %d, %s: %s%s" % (done.returncode, debs, done.stdout.decode()[-2000:],
                                                        done.stderr.decode()[-2000:])):
        return ""
    subprocess.run(["dpkg-deb", "-x", debs[0], content], check=True, timeout=120)
    unit = content + prefix + "/lib/systemd/system/tithi.service"
    if not check(os.path.isfile(unit), "the package holds no %s/lib/systemd/system/tithi.service" % prefix):
        return ""
    port = free_port()
    command = unit_command(unit, content, port)
    if command is None:
        return ""
    argv, host = command
    if not check(os.access(argv[0], os.X_OK), "the unit's program %s is not in the package" % argv[0][len(content):]):
        return ""
    tree = Tree(content + prefix, os.path.join(scratch, "package"))
    service = Running(tree, argv, host, port)
    try:
        check_loaded(service, tree)
        check(service.ok("/health", "text/plain").strip() == b"ok", "/health: not ok")
        request = "/days.txt?place=Mayapur&year=2025"
        txt = service.ok(request, "text/plain; charset=utf-8")
        same(request, txt, tree.days(argv[0], "utf8", ["--place", "Mayapur", "--year", "2025"]),
             "the unpacked program's batch --format utf8 output")
    finally:
        seconds = service.stop()
    return ("packaged service: %s's unit run as `%s` (ROOT the unpacked package), data from ROOT%s/share: "
            "/health ok, /days.txt Mayapur 2025 (%d bytes) byte for byte the unpacked tithi's batch run; "
            "SIGTERM: exit 0 in %.2f s"
            % (os.path.basename(debs[0]), " ".join(a.replace(content, "ROOT") for a in argv), prefix, len(txt),
               seconds))


def main():
    build = os.path.abspath(sys.argv[1])
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        prefix = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", f.read(), re.M).group(1)
    scratch = tempfile.mkdtemp(prefix="tithi_installed_service_")
    try:
        root = os.path.join(scratch, "root")
        done = subprocess.run(["cmake", "--install", build], env=dict(os.environ, DESTDIR=root),
                              capture_output=True, timeout=300)
        if done.returncode != 0:
            print("FAIL: cmake --install:", done.stdout.decode(), done.stderr.decode())
            return 1
        try:
            installed = check_installed(Tree(root + prefix, os.path.join(scratch, "installed")))
        except RuntimeError as error:
            check(False, str(error))
        if FAILURES:
            return 1
        print(installed)
        absent = [tool for tool in ("cpack", "dpkg-deb") if shutil.which(tool) is None]
        if absent:
            print("%s absent: the packaged service is not run" % " and ".join(absent))
            return 77
        try:
            packaged = check_package(build, prefix, scratch)
        except RuntimeError as error:
            check(False, str(error))
        if FAILURES:
            return 1
        print(packaged)
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
