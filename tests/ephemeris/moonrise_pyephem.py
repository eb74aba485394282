#!/usr/bin/python3
"""Moonrise and moonset by PyEphem (Debian python3-ephem), the judge of test_moonrise's
PyEphemAgrees: for each place and each local day of 2025 (the day from local mean midnight),
the next rising and setting of the Moon after the start of the day: upper limb at 34' below a
level horizon, no refraction model (pressure 0), the topocentric Moon. Prints one line per
event: "latitude longitude direction fromJd eventJd" (Julian days, UT), with "always" or
"never" for eventJd where PyEphem finds the Moon up (or down) through the transit it looks at.
Exits 77 when PyEphem is missing."""
import sys

try:
    import ephem
except ImportError:
    print("skipped: PyEphem (python3-ephem) is missing")
    sys.exit(77)

PLACES = [(0.0, 30.0), (23.0, 72.6), (-23.0, -43.2), (45.0, 7.7), (-45.0, 170.5),
          (60.0, 25.0), (69.65, 18.96)]
DUBLIN_JD = 2415020.0  # ephem.Date counts days from 1899 December 31, 12h UT
START_JD = 2460676.5   # 2025 January 1, 0h UT

moon = ephem.Moon()
for latitude, longitude in PLACES:
    observer = ephem.Observer()
    observer.lat = str(latitude)
    observer.lon = str(longitude)
    observer.elevation = 0
    observer.pressure = 0
    observer.horizon = "-0:34"
    for day in range(365):
        from_jd = START_JD + day - longitude / 360.0
        start = ephem.Date(from_jd - DUBLIN_JD)
        for direction, find in (("rise", observer.next_rising), ("set", observer.next_setting)):
            try:
                event = f"{float(find(moon, start=start)) + DUBLIN_JD:.8f}"
            except ephem.AlwaysUpError:
                event = "always"
            except ephem.NeverUpError:
                event = "never"
            print(f"{latitude} {longitude} {direction} {from_jd:.6f} {event}")
