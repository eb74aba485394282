"""The day calendar's HTML pages judged by a browser, a PDF reader and an HTML checker.

A year of days at Kolkata (twelve lunar months, thirteen Gregorian months) in both editions:

  * Chromium prints each edition to PDF on A4 landscape and on US Letter landscape; pdfinfo
    must count one page per Gregorian month, each page of the paper's size, and pdftotext
    must find on each page its month's heading, its footer key, and the name of every fast
    kept in that month (the fasts read from the JSON of the same days); every word's box
    lies inside the page.
  * The print layout of each paper is laid out on screen at the page's content width (the
    print rules made unconditional): no month may be taller than the page's content box and
    no cell's content may be cut off or spill over.
  * Screen layouts at phone widths (360, 390, 412 px), just above the phone layout (700 px)
    and at desktop widths (1024, 1366 px): no cell's content cut off or spilling over, no
    sideways scrolling; a screenshot of the phone (390x844) and the desktop (1366x900) is
    taken and must be a PNG of that size.
  * Every text's contrast with its background is at least 4.5:1 (WCAG 2), in every layout.
  * A deliberately broken copy (cells too small for their content) must be caught by the
    same overflow check, so the check is known to see what it looks for.
  * `tidy -errors -quiet` (HTML5) finds no errors in either edition.

The same checks run on three lunar months of 2026 that hold an intercalary month, whose
days must each be a cell marked as intercalary, its first and last days saying so; on every
English page each sankranti of the JSON is in its day's cell at its minute. The print layout
is measured too: every cell's text at 10 pt or more, the fast's name (bold) and the parana
window at 12 pt or more (a copy with smaller or thinner text must be caught). A run of three
Gregorian months from this one (--from, --to) must print exactly those three pages, its days
exactly the dates asked, and mark today's cell (today at Kolkata by zoneinfo) and no other.

The browser jobs (each paper's print, each screen size, the broken copy) run side by side,
$TITHI_HTML_JOBS at a time (default: the processors available, at most 8); their findings are
printed in a fixed order.

The overflow check is a script injected into a copy of the page; it writes its findings
into the DOM, which Chromium's --dump-dom prints. Tolerance: 1 CSS px (rounding of layout
boxes). The pages are those of `tithi --days --place Kolkata --date 01.01.2025 --months 12
--format html` (Sunday first) and of tithi-ru with --week-start monday; the fasts come from
the same run's --format json. Usage:
  check_html.py TITHI RUN_FOLDER_EN TITHI_RU RUN_FOLDER_RU
Exit status 0 when every check holds, 1 on a failure, 77 when Chromium, pdfinfo, pdftotext
or tidy is missing.
"""

import concurrent.futures
import datetime
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zoneinfo

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
TOOLS = {"chromium": CHROMIUM, "pdfinfo": shutil.which("pdfinfo"),
         "pdftotext": shutil.which("pdftotext"), "tidy": shutil.which("tidy")}

# Papers, landscape: name in @page, page size in PostScript points (1/72 in), and the page's
# content box in millimetres inside the 10 mm margins the page asks for.
PAPERS = [
    {"name": "A4", "size": "A4 landscape", "points": (841.89, 595.28), "content_mm": (277.0, 190.0)},
    {"name": "Letter", "size": "letter landscape", "points": (792.0, 612.0),
     "content_mm": (259.4, 195.9)},
]
POINT_TOLERANCE = 2.0  # points, of the reported page size
PX_TOLERANCE = 1.0     # CSS px, of the overflow check
PX_PER_MM = 96 / 25.4
CONTRAST = []  # (lowest text contrast ratio, where) of each page loaded with the check script
TALLEST = {}   # of each page loaded with the check script: the tallest month's content, CSS px
SMALLEST = {}  # of each print layout: the smallest font of each kind of cell text, CSS px
CELL_TEXT_PX = 10 * 96 / 72  # 10 pt, the least of a printed cell's text
NAME_PX = 12 * 96 / 72       # 12 pt, the least of the fast's name and the parana window

SCREENS = [(360, 740), (390, 844), (412, 915), (700, 900), (1024, 768), (1366, 900)]
SHOTS = {(390, 844): "phone", (1366, 900): "desktop"}

