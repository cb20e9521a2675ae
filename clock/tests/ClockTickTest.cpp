// Hand geometry, the hour chime, the tray tip and the settings table.

#include "ClockSettings.h"
#include "ClockTick.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace kd::clock;

TEST(HandGeometry, RoundsExactHalvesToEven)
{
    // 2.5 lies midway between 2 and 3 and goes to the even 2; 3.5 goes to the even 4. Other values
    // go to the nearest whole number, also below zero.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(-0.6), -1);
    // sin(asin(0.5)) is exactly 0.5: a hand of 5 reaches 2.5 pixels right, which rounds to 2.
    EXPECT_EQ(HandX(5, 73, std::asin(0.5)), 75);
    EXPECT_EQ(HandX(3, 73, std::asin(0.5)), 75);  // 1.5 -> 2
    // The offset is rounded before the centre is added: -2.5 becomes -2 and 73 - 2 = 71. Rounding
    // the sum 70.5 instead would give the even 70.
    EXPECT_EQ(HandX(5, 73, -std::asin(0.5)), 71);
}

TEST(HandGeometry, TipsAtKnownTimes)
{
    struct Row {
        const char* name;
        QTime time;
        int handLength;
        QPoint hour, minute, second;
    };
    // The face is centred at (73, 73) and y grows downwards. handLength is the hour hand's; the
    // minute hand is 10 longer and the second hand 20. In the last row the 15 seconds put the
    // minute hand at 271.5 degrees: -50 cos 271.5 = -1.31, so its tip is at y 72, where 21:45:00
    // would give 73.
    const Row rows[] = {
        {"03:00 hour hand right", QTime(3, 0, 0), 40, {113, 73}, {73, 23}, {73, 13}},
        {"12:00 all up", QTime(12, 0, 0), 40, {73, 33}, {73, 23}, {73, 13}},
        {"00:00 as 12:00", QTime(0, 0, 0), 40, {73, 33}, {73, 23}, {73, 13}},
        // 195 degrees: 40 sin 195 = -10.35, -40 cos 195 = 38.64; minute hand straight down.
        {"06:30 hour at 195 degrees", QTime(6, 30, 0), 40, {63, 112}, {73, 123}, {73, 13}},
        {"hand length 60 from the file", QTime(12, 0, 0), 60, {73, 13}, {73, 3}, {73, -7}},
        {"21:45:15 seconds move the minute hand", QTime(21, 45, 15), 40, {36, 58}, {23, 72}, {133, 73}},
    };
    for (const Row& r : rows) {
        const HandTips t = handTips(r.time, r.handLength);
        EXPECT_EQ(t.tip[0], r.hour) << r.name;
        EXPECT_EQ(t.tip[1], r.minute) << r.name;
        EXPECT_EQ(t.tip[2], r.second) << r.name;
    }
    // Angles are radians, clockwise from 12. 6.5 hours of 30 degrees make 195, and 30 minutes of 6
    // degrees make 180.
    const HandAngles a = handAngles(6, 30, 0);
    EXPECT_DOUBLE_EQ(a.hour * 180 / M_PI, 195.0);
    EXPECT_DOUBLE_EQ(a.minute * 180 / M_PI, 180.0);
}

TEST(HandGeometry, SecondHandMovesOncePerSecond)
{
    const HandTips a = handTips(QTime(10, 10, 10, 0), 40);
    EXPECT_EQ(handTips(QTime(10, 10, 10, 250), 40), a);
    EXPECT_EQ(handTips(QTime(10, 10, 10, 999), 40), a);
    // Only the second hand is compared. One second turns it 6 degrees, about 6 pixels at length
    // 60, but the minute hand only 0.1 degree, less than a tenth of a pixel, which rounding can
    // hide.
    EXPECT_NE(handTips(QTime(10, 10, 11, 0), 40).tip[2], a.tip[2]);
}

TEST(HourChime, PlaysOnceOnTheFirstTickOfTheHour)
{
    // The object counts the ticks that fall in the first second of an hour, and only the first of
    // them returns a wave name; the others return an empty string.
    HourChime chime;
    EXPECT_EQ(chime.tick(QTime(12, 59, 59, 750), true), QString());
    EXPECT_EQ(chime.tick(QTime(13, 0, 0, 0), true), QStringLiteral("01.wav"));
    EXPECT_EQ(chime.tick(QTime(13, 0, 0, 250), true), QString());
    EXPECT_EQ(chime.tick(QTime(13, 0, 0, 500), true), QString());
    EXPECT_EQ(chime.tick(QTime(13, 0, 0, 750), true), QString());
    EXPECT_EQ(chime.count(), 4);
    // A tick outside that second puts the count back to 0, which readies the chime for the next
    // hour.
    EXPECT_EQ(chime.tick(QTime(13, 0, 1, 0), true), QString());
    EXPECT_EQ(chime.count(), 0);
    // A tick that lands late in the second still chimes, once.
    EXPECT_EQ(chime.tick(QTime(14, 0, 0, 900), true), QStringLiteral("02.wav"));
    EXPECT_EQ(chime.tick(QTime(23, 59, 59, 800), true), QString());
    EXPECT_EQ(chime.tick(QTime(0, 0, 0, 50), true), QStringLiteral("12.wav"));
}

TEST(HourChime, SilentWhenOffAndStillCounts)
{
    HourChime chime;
    EXPECT_EQ(chime.tick(QTime(9, 0, 0, 0), false), QString());
    EXPECT_EQ(chime.count(), 1);
    // Switched on within the same second: that second has had its tick.
    EXPECT_EQ(chime.tick(QTime(9, 0, 0, 250), true), QString());
}

