// KdCalendar.ini: every key with its default, what a save writes (only its own keys, every other
// section kept byte for byte), and the colours and font size of section "Font".

#include "CalendarSettings.h"
#include "Cp932.h"
#include "IniFile.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace kd::calapp;

namespace {

// Feeds ini text to the settings readers as CP932 bytes and checks the values that come back, then
// writes settings into the same in-memory IniFile and compares its whole byte content. Comparing
// all the bytes, not single keys, is what shows that foreign sections survive and that new ones
// are added in a fixed order. Positions depend on the screen size handed to readSettings, so a
// fixed size is used here. The font tests read one section in two ways, with defaults and as a
// snapshot, and set the results side by side.
const QSize kScreen(1024, 768);

// The literals in this source are UTF-8, while the ini bytes are CP932; without this step the
// Japanese section and key names would not match.
QByteArray cp(const QString& text) { return kd::cp932::encode(text); }
QByteArray cp(const char* utf8) { return cp(QString::fromUtf8(utf8)); }

kd::IniFile iniOf(const QByteArray& bytes)
{
    // No path is given: the content comes from setBytes, so a test does not depend on a settings
    // file on disk.
    kd::IniFile ini{QString()};
    ini.setBytes(bytes);
    return ini;
}

TEST(CalendarSettingsTest, AMissingFileGivesTheDefaults)
{
    const CalendarSettings s = readSettings(iniOf(""), kScreen);
    EXPECT_EQ(s.Compact, 0);
    EXPECT_EQ(s.ScheduleNotice, 1);
    EXPECT_EQ(s.TimeSignal, 1);
    EXPECT_EQ(s.ZOrder, 0);
    EXPECT_EQ(s.CalendarVisible, 1);
    EXPECT_EQ(s.Alpha, 100);
    EXPECT_EQ(s.AlphaBar, 1);
    // The default left edge is counted from the right of the screen: 1024 - 250 = 774 for Form1
    // and 1024 - 170 = 854 for Form2.
    EXPECT_EQ(s.Form1, QPoint(1024 - 250, 8));
    EXPECT_EQ(s.Form2, QPoint(1024 - 170, 8));
}

TEST(CalendarSettingsTest, StoredValuesAreKeptAsTheyStand)
{
    // The first section is spelt [compact] with the key flag, yet it must be read as Compact/Flag:
    // names are matched without regard to case.
    const CalendarSettings s = readSettings(
        iniOf(cp("[compact]\r\nflag=1\r\n[予定表]\r\nFlag=0\r\n[時報]\r\nFlag=2\r\n[Z_Order]\r\nFlag=1\r\n"
              "[Calendar]\r\nFlag=0\r\n[透明度]\r\n数値=-7\r\n[透明度バー]\r\nFlag=0\r\n"
              "[Form1]\r\nLeft=-40\r\nTop=x\r\n[Form2]\r\nLeft=5000\r\nTop=12\r\n")),
        kScreen);
    EXPECT_EQ(s.Compact, 1);
    EXPECT_EQ(s.ScheduleNotice, 0);
    EXPECT_EQ(s.TimeSignal, 2);  // tested against 1 where it is used
    EXPECT_EQ(s.ZOrder, 1);
    EXPECT_EQ(s.CalendarVisible, 0);
    EXPECT_EQ(s.Alpha, -7);
    EXPECT_EQ(s.AlphaBar, 0);
    EXPECT_EQ(s.Form1, QPoint(-40, 8));  // off the screen as stored; a bad number is its default
    EXPECT_EQ(s.Form2, QPoint(5000, 12));
}

// Sections the calendar does not write on a save, in the form the file is written in.
const char* const kOthers = "[5月]\r\n=/home/family/pictures/may.bmp\r\n\r\n"
                            "[Click]\r\nYear=2006\r\nMonth=3\r\nDay=3\r\n\r\n"
                            "[Font]\r\nフォントのサイズ=12\r\n\r\n"
                            "[Form2]\r\nLeft=1\r\nTop=2\r\n\r\n";

// %1 takes the Compact flag. These sections are missing from kOthers, so the first save appends
// them after it, in this order.
const char* const kFlags = "[Compact]\r\nFlag=%1\r\n\r\n[予定表]\r\nFlag=0\r\n\r\n[時報]\r\nFlag=1\r\n\r\n"
                           "[Z_Order]\r\nFlag=0\r\n\r\n[Calendar]\r\nFlag=1\r\n\r\n"
                           "[透明度]\r\n数値=100\r\n\r\n[透明度バー]\r\nFlag=1\r\n\r\n";

// Both saves go to the same ini, so the second one also shows that existing sections are updated
// in place and not appended again.
TEST(CalendarSettingsTest, ASaveWritesTheFlagsAndThePositionOfTheModeShownOnly)
{
    kd::IniFile ini = iniOf(cp(kOthers));
    CalendarSettings s = readSettings(ini, kScreen);
    s.ScheduleNotice = 0;
    s.Form1 = QPoint(30, 40);
    s.Form2 = QPoint(99, 99);  // not the mode shown: not written
    // kOthers has no [Compact], so s.Compact is 0 and the normal mode is saved: Form1 is added at
    // the end and Form2 stays 1, 2.
    writeSettings(ini, s);
    EXPECT_EQ(ini.toBytes(), cp(kOthers) + cp(QString::fromUtf8(kFlags).arg(0))
                                 + cp("[Form1]\r\nLeft=30\r\nTop=40\r\n\r\n"));

    // In the compact strip only Form2 changes; Form1 keeps the last normal position.
    s.Compact = 1;
    // This value must not turn up in the result; the expected text still has 30, 40 from the first
    // save.
    s.Form1 = QPoint(-1, -1);
    s.Form2 = QPoint(7, 8);
    writeSettings(ini, s);
    QString expected = QString::fromUtf8(kOthers) + QString::fromUtf8(kFlags).arg(1)
                       + QStringLiteral("[Form1]\r\nLeft=30\r\nTop=40\r\n\r\n");
    expected.replace(QStringLiteral("[Form2]\r\nLeft=1\r\nTop=2"), QStringLiteral("[Form2]\r\nLeft=7\r\nTop=8"));
    EXPECT_EQ(ini.toBytes(), cp(expected));
}

TEST(CalendarSettingsTest, TheCompactSwitchWritesThePositionOfTheModeItLeaves)
{
    kd::IniFile ini = iniOf(cp(kOthers));
    // writePosition touches the position alone: the expected text has no flag sections, unlike
    // after writeSettings.
    writePosition(ini, WindowMode::Normal, QPoint(600, 20));
    writePosition(ini, WindowMode::Compact, QPoint(800, 9));
    QString expected = QString::fromUtf8(kOthers) + QStringLiteral("[Form1]\r\nLeft=600\r\nTop=20\r\n\r\n");
    expected.replace(QStringLiteral("Left=1\r\nTop=2"), QStringLiteral("Left=800\r\nTop=9"));
    EXPECT_EQ(ini.toBytes(), cp(expected));
}

TEST(CalendarSettingsTest, MonthPicturesAreNamedBySectionsOfTheMonthsNumber)
{
    const kd::IniFile ini = iniOf(cp(kOthers));
    // The path is stored under an empty key, as the line "=/home/family/pictures/may.bmp" in
    // section [5月].
    EXPECT_EQ(monthPictureFile(ini, 5), "/home/family/pictures/may.bmp");
    EXPECT_EQ(monthPictureFile(ini, 4), "");
    // 0 and 13 are no months; like a month without a section they give an empty name.
    EXPECT_EQ(monthPictureFile(ini, 0), "");
    EXPECT_EQ(monthPictureFile(ini, 13), "");
}

// --- Font ---------------------------------------------------------------------------------------

TEST(CalendarSettingsTest, FontDefaultsAndTheirKeysInOrder)
{
    const FontSettings f = readFontSettings(iniOf(""));
    EXPECT_EQ(f, FontSettings{});
    // The order is that of FontKey, so a key added or moved there needs the same change here and
    // in the written text below.
    const int expected[kFontKeyCount] = {0, 16777215, 12632256, 0, 255, 0, 255, 16711680, 9};
    for (int i = 0; i < kFontKeyCount; ++i) EXPECT_EQ(f[FontKey(i)], expected[i]) << i;

    kd::IniFile ini = iniOf("");
    writeFontSettings(ini, f);
    EXPECT_EQ(ini.toBytes(), cp("[Font]\r\n年月時間のフォント色=0\r\nカレンダーの背景色=16777215\r\n"
                                "曜日部分の背景色=12632256\r\n曜日のフォント色=0\r\n日曜日のフォント色=255\r\n"
                                "平日のフォント色=0\r\n祝祭日のフォント色=255\r\n土曜日のフォント色=16711680\r\n"
                                "フォントのサイズ=9\r\n\r\n"));
}

TEST(CalendarSettingsTest, ColoursOutsideTheirRangeDefaultAndTheSizeIsHeldTo6To14)
{
    // sunday and size are expected from readFontSettings, the snapshot pair from readFontSnapshot.
    // A colour of 16777216 is one above the highest allowed, so the first gives the default 255
    // and the second 0. A size of 99 becomes 14 in both.
    struct Case {
        const char* text;
        int sunday;
        int size;
        int snapshotSunday;
        int snapshotSize;
    } cases[] = {
        {"日曜日のフォント色=65280\r\nフォントのサイズ=12", 65280, 12, 65280, 12},
        {"日曜日のフォント色=-1\r\nフォントのサイズ=99", 255, 14, 0, 14},
        {"日曜日のフォント色=16777216\r\nフォントのサイズ=0", 255, 6, 0, 6},
        {"日曜日のフォント色=red\r\nフォントのサイズ=-3", 255, 6, 0, 6},
        {"", 255, 9, 0, 6},  // the snapshot's missing values read as 0; its size is held to 6
    };
    for (const Case& c : cases) {
        // The last line of the section has no line end here, and its value must be read all the
        // same.
        const kd::IniFile ini = iniOf(cp(QStringLiteral("[Font]\r\n") + QString::fromUtf8(c.text)));
        const FontSettings f = readFontSettings(ini);
        EXPECT_EQ(f.SundayColor, c.sunday) << c.text;
        EXPECT_EQ(f.Size, c.size) << c.text;
        const FontSettings snapshot = readFontSnapshot(ini);
        EXPECT_EQ(snapshot.SundayColor, c.snapshotSunday) << c.text;
        EXPECT_EQ(snapshot.Size, c.snapshotSize) << c.text;
        // No case sets this colour, so the snapshot has 0 where readFontSettings would give the
        // default 16777215.
        EXPECT_EQ(snapshot.CalendarColor, 0) << c.text;
    }
}

}  // namespace