MONTH_NAMES = ["January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"]
# The Russian edition's page titles and key label.
MONTH_NAMES_RU = ["\u042f\u043d\u0432\u0430\u0440\u044c", "\u0424\u0435\u0432\u0440\u0430\u043b\u044c",
                  "\u041c\u0430\u0440\u0442", "\u0410\u043f\u0440\u0435\u043b\u044c", "\u041c\u0430\u0439",
                  "\u0418\u044e\u043d\u044c", "\u0418\u044e\u043b\u044c",
                  "\u0410\u0432\u0433\u0443\u0441\u0442", "\u0421\u0435\u043d\u0442\u044f\u0431\u0440\u044c",
                  "\u041e\u043a\u0442\u044f\u0431\u0440\u044c", "\u041d\u043e\u044f\u0431\u0440\u044c",
                  "\u0414\u0435\u043a\u0430\u0431\u0440\u044c"]
KEY_RU = "\u041e\u0431\u043e\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u044f:"

# Walks every month, cell and cell content; a finding is written for each element whose
# content is larger than its box (cut off or scrolling) or whose box leaves its cell, for
# each month taller than the page height passed as `data-page-height` (CSS px; 0: none), and
# for a document wider than the window.
CHECK_SCRIPT = r"""
<script>
(function () {
  var tol = %(tol)s, pageHeight = %(page)s, found = [];
  // The print layout's smallest sizes: cell text, the fast's name and the parana window
  // (CSS px; 10 pt = 13.33 px, 12 pt = 16 px); 0: not checked.
  var cellTextPx = %(cell_px)s, namePx = %(name_px)s, smallest = {};
  function noteSize(selector, least, bold) {
    var els = document.querySelectorAll(selector);
    for (var i = 0; i < els.length; i++) {
      var el = els[i];
      if (el.getClientRects().length === 0 || el.closest('.vh')) continue;
      var style = getComputedStyle(el), px = parseFloat(style.fontSize);
      if (!(selector in smallest) || px < smallest[selector]) smallest[selector] = px;
      if (px < least - 0.01) found.push(name(el) + ': font ' + px.toFixed(2) + ' px, at least ' + least);
      if (bold && parseInt(style.fontWeight, 10) < 700)
        found.push(name(el) + ': weight ' + style.fontWeight + ', bold wanted');
    }
  }
  function name(el) {
    var td = el.closest('td'), sec = el.closest('section');
    var day = td ? (td.querySelector('.d') || {}).textContent : '';
    return (sec ? sec.getAttribute('aria-label') : '') + ' day ' + day + ' ' +
        el.tagName.toLowerCase() + '.' + (el.getAttribute('class') || '');
  }
  var cells = document.querySelectorAll('td');
  for (var i = 0; i < cells.length; i++) {
    var td = cells[i];
    if (td.getClientRects().length === 0) continue;  // not shown
    if (td.scrollHeight > td.clientHeight + tol || td.scrollWidth > td.clientWidth + tol)
      found.push(name(td) + ': content ' + td.scrollWidth + 'x' + td.scrollHeight +
                 ' in ' + td.clientWidth + 'x' + td.clientHeight);
    var box = td.getBoundingClientRect();
    var parts = td.querySelectorAll('span, svg');
    for (var j = 0; j < parts.length; j++) {
      var el = parts[j];
      if (el.closest('.vh')) continue;  // text for readers only, drawn nowhere
      var r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < box.left - tol || r.right > box.right + tol ||
          r.top < box.top - tol || r.bottom > box.bottom + tol)
        found.push(name(el) + ': box ' + [r.left, r.top, r.right, r.bottom].map(Math.round) +
                   ' outside cell ' + [box.left, box.top, box.right, box.bottom].map(Math.round));
      if (el.tagName.toLowerCase() === 'span' && getComputedStyle(el).display === 'block' &&
          el.scrollWidth > el.clientWidth + tol)
        found.push(name(el) + ': text ' + el.scrollWidth + ' px wide in ' + el.clientWidth);
    }
  }
  if (cellTextPx > 0) {
    noteSize('td .d, td .t, td .n, td .r, td .p, td .m, td .s, td .x, td .today-mark', cellTextPx, false);
    noteSize('td .xn', namePx, true);
    noteSize('td .b', namePx, false);
  }
  var months = document.querySelectorAll('section.month'), tallest = 0;
  for (var k = 0; k < months.length; k++) {
    var s = months[k];
    // The height the month's content needs: its last child's bottom edge.
    var last = s.lastElementChild;
    if (last) tallest = Math.max(tallest, last.getBoundingClientRect().bottom - s.getBoundingClientRect().top);
    if (s.scrollHeight > s.clientHeight + tol || s.scrollWidth > s.clientWidth + tol)
      found.push(s.getAttribute('aria-label') + ': month content ' + s.scrollWidth + 'x' +
                 s.scrollHeight + ' in ' + s.clientWidth + 'x' + s.clientHeight);
    if (pageHeight > 0 && s.getBoundingClientRect().height > pageHeight + tol)
      found.push(s.getAttribute('aria-label') + ': month ' +
                 Math.round(s.getBoundingClientRect().height) + ' px tall, page ' + pageHeight);
  }
  // Text contrast (WCAG 2 relative luminance): each element's own text against the first
  // opaque background colour at or above it.
  function rgb(text) { return (text.match(/[\d.]+/g) || []).map(Number); }
  function lum(c) {
    var v = c.slice(0, 3).map(function (x) {
      x /= 255; return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
  }
  var worst = 21, worstWhere = '', all = document.body.querySelectorAll('*');
  for (var q = 0; q < all.length; q++) {
    var e = all[q], own = false;
    for (var n = e.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 3 && n.textContent.trim()) own = true;
    if (!own || e.closest('.vh') || e.getClientRects().length === 0 || e.id === 'overflow-findings') continue;
    var bg = null;
    for (var a = e; a && !bg; a = a.parentElement) {
      var c = rgb(getComputedStyle(a).backgroundColor);
      if (c.length === 3 || (c.length === 4 && c[3] === 1)) bg = c;
    }
    var ratio = (lum(bg || [255, 255, 255]) + 0.05) / (lum(rgb(getComputedStyle(e).color)) + 0.05);
    if (ratio < 1) ratio = 1 / ratio;
    if (ratio < worst) { worst = ratio; worstWhere = name(e); }
    if (ratio < 4.5) found.push(name(e) + ': text contrast ' + ratio.toFixed(2) + ':1');
  }
  if (document.documentElement.scrollWidth > window.innerWidth + tol)
    found.push('document ' + document.documentElement.scrollWidth + ' px wide in a window of ' +
               window.innerWidth);
  var out = document.createElement('pre');
  out.id = 'overflow-findings';
  out.textContent = JSON.stringify({cells: cells.length, months: months.length, found: found,
                                   contrast: worst, contrastAt: worstWhere, tallest: tallest,
                                   smallest: smallest});
  document.body.appendChild(out);
})();
</script>
"""


