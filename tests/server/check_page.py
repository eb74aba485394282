"""The service's page in headless Chromium, as a visitor meets it.

  * The page of GET / has a form whose every field sits in a label (reachable and named for
    the keyboard), no script, nothing fetched from elsewhere, and the rule options with
    their defaults chosen.
  * Chromium loads the form, a place is typed into its field and the form submitted (by a
    script in a local copy of the page only: the service's own pages forbid scripts); the
    page it lands on holds the year's grid and a webcal:// feed link, and that link, taken
    over HTTP, returns the feed, which Python's icalendar reads.
  * At 360 px and at 1366 px nothing of the result page is cut off or spills over and the
    page does not scroll sideways (the month grid's own overflow check, 1 CSS px).

Usage: check_page.py BUILD_DIR SOURCE_DIR. Exit status 0 when every check holds, 77 when
Chromium is missing.
"""

import html.parser
import os
import re
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "report"))
from service_fixture import FAILURES, Fixture, Service, check  # noqa: E402
import check_html  # noqa: E402

import icalendar  # noqa: E402


class FormReader(html.parser.HTMLParser):
    """The form's fields (name -> default value), whether each sits in a label, the links."""

    def __init__(self):
        super().__init__()
        self.fields, self.unlabelled, self.links, self.scripts, self.outside = {}, [], [], 0, []
        self.label_depth = 0
        self.select = None
        self.form = None

    def handle_starttag(self, tag, attributes):
        a = dict(attributes)
        if tag == "form":
            self.form = a
        if tag == "label":
            self.label_depth += 1
        if tag in ("input", "select") and a.get("name"):
            if self.label_depth == 0:
                self.unlabelled.append(a["name"])
            if tag == "input":
                self.fields[a["name"]] = a.get("value", "")
            else:
                self.select = a["name"]
                self.fields[a["name"]] = None
        if tag == "option" and self.select and (self.fields[self.select] is None or "selected" in a):
            self.fields[self.select] = a.get("value")
        if tag == "script":
            self.scripts += 1
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
        for key in ("src", "href"):
            if re.match(r"(https?:)?//", a.get(key, "")):
                self.outside.append(a[key])
        if a.get("tabindex", "0").startswith("-"):
            self.unlabelled.append("tabindex " + tag)

    def handle_endtag(self, tag):
        if tag == "label":
            self.label_depth -= 1
        if tag == "select":
            self.select = None


def read(text):
    reader = FormReader()
    reader.feed(text)
    return reader


# Types the place into the form and submits it, as a visitor would. It submits before the
# form page's load event: headless Chromium dumps the document at the main frame's load, and a
# submission made in that event's handler raced the dump (an empty dump in about one run in
# four); made before it, the load that counts is the answer's (none in 60 runs).
SUBMIT_SCRIPT = """<script>
document.addEventListener('DOMContentLoaded', function () {
  var field = document.querySelector('input[name=place]');
  field.focus();
  field.value = 'Mayapur';
  document.querySelector('form.search').requestSubmit();
});
</script>"""


def main():
    if not os.path.exists(check_html.CHROMIUM):
        print("skipped: chromium missing")
        return 77
    build, source = sys.argv[1], sys.argv[2]
    fixture = Fixture(build, source)
    folder = tempfile.mkdtemp(prefix="page-", dir=fixture.root)
    service = Service(fixture)
    base = "http://127.0.0.1:%d" % service.port
    try:
        status, headers, body = service.get("/")
        page = body.decode()
        form = read(page)
        check(status == 200 and form.form and form.form.get("method") == "get", "GET / gives the form")
        check(not form.unlabelled, "every field in a label, none out of the tab order: %s" % form.unlabelled)
        check(form.scripts == 0 and not form.outside, "no script and nothing from elsewhere")
        check(form.fields.get("vedha") == "arunodaya" and form.fields.get("parana-end") == "third"
              and form.fields.get("harivasara") == "off" and form.fields.get("naksatra-mahadvadasi") == "hemadri",
              "the rule options with their defaults: %s" % form.fields)
        check("script-src" not in headers.get("content-security-policy", "x") and
              "default-src 'none'" in headers.get("content-security-policy", ""), "the page forbids scripts")
        # Typed and submitted in Chromium: the page it lands on.
        copy = os.path.join(folder, "form.html")
        with open(copy, "w", encoding="utf-8") as out:
            out.write(check_html.with_extra(page, head_extra='<base href="%s/">' % base, body_extra=SUBMIT_SCRIPT))
        # An empty dump is the browser's (a start on a busy machine), tried again; a page
        # without the grid is the service's answer, and fails.
        landed = ""
        for attempt in range(10):
            done = check_html.chromium(["--window-size=360,740", "--virtual-time-budget=20000", "--dump-dom",
                                        check_html.file_url(copy)], folder, timeout=180)
            landed = done.stdout.decode("utf-8", "replace")
            if landed.strip():
                break
            print("attempt %d: an empty dump (status %d): %s" % (
                attempt + 1, done.returncode, done.stderr.decode("utf-8", "replace")[-200:].replace("\n", " ")))
            time.sleep(0.5)
        check("<section" in landed and "class=\"month" in landed, "the grid appears after the form is submitted")
        result = read(landed)
        feeds = [link for link in result.links if link.startswith("webcal://")]
        check(len(feeds) == 1 and "place=Mayapur" in feeds[0], "one webcal:// feed link: %s" % feeds)
        if feeds:
            url = "http://" + feeds[0][len("webcal://"):]
            with urllib.request.urlopen(url, timeout=60) as response:
                feed = response.read()
                check(response.headers.get("Content-Type", "").startswith("text/calendar"), "the feed link's type")
            events = icalendar.Calendar.from_ical(feed).walk("VEVENT")
            check(len(events) > 20, "the feed link returns the feed: %d events" % len(events))
        # The page landed on, at a phone's width and a desktop's.
        status, _, body = service.get("/?place=Mayapur&year=2026")
        for width, height in ((360, 740), (1366, 900)):
            cells, months, found = check_html.overflow_findings(body.decode(), folder, "page-%d" % width, width, height)
            check(months >= 12 and cells > 300, "%d px: the year's grid (%d months)" % (width, months))
            layout = [f for f in found if "contrast" not in f]
            check(not layout, "%d px: nothing overflows: %s" % (width, layout[:5]))
            check(not [f for f in found if "contrast" in f], "%d px: text contrast" % width)
    finally:
        service.stop()
        fixture.close()
    print("%d failures" % len(FAILURES) if FAILURES else "every page check holds")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
