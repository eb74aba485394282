#!/usr/bin/python3
"""Sunrise and sunset by PyEphem (Debian python3-ephem), the judge of test_sunrise's
PyEphemAgrees: for each place and each local day of 2024 (the day from local mean midnight),
the next rising and setting of the Sun after the start of the day, with both definitions:
upper limb at 34' below a level horizon, no refraction model (pressure 0) and the true
semidiameter; and the centre on the horizon without refraction. Prints one line per event:
"latitude longitude definition direction fromJd eventJd" (Julian days, UT).
Exits 77 when PyEphem is missing."""
import sys

try:
    import ephem
except ImportError:
    print("skipped: PyEphem (python3-ephem) is missing")
    sys.exit(77)

PLACES = [(28.61, 77.21), (51.51, -0.13), (-33.87, 151.21), (64.15, -21.94), (-0.18, -78.47)]
DUBLIN_JD = 2415020.0  # ephem.Date counts days from 1899 December 31, 12h UT
START_JD = 2460310.5   # 2024 January 1, 0h UT

sun = ephem.Sun()
for latitude, longitude in PLACES:
    for definition, horizon, use_center in (("upper-limb", "-0:34", False), ("centre", "0", True)):
        observer = ephem.Observer()
        observer.lat = str(latitude)
        observer.lon = str(longitude)
        observer.elevation = 0
        observer.pressure = 0
        observer.horizon = horizon
        for day in range(366):
            from_jd = START_JD + day - longitude / 360.0
            start = ephem.Date(from_jd - DUBLIN_JD)
            for direction, find in (("rise", observer.next_rising), ("set", observer.next_setting)):
                event = find(sun, start=start, use_center=use_center)
                print(f"{latitude} {longitude} {definition} {direction} {from_jd:.6f} "
                      f"{float(event) + DUBLIN_JD:.8f}")