class Checks:
    """Collects the failures and the lines to print of one job; the jobs run side by side,
    and their lines are printed in the order the jobs were listed."""

    def __init__(self):
        self.failures = []
        self.lines = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
            self.say("FAIL: " + message)
        return condition

    def say(self, line):
        self.lines.append(line)

    def take(self, other):
        """Adds the failures and the lines of job `other` after those held."""
        self.failures.extend(other.failures)
        self.lines.extend(other.lines)


def chromium(arguments, folder, timeout=120):
    """Runs headless Chromium with a fresh profile in `folder`; returns the finished process."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=folder)
    command = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    done = subprocess.run(command + arguments, capture_output=True, timeout=timeout)
    shutil.rmtree(profile, ignore_errors=True)
    return done


def file_url(path):
    return "file://" + os.path.abspath(path)


def with_extra(html, head_extra="", body_extra="", replace=()):
    """`html` with `head_extra` before </head>, `body_extra` before </body>, and each
    (old, new) pair of `replace` replaced."""
    for old, new in replace:
        if old not in html:
            raise ValueError("the page lacks " + old)
        html = html.replace(old, new)
    return html.replace("</head>", head_extra + "</head>", 1).replace(
        "</body>", body_extra + "</body>", 1)


def overflow_findings(html, folder, name, width, height, page_height_px=0, sizes=False):
    """Loads `html` with the check script at a window of width x height CSS px and returns
    (cells, months, findings); `sizes`: the printed sizes are checked too."""
    path = os.path.join(folder, name + ".html")
    script = CHECK_SCRIPT % {"tol": PX_TOLERANCE, "page": page_height_px,
                             "cell_px": CELL_TEXT_PX if sizes else 0,
                             "name_px": NAME_PX if sizes else 0}
    with open(path, "w", encoding="utf-8") as out:
        out.write(with_extra(html, body_extra=script))
    done = chromium(["--window-size=%d,%d" % (width, height), "--virtual-time-budget=3000",
                     "--dump-dom", file_url(path)], folder)
    dom = done.stdout.decode("utf-8", "replace")
    match = re.search(r'<pre id="overflow-findings">(.*?)</pre>', dom, re.S)
    if not match:
        raise RuntimeError("no findings from Chromium for %s: %s" % (name, done.stderr[-2000:]))
    text = match.group(1).replace("&quot;", '"').replace("&lt;", "<").replace(
        "&gt;", ">").replace("&amp;", "&")
    result = json.loads(text)
    CONTRAST.append((result["contrast"], name + ": " + result["contrastAt"]))
    TALLEST[name] = result["tallest"]
    SMALLEST[name] = result["smallest"]
    return result["cells"], result["months"], result["found"]


def print_layout(html, paper):
    """The page with its print rules applied on screen for `paper`: the print block made
    unconditional, the body as wide as the page's content box."""
    width_mm = paper["content_mm"][0]
    return with_extra(html, head_extra="<style>body{width:%.1fmm}</style>" % width_mm,
                      replace=[("@media print{", "@media all{")])


