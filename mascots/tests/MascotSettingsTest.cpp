// The mascots' settings files on exact bytes, and what their tray tips say.

#include "MascotChatter.h"
#include "MascotSettings.h"
#include "Random.h"

#include <gtest/gtest.h>

using namespace kd::mascots;

namespace {

// Flags are plain integers, not booleans: a stored 2 must come back as 2, because code elsewhere
// tells 1 from other values.
TEST(MascotSettings, DefaultsWhenMissingStoredFlagsAsTheyStand)
{
    kd::IniFile ini(QString{});
    FancySettings f;
    f.load(ini);
    EXPECT_EQ(f.Position, QPoint(200, 200));
    EXPECT_EQ(f.StayOnTop + f.Toy1On + f.Toy2On + f.Toy3On, 0);

    // Section and key names match in any case, and Top=x, being no number, gives 200.
    ini.setBytes("[form1]\r\nLEFT=-40\r\nTop=x\r\n[Flag]\r\n1=2\r\n3=1\r\n5=9\r\n");
    f.load(ini);
    EXPECT_EQ(f.Position, QPoint(-40, 200));
    EXPECT_EQ(f.StayOnTop, 2);
    EXPECT_EQ(f.Toy2On, 1);
    // The two programs number their flags differently: key 1 is Stopped here but StayOnTop above,
    // and the absent key 2 gives 0.
    ChaserSettings c;
    c.load(ini);
    EXPECT_EQ(c.Stopped, 2);
    EXPECT_EQ(c.StayOnTop, 0);
    EXPECT_EQ(c.Accel, 9);
}

TEST(MascotSettings, SavesEveryKeyInOrderAndKeepsTheRest)
{
    kd::IniFile ini(QString{});
    ini.setBytes("[Other]\r\nx=1\r\n");
    FancySettings f;
    f.Position = QPoint(10, -3);
    f.Toy3On = 1;
    f.save(ini);
    // Toy flags sit one key higher than their number, so Toy3On is written as 4=1.
    EXPECT_EQ(ini.toBytes(), QByteArray("[Other]\r\nx=1\r\n\r\n[Form1]\r\nLeft=10\r\nTop=-3\r\n\r\n"
                                        "[Flag]\r\n1=0\r\n2=0\r\n3=0\r\n4=1\r\n\r\n"));

    kd::IniFile chaser(QString{});
    ChaserSettings c;
    c.Stopped = 1;
    c.Accel = 1;
    c.save(chaser);
    EXPECT_EQ(chaser.toBytes(),
              QByteArray("[Form1]\r\nLeft=200\r\nTop=200\r\n\r\n[Flag]\r\n1=1\r\n2=0\r\n5=1\r\n\r\n"));
}

TEST(MascotChatter, TheFirstTipsAfterStartAlwaysComeInTheSameOrder)
{
    const int order[] = {0, 1, 28, 6, 9, 22, 10, 5, 12, 14, 2, 15};
    for (const Phrases* phrases : {&kFancyPhrases, &kChaserPhrases}) {
        // Both lists draw from one shared generator, so it is seeded again before each.
        kd::Random::setSeed(0);
        for (int index : order) EXPECT_EQ(nextTip(*phrases), QString::fromUtf8((*phrases)[index]));
    }
    kd::Random::setSeed(0);
    EXPECT_EQ(nextTip(kChaserPhrases), QStringLiteral("あう"));
    EXPECT_EQ(nextTip(kChaserPhrases), QStringLiteral("あぅ～"));
    EXPECT_EQ(nextTip(kChaserPhrases), QStringLiteral("ういぃぃ"));
    // The fourth draw after the seed is index 6, whichever list the first three came from.
    EXPECT_EQ(nextTip(kFancyPhrases), QStringLiteral("セブン！　RX-7！"));  // a full-width blank

    // The last phrase is never drawn.
    const QString last = QString::fromUtf8(kFancyPhrases[33]);
    // At one chance in 34, index 33 would turn up about 147 times in 5000 draws.
    for (int i = 0; i < 5000; ++i) ASSERT_NE(nextTip(kFancyPhrases), last);
}

}  // namespace
