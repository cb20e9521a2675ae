// KdLaunch.ini: defaults from the screen size, malformed values, and what is written.

#include "IniFile.h"
#include "LaunchSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd::launch;

namespace {

TEST(LaunchSettingsTest, DefaultsComeFromTheScreen)
{
    QTemporaryDir dir;
    const kd::IniFile ini(dir.path() + "/KdLaunch.ini");
    const Positions p = readPositions(ini, QSize(1024, 768));
    // Without stored values each position is the screen size less a fixed offset: 1024 - 300 = 724
    // and 768 - 300 = 468 here, and 1024 - 60 = 964 for the vertical bar.
    EXPECT_EQ(p.round, QPoint(724, 468));
    EXPECT_EQ(p.vertical, QPoint(964, 328));
    EXPECT_EQ(p.horizontal, QPoint(624, 668));
    EXPECT_EQ(p.flg, 0);
    EXPECT_EQ(readShownLayout(ini), 1);
}

TEST(LaunchSettingsTest, StoredValuesAsTheyStandAndMalformedOnesDefault)
{
    kd::IniFile ini(QString{});
    ini.setBytes("[form1]\r\nleft=-50\r\nTop=abc\r\n[Form2]\r\nLeft=$10\r\n[FLG]\r\n1=7\r\n"
                 "[Form]\r\nOnShow=5\r\n");
    const Positions p = readPositions(ini, QSize(800, 600));
    // Left is found despite the lower-case section and key; "abc" is no number, so Top falls back
    // to 600 - 300.
    EXPECT_EQ(p.round, QPoint(-50, 300));   // off the screen, used as stored
    // "$10" is read as hexadecimal 16, and the absent Top gives 600 - 440 = 160.
    EXPECT_EQ(p.vertical, QPoint(16, 160));
    EXPECT_EQ(p.horizontal, QPoint(400, 500));
    EXPECT_EQ(p.flg, 7);
    EXPECT_EQ(readShownLayout(ini), 5);
}

TEST(LaunchSettingsTest, WritesEveryPositionKeyAndKeepsTheRest)
{
    kd::IniFile ini(QString{});
    ini.setBytes("[Other]\r\nx=1\r\n[flg]\r\n1=9\r\n");
    Positions p = readPositions(ini, QSize(800, 600));
    p.round = QPoint(10, 20);
    writePositions(ini, p);
    // The flag goes back into the existing [flg] section in its own spelling, and positions that
    // were only defaults are written out as well.
    EXPECT_EQ(ini.toBytes(),
              "[Other]\r\nx=1\r\n\r\n[flg]\r\n1=9\r\n\r\n[Form1]\r\nLeft=10\r\nTop=20\r\n\r\n"
              "[Form2]\r\nLeft=740\r\nTop=160\r\n\r\n[Form3]\r\nLeft=400\r\nTop=500\r\n\r\n");
    EXPECT_FALSE(ini.sectionExists("Form"));
    writeShownLayout(ini, 2);
    EXPECT_EQ(readShownLayout(ini), 2);
}

}  // namespace