def pdf_pages(pdf):
    """[(width, height)] in points of each page of `pdf`, by pdfinfo."""
    done = subprocess.run([TOOLS["pdfinfo"], "-f", "1", "-l", "999", pdf], capture_output=True,
                          text=True, timeout=60)
    return [(float(w), float(h)) for w, h in
            re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", done.stdout)]


def page_words(pdf, page):
    """The words of page `page` (from 1) of `pdf` with their boxes, by pdftotext -bbox."""
    done = subprocess.run([TOOLS["pdftotext"], "-f", str(page), "-l", str(page), "-bbox", pdf, "-"],
                          capture_output=True, text=True, timeout=60)
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                         r"(.*?)</word>", done.stdout):
        words.append((float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)),
                      m.group(5).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
                      .replace("&quot;", '"').replace("&apos;", "'")))
    return words


def page_text(pdf, page):
    """The text of one page in the order it is drawn (pdftotext -raw: a cell's lines one after
    the other, where reading order would interleave neighbouring cells), whitespace made
    single blanks."""
    done = subprocess.run([TOOLS["pdftotext"], "-raw", "-f", str(page), "-l", str(page), pdf, "-"],
                          capture_output=True, text=True, timeout=60)
    return " ".join(done.stdout.split())


def gregorian_months(days):
    """The (year, month) of each Gregorian month the days touch, in order."""
    first = datetime.date.fromisoformat(days[0]["date"])
    last = datetime.date.fromisoformat(days[-1]["date"])
    months, y, m = [], first.year, first.month
    while (y, m) <= (last.year, last.month):
        months.append((y, m))
        y, m = (y + 1, 1) if m == 12 else (y, m + 1)
    return months


def days_of(json_text):
    """The days of a JSON export, each marked with its period's `intercalary`."""
    days = []
    for month in json.loads(json_text)["months"]:
        for period in month["periods"]:
            for day in period["days"]:
                days.append(dict(day, intercalary=period["intercalary"]))
    return days


