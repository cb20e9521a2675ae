// The window's logic apart from the window: the speech balloon each key leaves, and the settings
// file's bytes.

#include "CalcBalloon.h"
#include "CalcPictures.h"
#include "CalcSettings.h"
#include "Random.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace kd::calc;

namespace {

CalcEngine::KeyResult keyResult(CalcEngine::Balloon Change, int Digit = 0)
{
    CalcEngine::KeyResult Result;
    Result.BalloonChange = Change;
    Result.Digit = Digit;
    return Result;
}

TEST(CalcBalloon, DigitKeysShowTheirDigitAcEmptiesItAndNoKeyKeepsIt)
{
    EXPECT_EQ(CalcBalloonPicture(keyResult(CalcEngine::Balloon::Digit, 0), 17, 0), 0);
    EXPECT_EQ(CalcBalloonPicture(keyResult(CalcEngine::Balloon::Digit, 7), kNoBalloon, 0), 7);
    EXPECT_EQ(CalcBalloonPicture(keyResult(CalcEngine::Balloon::Empty), 7, 0), kNoBalloon);
    EXPECT_EQ(CalcBalloonPicture(keyResult(CalcEngine::Balloon::Unchanged), 15, 0), 15);
    EXPECT_EQ(CalcBalloonPicture(keyResult(CalcEngine::Balloon::Unchanged), kNoBalloon, 0), kNoBalloon);
}

// An exclamation is 12 + Random(11) right after seeding: the seed's next value times 11, high
// 32 bits.
TEST(CalcBalloon, ExclamationIsDrawnFromTheSeed)
{
    const struct {
        std::uint32_t Seed;
        int Picture;
    } Cases[] = {
        {0, 12},           // next seed 1: the lowest draw
        {12345, 16},
        {43200000, 16},    // noon, in milliseconds since midnight
        {86399999, 19},    // the last millisecond of the day
        {1298181734, 22},  // next seed 0xFFFFFFFF: the highest draw
    };
    const auto Exclamation = keyResult(CalcEngine::Balloon::Exclamation);
    for (const auto& Case : Cases)
        EXPECT_EQ(CalcBalloonPicture(Exclamation, 3, Case.Seed), Case.Picture) << Case.Seed;

    // The same seed always gives the same picture, whatever the generator drew before.
    kd::Random::setSeed(99);
    kd::Random::next(1000);
    EXPECT_EQ(CalcBalloonPicture(Exclamation, 3, 12345), 16);

    // Over a day of clock seeds every exclamation comes up, and nothing else.
    std::set<int> Seen;
    for (std::uint32_t Seed = 0; Seed < 86400000; Seed += 997)
        Seen.insert(CalcBalloonPicture(Exclamation, kNoBalloon, Seed));
    EXPECT_EQ(Seen.size(), std::size_t(kExclamationCount));
    EXPECT_EQ(*Seen.begin(), 12);
    EXPECT_EQ(*Seen.rbegin(), 22);
}

TEST(CalcSettings, FirstStartGivesTheDefaults)
{
    QTemporaryDir Dir;
    const kd::IniFile Ini(Dir.filePath(QStringLiteral("KdCalc.ini")));
    CalcSettings S;
    S.Position = QPoint(1, 2);
    S.Design = 5;
    S.load(Ini);
    EXPECT_EQ(S.Position, QPoint(200, 200));
    EXPECT_EQ(S.Design, 0);
}

TEST(CalcSettings, SavesEveryKeyInOrderAndReadsItBack)
{
    QTemporaryDir Dir;
    kd::IniFile Ini(Dir.filePath(QStringLiteral("KdCalc.ini")));
    CalcSettings S;
    S.Position = QPoint(-40, 900);
    S.Design = 6;
    S.save(Ini);
    EXPECT_EQ(Ini.toBytes(), QByteArray("[Form1]\r\nLeft=-40\r\nTop=900\r\n\r\n[flg]\r\n1=6\r\n\r\n"));
    ASSERT_TRUE(Ini.updateFile());

    CalcSettings Back;
    Back.load(kd::IniFile(Dir.filePath(QStringLiteral("KdCalc.ini"))));
    EXPECT_EQ(Back.Position, QPoint(-40, 900));
    EXPECT_EQ(Back.Design, 6);
}

// A design outside 0 … 6 is kept as stored (the panel stays empty) and written back unchanged;
// a value that is no integer reads as design 0.
TEST(CalcSettings, DesignOutsideTheListIsKeptAsStored)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("KdCalc.ini"));
    const struct {
        const char* Text;
        int Design;
    } Cases[] = {{"7", 7}, {"-1", -1}, {"2147483647", 2147483647}, {"abc", 0}, {"", 0}, {"3", 3}};
    for (const auto& Case : Cases) {
        kd::IniFile Ini(Path);
        Ini.writeString(QStringLiteral("FLG"), QStringLiteral("1"), QString::fromLatin1(Case.Text));
        CalcSettings S;
        S.load(Ini);
        EXPECT_EQ(S.Design, Case.Design) << Case.Text;
        kd::IniFile Out(Path);
        S.save(Out);
        EXPECT_EQ(Out.readInteger(QStringLiteral("flg"), QStringLiteral("1"), -99), Case.Design);
    }
}

TEST(CalcPictures, KeysLieOnThePanelAndDoNotOverlap)
{
    int Number = 0;
    for (const KeyPlace& Key : kKeyPlaces) {
        EXPECT_EQ(Key.Number, ++Number);
        EXPECT_TRUE(QRect(0, 0, kPanelSize, kPanelSize).contains(Key.Rect)) << Key.Number;
        for (const KeyPlace& Other : kKeyPlaces)
            if (Other.Number != Key.Number) {
                EXPECT_FALSE(Key.Rect.intersects(Other.Rect)) << Key.Number << " " << Other.Number;
            }
        EXPECT_FALSE(Key.Rect.intersects(kDisplayRect)) << Key.Number;
        EXPECT_FALSE(Key.Rect.intersects(kMascotRect)) << Key.Number;
        EXPECT_FALSE(Key.Rect.intersects(kBalloonRect)) << Key.Number;
    }
    EXPECT_EQ(Number, 23);
    EXPECT_EQ(kCellCount, 12);
}

}  // namespace