TEST(HourChime, WaveForEveryHour)
{
    // The waves follow a twelve-hour dial: 0 and 12 both give 12, and any other hour is taken
    // modulo 12 with two digits, so 13 gives 01.
    const char* expected[24] = {"12", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                                "12", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"};
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(HourChime::waveFor(h), QLatin1String(expected[h]) + QLatin1String(".wav")) << h;
}

TEST(TrayTip, TimeAndTitle)
{
    // Seconds are cut off, not rounded: 09:05:59 still reads 09:05. Hour and minute have two
    // digits each, with a full-width colon between them.
    EXPECT_EQ(trayTip(QTime(9, 5, 59)), QStringLiteral("現在 09：05\r\nポムニクロック"));
    EXPECT_EQ(trayTip(QTime(23, 0)), QStringLiteral("現在 23：00\r\nポムニクロック"));
}

namespace {
// Writes text to KdClock.ini byte for byte, without text mode, so the line ends stay as given. A
// second call with the same dir replaces the file. The file goes when dir is destroyed, so dir
// must outlive its use.
kd::IniFile iniWith(QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("KdClock.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    return kd::IniFile(path);
}
}  // namespace

TEST(ClockSettings, DefaultsForAMissingFile)
{
    QTemporaryDir dir;
    ClockSettings s;
    // A value other than the default, so the test shows that load() resets settings already held
    // when their key is missing.
    s.HandLength = 12;
    s.load(kd::IniFile(dir.filePath(QStringLiteral("none.ini"))));
    const ClockSettings d;
    EXPECT_EQ(s.Position, QPoint(200, 200));
    EXPECT_EQ(s.FrameIndex, 1);
    EXPECT_EQ(s.HandLength, 40);
    EXPECT_EQ(s.DialIndex, 1);
    EXPECT_EQ(s.TimeServer, d.TimeServer);
    EXPECT_FALSE(s.TimeServer.isEmpty());
}

TEST(ClockSettings, ValuesOutsideTheirRangeReadAsDefaults)
{
    QTemporaryDir dir;
    ClockSettings s;
    // The keys of [Flag] are, from 1 to 8: frame, stay on top, hand shadow, hand colour, hand
    // length, chime, numerals, dial. 16777216 is 0x1000000, one more than the largest 24-bit
    // colour.
    s.load(iniWith(dir, "[Form1]\r\nLeft=-5000\r\nTop=9999\r\n"
                        "[Flag]\r\n1=10\r\n2=2\r\n3=x\r\n4=16777216\r\n5=2147483647\r\n6=1\r\n"
                        "7=0\r\n8=15\r\n"));
    EXPECT_EQ(s.Position, QPoint(-5000, 9999));  // pulled onto the screen by the window
    EXPECT_EQ(s.FrameIndex, 10);       // no frame 10: kept, and drawn as none
    EXPECT_EQ(s.StayOnTop, 2);         // kept; only 1 counts as on
    EXPECT_EQ(s.HandShadow, 0);        // not a number
    EXPECT_EQ(s.HandColor, 0);         // not an RGB colour
    EXPECT_EQ(s.HandLength, 40);       // far too long
    EXPECT_EQ(s.ChimeOn, 1);
    EXPECT_EQ(s.NumeralIndex, 0);      // no numerals 0: kept
    EXPECT_EQ(s.DialIndex, 15);        // "none" is a choice

    // Loaded into the same object, so nothing may linger from the first file: the unreadable 8=x
    // must give the default 1, not the 15 read before. A leading $ marks a hexadecimal number.
    s.load(iniWith(dir, "[Flag]\r\n1=9\r\n4=$FF8000\r\n5=60\r\n5=61\r\n7=10\r\n8=x\r\n5=0\r\n"));
    EXPECT_EQ(s.FrameIndex, 9);
    EXPECT_EQ(s.HandColor, 0xFF8000);
    EXPECT_EQ(s.NumeralIndex, 10);
    EXPECT_EQ(s.DialIndex, 1);         // not a number

    for (int tag : {1, 9, 15})
        EXPECT_EQ(kd::clock::pictureIndex(tag), tag - 1);
    // Numbers below 1 have no picture and give -1. INT_MIN is included because tag - 1 would
    // overflow there, so the range has to be tested before subtracting.
    for (int tag : {0, -1, INT_MIN})
        EXPECT_EQ(kd::clock::pictureIndex(tag), -1);
}

TEST(ClockSettings, SavesEveryKeyInOrder)
{
    QTemporaryDir dir;
    kd::IniFile ini(dir.filePath(QStringLiteral("KdClock.ini")));
    ClockSettings s;
    s.Position = QPoint(10, -3);
    s.HandLength = 60;
    s.DialIndex = 15;
    s.TimeServer = QStringLiteral("ntp.example.org");
    s.save(ini);
    // Compares the whole file: section and key order, CRLF line ends and the blank line after each
    // section. Keys not set above must appear too, with their defaults.
    EXPECT_EQ(ini.toBytes(),
              QByteArray("[Form1]\r\nLeft=10\r\nTop=-3\r\n\r\n"
                         "[Flag]\r\n1=1\r\n2=0\r\n3=0\r\n4=0\r\n5=60\r\n6=0\r\n7=1\r\n8=15\r\n\r\n"
                         "[SNTP]\r\nServer=ntp.example.org\r\n\r\n"));
    ClockSettings back;
    back.load(ini);
    EXPECT_EQ(back.HandLength, 60);
    EXPECT_EQ(back.TimeServer, QStringLiteral("ntp.example.org"));
}