def check_print(checks, html, label, months, fasts, folder, paper):
    """Prints `html` on `paper` and judges the PDF and the print layout."""
    run = "%s %s" % (label, paper["name"])
    path = os.path.join(folder, "%s-%s.html" % (label, paper["name"]))
    with open(path, "w", encoding="utf-8") as out:
        out.write(with_extra(html, head_extra="<style>@page{size:%s;margin:10mm}</style>"
                             % paper["size"]))
    pdf = path[:-5] + ".pdf"
    done = chromium(["--no-pdf-header-footer", "--print-to-pdf=" + pdf, file_url(path)], folder)
    if not checks.expect(os.path.exists(pdf), "%s: no PDF (%s)" % (run, done.stderr[-500:])):
        return
    sizes = pdf_pages(pdf)
    checks.expect(len(sizes) == len(months), "%s: %d pages for %d Gregorian months"
                  % (run, len(sizes), len(months)))
    worst = 0.0
    for w, h in sizes:
        worst = max(worst, abs(w - paper["points"][0]), abs(h - paper["points"][1]))
    checks.expect(worst <= POINT_TOLERANCE, "%s: a page differs from %s by %.1f pt"
                  % (run, paper["size"], worst))
    found, outside = 0, 0
    for number, (y, m) in enumerate(months, start=1):
        if number > len(sizes):
            break
        text = page_text(pdf, number)
        russian = label.startswith("ru")
        heading = "%s %d" % ((MONTH_NAMES_RU if russian else MONTH_NAMES)[m - 1], y)
        checks.expect(heading in text, "%s: page %d lacks its heading %s" % (run, number, heading))
        checks.expect((KEY_RU if russian else "Key:") in text, "%s: page %d lacks its footer key" % (run, number))
        for fast in fasts:
            if (fast["year"], fast["month"]) != (y, m):
                continue
            if checks.expect(fast["text"] in text, "%s: page %d (%s) lacks the fast \"%s\" of %s"
                             % (run, number, heading, fast["text"], fast["date"])):
                found += 1
        w, h = sizes[number - 1]
        for x0, y0, x1, y1, word in page_words(pdf, number):
            if x0 < 0 or y0 < 0 or x1 > w + 0.5 or y1 > h + 0.5:
                outside += 1
                checks.expect(False, "%s: page %d word %r at %.1f,%.1f-%.1f,%.1f leaves the page"
                              % (run, number, word, x0, y0, x1, y1))
    checks.say("%s: %d pages (%d Gregorian months), page size within %.2f pt of %s, "
               "%d of %d fasts found on their month's page, %d words outside the page"
               % (run, len(sizes), len(months), worst, paper["size"], found, len(fasts), outside))
    # The same print rules laid out on screen at the content box's width.
    width_px = int(round(paper["content_mm"][0] * PX_PER_MM))
    height_px = paper["content_mm"][1] * PX_PER_MM
    cells, count, findings = overflow_findings(print_layout(html, paper), folder,
                                               "%s-%s-layout" % (label, paper["name"]),
                                               width_px, 800, round(height_px, 1), sizes=True)
    for finding in findings[:20]:
        checks.say("  " + finding)
    checks.expect(not findings, "%s print layout: %d overflow findings" % (run, len(findings)))
    tallest = TALLEST["%s-%s-layout" % (label, paper["name"])] / PX_PER_MM
    checks.say("%s print layout at %d px: %d cells in %d months, %d overflow findings; tallest "
               "month %.1f mm of the %.1f mm the page gives it"
               % (run, width_px, cells, count, len(findings), tallest, 188.0))
    smallest = SMALLEST["%s-%s-layout" % (label, paper["name"])]
    checks.expect(any(".xn" in k for k in smallest) and any(".b" in k for k in smallest),
                  "%s print layout: no fast name or parana window measured" % run)
    checks.say("%s printed sizes (pt): %s" % (run, ", ".join(
        "%s %.1f" % ("cell text" if "," in k else k, v * 72 / 96) for k, v in sorted(smallest.items()))))


def check_screen(checks, html, label, folder, width, height):
    """Lays `html` out in a window of width x height CSS px and judges it; takes the
    screenshot of the sizes SHOTS names (from the page copied to LABEL.html)."""
    cells, count, findings = overflow_findings(html, folder, "%s-%d" % (label, width), width, height)
    for finding in findings[:20]:
        checks.say("  " + finding)
    checks.expect(not findings, "%s at %dx%d: %d overflow findings"
                  % (label, width, height, len(findings)))
    checks.say("%s screen %dx%d: %d cells in %d months, %d overflow findings"
               % (label, width, height, cells, count, len(findings)))
    if (width, height) in SHOTS:
        path = os.path.join(folder, label + ".html")
        shot = os.path.join(folder, "%s-%s.png" % (label, SHOTS[(width, height)]))
        chromium(["--window-size=%d,%d" % (width, height), "--hide-scrollbars",
                  "--screenshot=" + shot, file_url(path)], folder)
        ok = os.path.exists(shot)
        if ok:
            with open(shot, "rb") as png:
                head = png.read(24)
            ok = head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (width, height)
        checks.expect(ok, "%s: no %dx%d PNG screenshot" % (label, width, height))


