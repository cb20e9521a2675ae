#!/usr/bin/python3
"""Writes the old-calendar table JDOLDCAL that the calendar carries.

Each row gives the first day (a Julian Day Number) of one month of the Japanese lunisolar calendar
and that month's number, as "2447889,12" followed by CR LF:

  * a month begins on the day, in Japan Standard Time (UTC+9), on which a new moon falls;
  * the month holding the principal solar term at solar longitude 330 degrees is month 1, the one
    holding 0 degrees month 2, and so on in steps of 30 degrees (270 degrees, the winter solstice,
    falls in month 11);
  * a month that holds no principal term is a leap month, numbered 100 + the month before it.

The last row is an end marker: the first day of the month after the covered range.

New moons and the Sun's apparent longitude come from PyEphem (Debian package python3-ephem), which
is needed only to run this script, never to build the suite. The build embeds the committed table.

Usage:
  make_oldcal.py [OUTPUT]        write the table (default: ../data/JDOLDCAL.txt beside this script)
  make_oldcal.py --check [FILE]  recompute and compare with FILE byte for byte; exit 1 on a difference
"""

import math
import os
import sys

import ephem

FIRST_DAY = 2447889   # 1989-12-28, the first month covered
END_DAY = 2455537     # 2010-12-06, the end marker's month
JST = 9.0 / 24.0      # Japan Standard Time, in days after UTC

# Instants closer than this (in days) to midnight JST are reported: there the day depends on the
# accuracy of the astronomy rather than on the rule.
MARGIN_WARN = 2.0 / 1440.0


def jst_day(date):
    """Julian Day Number of the JST civil date of an ephem date (UTC)."""
    return math.floor(ephem.julian_date(date) + 0.5 + JST)


def midnight_distance(date):
    frac = ephem.julian_date(date) + 0.5 + JST
    frac -= math.floor(frac)
    return min(frac, 1.0 - frac)


def sun_longitude(date):
    """Apparent geocentric ecliptic longitude of the Sun, of date, in degrees 0..360."""
    sun = ephem.Sun(date)
    ecl = ephem.Ecliptic(ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=date), epoch=date)
    return math.degrees(ecl.lon) % 360.0


def principal_terms(start, stop):
    """(instant, longitude) of every principal term (a multiple of 30 degrees) between two
    ephem dates, found by bisection on the Sun's longitude."""
    def offset(date, target):
        return (sun_longitude(date) - target + 180.0) % 360.0 - 180.0

    terms = []
    step = 1.0
    d = ephem.Date(start)
    while d < stop:
        lon0 = sun_longitude(d)
        lon1 = sun_longitude(ephem.Date(d + step))
        k0 = math.floor(lon0 / 30.0)
        k1 = math.floor(lon1 / 30.0)
        if k1 != k0:
            target = (k1 * 30.0) % 360.0
            lo, hi = float(d), float(d) + step
            for _ in range(60):
                mid = (lo + hi) / 2.0
                if offset(ephem.Date(mid), target) < 0.0:
                    lo = mid
                else:
                    hi = mid
            terms.append((ephem.Date((lo + hi) / 2.0), int(round(target)) % 360))
        d = ephem.Date(d + step)
    return terms


def new_moons(start, stop):
    moons = []
    d = ephem.next_new_moon(start)
    while d < stop:
        moons.append(d)
        d = ephem.next_new_moon(ephem.Date(d + 1.0))
    return moons


def month_of_term(longitude):
    """330 -> 1, 0 -> 2, 30 -> 3, ..., 270 -> 11, 300 -> 12."""
    return (longitude // 30 + 1) % 12 + 1


def jd_to_ephem(jd):
    return ephem.Date(jd - 2415020.0)   # ephem counts days from 1899-12-31 12:00 UTC


def build_rows(report):
    start = jd_to_ephem(FIRST_DAY - 40)
    stop = jd_to_ephem(END_DAY + 70)
    moons = new_moons(start, stop)
    terms = principal_terms(start, stop)

    starts = [jst_day(m) for m in moons]
    term_days = [(jst_day(t), lon) for t, lon in terms]

    # A new moon near midnight decides the day a month begins; a principal term near midnight
    # matters only when the day on the other side of midnight belongs to another month.
    def month_index(day):
        return sum(1 for s in starts if s <= day)

    for date in moons:
        if midnight_distance(date) < MARGIN_WARN:
            report("new moon close to midnight JST: %s UTC (month from day %d)" % (date, jst_day(date)))
    for date, lon in terms:
        if midnight_distance(date) < MARGIN_WARN:
            day = jst_day(date)
            other = day - 1 if (ephem.julian_date(date) + 0.5 + JST) % 1.0 < 0.5 else day + 1
            if month_index(other) != month_index(day):
                report("principal term %d close to midnight JST decides a month: %s UTC" % (lon, date))

    months = []   # (first day, month number or None for a month without a principal term)
    for i in range(len(starts) - 1):
        inside = [lon for day, lon in term_days if starts[i] <= day < starts[i + 1]]
        if len(inside) > 1:
            raise SystemExit("month from day %d holds two principal terms %s" % (starts[i], inside))
        months.append((starts[i], month_of_term(inside[0]) if inside else None))

    rows = []
    for i, (day, number) in enumerate(months):
        if number is None:
            if i == 0 or months[i - 1][1] is None:
                raise SystemExit("leap month at day %d without an ordinary month before it" % day)
            number = 100 + months[i - 1][1]
        if FIRST_DAY <= day <= END_DAY:
            rows.append((day, number))

    if not rows or rows[0][0] != FIRST_DAY or rows[-1][0] != END_DAY:
        raise SystemExit("the computed months do not start at %d and end at %d" % (FIRST_DAY, END_DAY))
    return rows


def table_bytes(rows):
    return b"".join(b"%d,%d\r\n" % row for row in rows)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "data", "JDOLDCAL.txt")
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    path = args[0] if args else default

    data = table_bytes(build_rows(lambda text: print(text, file=sys.stderr)))
    print("%d rows, %d bytes" % (data.count(b"\n"), len(data)), file=sys.stderr)
    if check:
        with open(path, "rb") as f:
            same = f.read() == data
        print("identical" if same else "DIFFERENT", file=sys.stderr)
        return 0 if same else 1
    with open(path, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
