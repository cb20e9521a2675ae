// The desktop's wallpaper setter with its commands and its root window faked: the picture is
// checked first, the desktop's settings come before the root window, and the root window gets the
// picture zoomed to cover it.

#include "X11DesktopLook.h"
#include "testing/ShellFakes.h"

#include <QFile>
#include <QPainter>

#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kd::X11DesktopLook;
using kd::fakes::FakeCommandRunner;
using kd::shell::CommandResult;
using kd::shell::DesktopFamily;
using Outcome = kd::shell::WallpaperResult::Outcome;

namespace {

// Left half red, right half blue, 400 x 100.
QImage halves()
{
    // The colours meet at column 200, the exact middle, so a crop that takes the same from both
    // sides still shows half red and half blue.
    QImage img(400, 100, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 200, 100, Qt::red);
    p.fillRect(200, 0, 200, 100, Qt::blue);
    return img;
}

// Stands in for the root window: function() gives a setter that keeps each picture it is handed,
// in order, and answers with succeed.
struct RootRecorder {
    std::vector<QImage> pictures;
    bool succeed = true;
    X11DesktopLook::RootPicture function()
    {
        // The lambda holds this, so the recorder must outlive the objects given the function.
        // succeed is read at the time of the call, so a test can change it between calls.
        return [this](const QImage& picture, QString* error) {
            pictures.push_back(picture);
            // The picture is already recorded at this point, so a refused call counts in pictures
            // too. error is written only on refusal and must then point to a string.
            if (!succeed) *error = QStringLiteral("refused");
            return succeed;
        };
    }
};

class DesktopLookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeCommandRunner runner;
    RootRecorder root;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    QString picture = dir.filePath(QStringLiteral("paper01.jpg"));

    bool covered = false;  // a desktop window lies over the root window

    // JPEG is lossy, so tests that look at this file's colours compare with a threshold, not with
    // exact values. If the save fails here, the test body does not run.
    void SetUp() override { ASSERT_TRUE(halves().save(picture, "JPG", 95)); }
    X11DesktopLook look(DesktopFamily family)
    {
        // Each call makes a new object for a 200 x 200 screen, while runner, root and covered
        // belong to the fixture and carry over from call to call.
        return X11DesktopLook(runner, family, root.function(), QSize(200, 200), [this] { return covered; });
    }
};

}  // namespace