def check_broken(checks, html, folder):
    """The overflow check must catch cells too small for their content, on screen and in the
    print layout."""
    broken = with_extra(html, head_extra="<style>td{height:2rem!important;max-height:2rem;"
                        "overflow:hidden!important}.x{white-space:nowrap;font-size:3rem!important}"
                        "</style>")
    _, _, findings = overflow_findings(broken, folder, "broken-screen", 1366, 900)
    checks.expect(findings, "the overflow check missed a deliberately broken page")
    _, _, print_findings = overflow_findings(print_layout(broken, PAPERS[0]), folder,
                                             "broken-print", 1047, 800, 718)
    checks.expect(print_findings, "the overflow check missed a deliberately broken print layout")
    checks.say("broken page: %d findings on screen, %d in the print layout (both must be > 0)"
          % (len(findings), len(print_findings)))
    # Printed text too small, and a fast's name not bold, must be caught by the size check.
    small = with_extra(html, head_extra="<style>.t,.xn{font-size:8pt!important}"
                       ".xn{font-weight:normal!important}</style>")
    _, _, size_findings = overflow_findings(print_layout(small, PAPERS[0]), folder, "small-print",
                                            1047, 800, 718, sizes=True)
    kinds = [k for k in ("span.t: font", "span.xn: font", "span.xn: weight")
             if any(k in f for f in size_findings)]
    checks.expect(len(kinds) == 3, "the size check missed small or thin print text: %s" % size_findings[:3])


def check_tidy(checks, path, label):
    done = subprocess.run([TOOLS["tidy"], "-errors", "-quiet", path], capture_output=True,
                          text=True, timeout=60)
    errors = [line for line in done.stderr.splitlines() if "Error:" in line]
    checks.expect(done.returncode < 2 and not errors,
                  "%s: tidy exit %d: %s" % (label, done.returncode, done.stderr[:2000]))
    checks.say("%s: tidy exit status %d, %d errors, %d warnings"
          % (label, done.returncode, len(errors), done.stderr.count("Warning:")))


def cell_of(html, date):
    """The HTML of the cell of `date` (datetime.date) on its month's page, or ""."""
    title = "%s %d" % (MONTH_NAMES[date.month - 1], date.year)
    start = html.find('<section class="month" aria-label="%s">' % title)
    if start < 0:
        return ""
    section = html[start:html.find("</section>", start)]
    match = re.search(r'<td[^>]*><span class="d">%d</span>.*?</td>' % date.day, section, re.S)
    return match.group(0) if match else ""


def check_marks(checks, html, label, days):
    """The intercalary month's first and last days and each sankranti (as the JSON of the
    same days has them) are marked in their cells."""
    intercalary = [d["date"] for d in days if d.get("intercalary")]
    if intercalary:
        first = cell_of(html, datetime.date.fromisoformat(intercalary[0]))
        last = cell_of(html, datetime.date.fromisoformat(intercalary[-1]))
        checks.expect("(intercalary) begins" in first and "(intercalary) ends" in last,
                      "%s: the intercalary month's first (%s) and last (%s) days are not marked"
                      % (label, intercalary[0], intercalary[-1]))
    marked = 0
    for d in days:
        if d.get("sankranti"):
            # The grid writes local times rounded to the minute.
            at = (datetime.datetime.fromisoformat(d["sankranti"]["at"]) +
                  datetime.timedelta(seconds=30)).strftime("%H:%M")
            cell = cell_of(html, datetime.date.fromisoformat(d["date"]))
            # "Makara sankranti 08:56", or the observance table's "Makara Sankranti 08:56".
            marked += checks.expect(re.search(r"sankranti %s" % at, cell, re.I) is not None,
                                    "%s: the sankranti of %s (%s) is not in its cell" % (label, d["date"], at))
    checks.say("%s: %d sankrantis and %d intercalary days, the sankrantis and the intercalary "
               "month's bounds marked in their cells" % (label, marked, len(intercalary)))


