"""Starts `tithi --serve` on a free loopback port with fixture data folders, for the checks.

The service and every batch run it is compared with get the same hermetic environment: HOME
and the XDG folders point into a temporary folder holding copies of the data files (the
English and Russian name files, the table and the project's places file), TZ is UTC, and the
current folder is an empty one.
"""

import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time


# The failed checks of a run, in order; a script's status is 1 when any is here.
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)
    return condition


def without_stamp(data):
    """The iCalendar bytes without their DTSTAMP lines (the time of the run)."""
    return re.sub(rb"DTSTAMP:\d{8}T\d{6}Z\r\n", b"", data)


def free_port():
    """A loopback port nothing listens on now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Fixture:
    """The data folders and the environment of the service and of the batch runs."""

    def __init__(self, build, source):
        self.build = os.path.abspath(build)
        self.source = os.path.abspath(source)
        self.root = tempfile.mkdtemp(prefix="tithi-serve-")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.home, ".local", "share", "tithi")
        os.makedirs(os.path.join(self.data, "ru"))
        os.makedirs(os.path.join(self.root, "work"))
        os.makedirs(os.path.join(self.root, "config"))
        os.makedirs(os.path.join(self.root, "dirs"))
        shutil.copy(os.path.join(self.build, "run-en", "TITHI.NAM"), self.data)
        shutil.copy(os.path.join(self.build, "run-en", "TITHI.PUR"), self.data)
        shutil.copy(os.path.join(self.build, "run-ru", "TITHI.NAM"), os.path.join(self.data, "ru"))
        self.places = os.path.join(self.data, "places.txt")
        shutil.copy(os.path.join(self.source, "share", "places.txt"), self.places)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "TZ": "UTC", "LC_ALL": "C.UTF-8",
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                    "XDG_DATA_DIRS": os.path.join(self.root, "dirs"),
                    "XDG_CONFIG_HOME": os.path.join(self.root, "config")}
        self.cwd = os.path.join(self.root, "work")

    def batch(self, arguments, russian=False):
        """A batch run of tithi (or tithi-ru): the finished process."""
        program = os.path.join(self.build, "tithi-ru" if russian else "tithi")
        return subprocess.run([program] + arguments, cwd=self.cwd, env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Service:
    """A running service; its standard error collected into a file."""

    def __init__(self, fixture, options=()):
        self.fixture = fixture
        self.port = free_port()
        self.log_path = os.path.join(fixture.root, "service-%d.log" % self.port)
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [os.path.join(fixture.build, "tithi"), "--serve", "127.0.0.1:%d" % self.port] + list(options),
            cwd=fixture.cwd, env=fixture.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.log)
        deadline = time.time() + 60
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the service ended at start: " + self.log_text())
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("the service did not listen within 60 s")

    def get(self, path, method="GET", headers=None):
        """(status, headers as a dict of lower-case names, body bytes)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, body

    def raw(self, data, timeout=10):
        """The bytes answered to `data` sent as they are, until the service closes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(data)
            chunks = []
            try:
                while True:
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    chunks.append(chunk)
            except (socket.timeout, ConnectionResetError):
                pass
            return b"".join(chunks)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self, sig=signal.SIGTERM, timeout=10):
        """Sends `sig` and waits: the exit status."""
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            return self.process.wait(timeout=timeout)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.log.close()