TEST_F(DesktopLookTest, AMissingOrDamagedPictureChangesNothing)
{
    QFile damaged(dir.filePath(QStringLiteral("damaged.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first bytes are those of a JPEG file, so a look at the beginning alone would take this
    // for a picture.
    damaged.write("\xFF\xD8\xFF\xE0 not really a picture");
    damaged.close();
    // A whole picture cut short: it decodes, mostly grey.
    QFile whole(picture);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile truncated(dir.filePath(QStringLiteral("truncated.jpg")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes.left(bytes.size() / 3));
    truncated.close();
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing.jpg")), damaged.fileName(), truncated.fileName()}) {
        // Gnome has a setting of its own and Unknown has none, so the check of the picture is seen
        // to come before both ways of setting it.
        for (DesktopFamily family : {DesktopFamily::Gnome, DesktopFamily::Unknown}) {
            const kd::shell::WallpaperResult r = look(family).setWallpaper(path);
            EXPECT_EQ(r.outcome, Outcome::PictureUnreadable) << path.toStdString();
            EXPECT_TRUE(r.detail.startsWith(path)) << r.detail.toStdString();
        }
    }
    // Counted over all six calls: no command was run and no picture reached the root window.
    EXPECT_TRUE(runner.ran.empty());
    EXPECT_TRUE(root.pictures.empty());
}

TEST_F(DesktopLookTest, TheDesktopsOwnSettingComesFirst)
{
    // The fake's values are kept under the schema and the key with a space between them.
    kd::fakes::FakeGsettings mate;
    mate.values[QStringLiteral("org.mate.background picture-options")] = QStringLiteral("zoom");
    mate.values[QStringLiteral("org.mate.background picture-filename")] = QString();
    // std::ref makes the runner work on this very object, so the new value can be read from mate
    // below; a copy would keep the change to itself.
    runner.answer = std::ref(mate);
    EXPECT_EQ(look(DesktopFamily::Mate).setWallpaper(picture).outcome, Outcome::Set);
    EXPECT_EQ(mate.values[QStringLiteral("org.mate.background picture-filename")], picture);
    EXPECT_TRUE(root.pictures.empty());

    // The desktop refuses: said, and the root window is left alone.
    runner.answer = [](const kd::fakes::RanCommand& c) {
        CommandResult r;
        r.started = true;
        // Only "set" fails; other commands end with 0 and empty output. value(0) gives an empty
        // string when there are no arguments.
        r.exitCode = c.arguments.value(0) == QLatin1String("set") ? 1 : 0;
        r.errors = "locked";
        return r;
    };
    const kd::shell::WallpaperResult refused = look(DesktopFamily::Mate).setWallpaper(picture);
    // A refusal ends the attempt, and the command's error output becomes the detail. That differs
    // from a gsettings that is not there, where the root window is tried next.
    EXPECT_EQ(refused.outcome, Outcome::NotSet);
    EXPECT_EQ(refused.detail, QStringLiteral("locked"));
    EXPECT_TRUE(root.pictures.empty());
}

TEST_F(DesktopLookTest, WithoutADesktopSettingTheRootWindowShowsThePictureZoomed)
{
    runner.answer = [](const kd::fakes::RanCommand&) { return CommandResult{}; };  // no gsettings
    for (DesktopFamily family : {DesktopFamily::Unknown, DesktopFamily::Gnome}) {
        // The recorder is shared by both rounds, so it is emptied for the count of one to hold in
        // each.
        root.pictures.clear();
        EXPECT_EQ(look(family).setWallpaper(picture).outcome, Outcome::Set);
        ASSERT_EQ(root.pictures.size(), 1u);
        const QImage shown = root.pictures[0];
        EXPECT_EQ(shown.size(), QSize(200, 200));
        // 400 x 100 zoomed to cover 200 x 200 is 800 x 200; its middle 200 columns are shown.
        EXPECT_GT(qRed(shown.pixel(50, 100)), 200);
        // The crop begins at column 300 of 800, so column 50 shows 350, which is 175 in the
        // original and red; column 150 shows 450, originally 225 and blue.
        EXPECT_GT(qBlue(shown.pixel(150, 100)), 200);
    }
    root.succeed = false;
    const kd::shell::WallpaperResult r = look(DesktopFamily::Unknown).setWallpaper(picture);
    EXPECT_EQ(r.outcome, Outcome::NotSet);
    EXPECT_EQ(r.detail, QStringLiteral("refused"));
}

TEST_F(DesktopLookTest, ASettingThatDoesNotTakeFallsBackToTheRootWindow)
{
    // GNOME's gsettings without its settings service: it says yes and keeps nothing.
    kd::fakes::FakeGsettings gnome;
    gnome.setsAreLost = true;
    gnome.values[QStringLiteral("org.gnome.desktop.background picture-options")] = QStringLiteral("zoom");
    gnome.values[QStringLiteral("org.gnome.desktop.background picture-uri")] = QStringLiteral("file:///old.jpg");
    runner.answer = std::ref(gnome);
    // The command's success is not enough to count as set: the value did not change, and the
    // outcome is Set only because the root window took the picture.
    EXPECT_EQ(look(DesktopFamily::Gnome).setWallpaper(picture).outcome, Outcome::Set);
    EXPECT_EQ(gnome.values[QStringLiteral("org.gnome.desktop.background picture-uri")], QStringLiteral("file:///old.jpg"));
    ASSERT_EQ(root.pictures.size(), 1u);
    EXPECT_EQ(root.pictures[0].size(), QSize(200, 200));
}

TEST_F(DesktopLookTest, ARootPictureUnderTheDesktopsOwnBackgroundIsSaidToBeCovered)
{
    runner.answer = [](const kd::fakes::RanCommand&) { return CommandResult{}; };  // no desktop settings
    covered = true;
    EXPECT_EQ(look(DesktopFamily::Unknown).setWallpaper(picture).outcome, Outcome::Covered);
    EXPECT_EQ(root.pictures.size(), 1u);  // there all the same, for when the desktop goes
    covered = false;
    // The same call with nothing over the root window gives Set, so covered alone makes the
    // difference.
    EXPECT_EQ(look(DesktopFamily::Unknown).setWallpaper(picture).outcome, Outcome::Set);
}

TEST(DesktopLookZoom, CoversAndKeepsTheMiddle)
{
    const QImage z = X11DesktopLook::zoomed(halves(), QSize(100, 50));  // same shape: all of it
    EXPECT_EQ(z.size(), QSize(100, 50));
    // Half size, 200 x 50, is the smallest that covers 100 x 50, and its columns 50 to 149 remain.
    // Column 10 is then 120 in the original, red, and column 90 is 280, blue. No JPEG lies
    // between, so the colours are exact.
    EXPECT_EQ(z.pixel(10, 25), qRgb(255, 0, 0));
    EXPECT_EQ(z.pixel(90, 25), qRgb(0, 0, 255));
    // A null picture stays null; it does not become a blank one of the size asked for.
    EXPECT_TRUE(X11DesktopLook::zoomed(QImage(), QSize(10, 10)).isNull());
    // Covering 30 x 300 takes three times the size, 1200 x 300, of which only 30 columns remain;
    // the result still has exactly the size asked for.
    EXPECT_EQ(X11DesktopLook::zoomed(halves(), QSize(30, 300)).size(), QSize(30, 300));
}