def check_self_contained(checks, html, label, lang, weekday):
    checks.expect(re.search(r'<html lang="%s">' % lang, html) is not None,
                  "%s: the page is not marked lang=%s" % (label, lang))
    checks.expect(weekday in html, "%s: the weekday header %s is missing" % (label, weekday))
    for pattern, what in ((r"<script", "a script"), (r"<link\b", "a linked resource"),
                          (r"\bsrc=", "an external source"), (r"url\(", "a CSS url()"),
                          (r"@import", "an imported style"), (r"https?:", "an address")):
        checks.expect(re.search(pattern, html) is None, "%s: the page holds %s" % (label, what))
    checks.expect(re.search(r"<table[ >]", html) and html.count("<th scope=\"col\"") == 7 * len(re.findall(r"<table[ >]", html)),
                  "%s: not every table has 7 column header cells" % label)


def range_of_today():
    """--from the first of this month at Kolkata to the last day of the month after the next:
    three Gregorian months, the first holding today."""
    today = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Kolkata")).date()
    first = today.replace(day=1)
    y, m = first.year + (first.month + 2) // 12, (first.month + 2) % 12 + 1
    last = datetime.date(y, m, 1) - datetime.timedelta(days=1)
    return today, first, last


TODAY, RANGE_FIRST, RANGE_LAST = range_of_today()

# The runs judged: label, edition (0 tithi, 1 tithi-ru), the options of the days shown,
# --week-start. The year 2025 in both editions; three lunar months of 2026 holding the
# intercalary Purusottama month (its days framed dashed and hatched); three Gregorian
# months from this one (--from, --to), whose pages must be those three, today's cell marked.
RUNS = [("en", 0, ["--date", "01.01.2025", "--months", "12"], "sunday"),
        ("ru", 1, ["--date", "01.01.2025", "--months", "12"], "monday"),
        ("en-2026", 0, ["--date", "01.05.2026", "--months", "3"], "sunday"),
        ("en-range", 0, ["--from", RANGE_FIRST.isoformat(), "--to", RANGE_LAST.isoformat()],
         "sunday")]


def generate(arguments, folder):
    """The pages of each run and the JSON of the same days by the same edition, written by
    the programs: [(label, html path, json path)]; each edition's page is judged against its
    own fast lines."""
    program, run_en, program_ru, run_ru = [os.path.abspath(a) for a in arguments]
    editions = [(program, run_en), (program_ru, run_ru)]

    def run(edition, shown, extra, path):
        prog, folder_of_run = editions[edition]
        command = [prog, "--days", "--place", "Kolkata"] + shown + ["--output", "-"] + extra
        done = subprocess.run(command, cwd=folder_of_run, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)
        if done.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(command),
                                                  done.stderr.decode("utf-8", "replace")))
        with open(path, "wb") as out:
            out.write(done.stdout)

    out = []
    for label, edition, shown, week in RUNS:
        html = os.path.join(folder, "tithi-%s.html" % label)
        run(edition, shown, ["--format", "html", "--week-start", week], html)
        data = os.path.join(folder, "tithi-%d-%s.json" % (edition, "".join(shown).replace("-", "")))
        if not os.path.exists(data):
            run(edition, shown, ["--format", "json"], data)
        out.append((label, html, data))
    return out


def jobs_wanted():
    """How many Chromium jobs run side by side: $TITHI_HTML_JOBS, else the processors this
    process may use, at most 8 (each job is one or two headless browsers)."""
    wanted = os.environ.get("TITHI_HTML_JOBS", "")
    if wanted.isdigit() and int(wanted) > 0:
        return int(wanted)
    return max(1, min(8, len(os.sched_getaffinity(0))))


def main():
    missing = [name for name, path in TOOLS.items() if not path or not os.path.exists(path)]
    if missing:
        print("skipped: %s missing (Debian chromium, poppler-utils, tidy)" % ", ".join(missing))
        return 77
    if len(sys.argv) != 5:
        print(__doc__)
        return 1
    checks = Checks()
    keep = os.environ.get("TITHI_HTML_KEEP")  # a folder to keep the pages, PDFs and PNGs in
    with tempfile.TemporaryDirectory() as folder:
        # The checks of the pages without a browser here; those with one listed as jobs, each
        # (function, arguments) filling a Checks of its own.
        jobs = []
        for label, path, json_path in generate(sys.argv[1:], folder):
            with open(json_path, encoding="utf-8") as source:
                days = days_of(source.read())
            months = gregorian_months(days)
            fasts = []
            for day in days:
                if day["fast"]:
                    date = datetime.date.fromisoformat(day["date"])
                    fasts.append({"date": day["date"], "year": date.year, "month": date.month,
                                  "text": day["fast"]["text"]})
            with open(json_path, encoding="utf-8") as source:
                intercalary = sum(len(period["days"]) for month in json.load(source)["months"]
                                  for period in month["periods"] if period["intercalary"])
            checks.say("%s: %d days, %d Gregorian months, %d fasts, %d intercalary days"
                       % (label, len(days), len(months), len(fasts), intercalary))
            with open(path, encoding="utf-8") as source:
                html = source.read()
            if label == "en-range":
                checks.expect(days[0]["date"] == RANGE_FIRST.isoformat() and
                              days[-1]["date"] == RANGE_LAST.isoformat(),
                              "%s: days %s..%s for --from %s --to %s" % (
                                  label, days[0]["date"], days[-1]["date"], RANGE_FIRST, RANGE_LAST))
                checks.expect(len(months) == 3, "%s: %d Gregorian months asked for 3" % (label, len(months)))
                marked = re.findall(r'<td class="[^"]*\btoday\b[^"]*"><span class="d">(\d+)</span>', html)
                checks.expect(marked == [str(TODAY.day)], "%s: cells marked today %s, today at Kolkata %s"
                              % (label, marked, TODAY))
                checks.say("%s: today (%s at Kolkata) marked on the cells of days %s"
                           % (label, TODAY, marked))
            elif label.startswith("en-"):
                checks.expect(intercalary >= 29, "%s: %d intercalary days" % (label, intercalary))
                cells = len(re.findall(r'<td class="[^"]*\badhika\b', html))
                checks.expect(cells == intercalary, "%s: %d intercalary cells for %d intercalary days"
                              % (label, cells, intercalary))
            else:
                checks.expect(len(months) == 13, "%s: twelve lunar months from January 2025 span %d "
                              "Gregorian months, not 13" % (label, len(months)))
                checks.expect(len(fasts) >= 20, "%s: only %d fasts in a year" % (label, len(fasts)))
            if not label.startswith("ru"):
                check_marks(checks, html, label, days)
            if label.startswith("ru"):
                check_self_contained(checks, html, label, "ru", ">\u041f\u043d<")
            else:
                check_self_contained(checks, html, label, "en", ">Su<")
            check_tidy(checks, path, label)
            shutil.copy(path, os.path.join(folder, label + ".html"))
            for paper in PAPERS:
                jobs.append((check_print, (html, label, months, fasts, folder, paper)))
            for width, height in SCREENS:
                jobs.append((check_screen, (html, label, folder, width, height)))
            if label == "en":
                jobs.append((check_broken, (html, folder)))

        def run(job):
            function, arguments = job
            own = Checks()
            function(own, *arguments)
            return own

        workers = jobs_wanted()
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            for done in pool.map(run, jobs):
                checks.take(done)
        checks.say("%d browser jobs, %d side by side" % (len(jobs), workers))
        if keep:
            os.makedirs(keep, exist_ok=True)
            for name in os.listdir(folder):
                if name.endswith((".pdf", ".png", ".html", ".json")):
                    shutil.copy(os.path.join(folder, name), keep)
    lowest = min(c for c in CONTRAST if not c[1].startswith("broken"))
    checks.say("lowest text contrast %.2f:1 (%s); 4.5:1 required" % lowest)
    for line in checks.lines:
        print(line)
    if checks.failures:
        print("%d failures" % len(checks.failures))
        return 1
    print("all HTML checks hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
