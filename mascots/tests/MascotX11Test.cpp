// The mascots on a real X display: the face turning as the real pointer moves around it, the
// programs themselves started from a copy of their folders, the walker reaching the pointer and
// standing still, and screenshots of what the screen showed.
//
// The pointer is moved with "xdotool mousemove_relative", which moves it as a mouse does.

#include "IniFile.h"
#include "KdFancy1.h"
#include "ProgramUnderTest.h"
#include "Services.h"
#include "TrayIcon.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kd::fakes::kLongWait;
using kd::fakes::keepScreenShot;
using kd::fakes::screenShot;
using kd::fakes::serve;
using kd::fakes::waitFor;
using kd::fakes::xdotool;
using kd::testing::ProgramUnderTest;

QString folderOf(const char* program)
{
    return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QLatin1String(program));
}

QImage frame(const char* program, const QString& file)
{
    return QImage(QDir(folderOf(program)).filePath(file), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// Pixels where the screen at `at` differs from the frame: the figure's pixels must show as drawn,
// and no pixel around the figure may show the window's white.
int differences(const QImage& shot, QPoint at, const QImage& picture)
{
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            const QRgb got = shot.pixel(at + QPoint(x, y)) | 0xFF000000u;
            if (qAlpha(want) == 255 ? got != (want | 0xFF000000u) : got == 0xFFFFFFFFu) ++wrong;
        }
    return wrong;
}

bool shows(QPoint at, const QImage& picture) { return differences(screenShot(), at, picture) == 0; }

void moveBy(int dx, int dy)
{
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", QString::number(dx), QString::number(dy)}));
}

// Puts the pointer at p: a jump near it, then a real move onto it.
void pointerTo(QPoint p)
{
    ASSERT_TRUE(xdotool({"mousemove", QString::number(p.x() - 7), QString::number(p.y() - 5)}));
    moveBy(7, 5);
    ASSERT_TRUE(waitFor([&] { return QCursor::pos() == p; }, kLongWait)) << "pointer at " << p.x() << "," << p.y();
}

// The place of the shown window of another process with this class and size.
QPoint placeOf(const QString& className, QSize size)
{
    const kd::fakes::ShownWindow w = kd::fakes::shownWindow([&](const kd::fakes::ShownWindow& s) {
        return kd::fakes::ofClass(className)(s) && s.geometry.size() == size;
    });
    return w ? w.geometry.topLeft() : QPoint(-1, -1);
}

QPoint walkerPlace() { return placeOf("TKdChaser1", QSize(90, 90)); }

class MascotX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }
};

TEST_F(MascotX11Test, TheFaceTurnsAsThePointerGoesRoundIt)
{
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath("KdFancy.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Form1]\r\nLeft=300\r\nTop=300\r\n");
    }
    TKdFancy1::Setup setup;
    setup.settingsFile = dir.filePath("KdFancy.ini");
    setup.pictureFolder = folderOf("KdFancy");
    TKdFancy1 form(setup);
    form.show();
    const WId id = form.winId();
    ASSERT_TRUE(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& w) { return w.id == id; }));
    form.timer(1)->stop();  // the test ticks it
    const QPoint at(300, 300);
    EXPECT_TRUE(waitFor([&] { return shows(at, frame("KdFancy", "face1.png")); }, kLongWait));
    EXPECT_TRUE(waitFor([&] { return form.trayIcon()->isDocked(); }, kLongWait)) << "no icon in the tray";

    pointerTo(QPoint(352, 352));  // on the face's centre
    for (int i = 0; i < 20; ++i) form.Timer1Timer();  // the blinking half of the cycle

    // Once round the face, 100 px from its centre, from above clockwise.
    struct Step {
        int dx, dy;
        const char* picture;
    };
    const Step round[] = {
        {0, -100, "face3.png"},  {100, 0, "face4.png"},   {0, 100, "face5.png"},
        {0, 100, "face6.png"},   {-100, 0, "face7.png"},  {-100, 0, "face8.png"},
        {0, -100, "face9.png"},  {0, -100, "face10.png"},
    };
    QPoint pointer(352, 352);
    for (const Step& s : round) {
        moveBy(s.dx, s.dy);
        pointer += QPoint(s.dx, s.dy);
        ASSERT_TRUE(waitFor([&] { return QCursor::pos() == pointer; }, kLongWait));
        form.Timer1Timer();
        const QImage expected = frame("KdFancy", s.picture);
        EXPECT_TRUE(waitFor([&] { return shows(at, expected); }, kLongWait)) << s.picture;
        keepScreenShot(screenShot().copy(QRect(at - QPoint(10, 10), QSize(125, 125))),
                       QStringLiteral("kdfancy-x11-%1").arg(QLatin1String(s.picture)));
    }
}

TEST_F(MascotX11Test, TheProgramLooksAtThePointerAfterItsBlinkingAndSavesWhenClosed)
{
    ProgramUnderTest program("KdFancy");
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.writeFile("KdFancy.ini", "[Form1]\r\nLeft=400\r\nTop=300\r\n"));
    ASSERT_FALSE(kd::x11::findClass("TKdFancy1")) << "a KdFancy runs already";
    pointerTo(QPoint(200, 352));  // left of the face

    QProcess& fancy = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow("TKdFancy1"));
    const QPoint at(400, 300);
    EXPECT_TRUE(waitFor([&] { return shows(at, frame("KdFancy", "face1.png")); }, kLongWait));
    // Twenty ticks of 500 ms blinking, then the face turns left.
    EXPECT_TRUE(waitFor([&] { return shows(at, frame("KdFancy", "face9.png")); }, 10000 + kLongWait));
    moveBy(252, -152);  // now above it
    EXPECT_TRUE(waitFor([&] { return shows(at, frame("KdFancy", "face3.png")); }, kLongWait));
    keepScreenShot(screenShot().copy(QRect(at - QPoint(10, 10), QSize(125, 125))), "kdfancy-x11-program.png");

    // A second start ends at once.
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdFancy1", kLongWait));
    ASSERT_TRUE(program.ends(fancy));
    const kd::IniFile ini = program.settings();
    EXPECT_EQ(ini.readInteger("Form1", "Left", -1), 400);
    EXPECT_EQ(ini.readInteger("Flag", "2", -1), 0);
}

TEST_F(MascotX11Test, TheWalkerReachesThePointerAndStandsStill)
{
    ProgramUnderTest program("KdChaser");
    ASSERT_TRUE(program.isValid());
    // Accelerated, so that the walk takes a few seconds.
    ASSERT_TRUE(program.writeFile("KdChaser.ini", "[Form1]\r\nLeft=520\r\nTop=420\r\n[Flag]\r\n5=1\r\n"));
    ASSERT_FALSE(kd::x11::findClass("TKdChaser1")) << "a KdChaser runs already";
    pointerTo(QPoint(160, 150));
    const QPoint target(180, 150);  // left half: 20 px right of it; upper half: at its height

    QProcess& chaser = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow("TKdChaser1"));
    EXPECT_TRUE(waitFor([] { return walkerPlace().x() < 500; }, kLongWait)) << "it does not walk";
    const QPoint midway = walkerPlace();
    keepScreenShot(screenShot().copy(QRect(midway - QPoint(20, 20), QSize(130, 130))), "kdchaser-x11-walking.png");

    auto near = [&](QPoint p) {
        return std::abs(p.x() - target.x()) <= 5 && std::abs(p.y() - target.y()) <= 5;
    };
    ASSERT_TRUE(waitFor([&] { return near(walkerPlace()); }, 20000 + kLongWait))
        << "it stopped at " << walkerPlace().x() << "," << walkerPlace().y();

    // There: no further step and no redraw while a second and a half go by.
    const QPoint there = walkerPlace();
    const QImage first = screenShot().copy(QRect(there, QSize(90, 90)));
    serve(1500);
    EXPECT_EQ(walkerPlace(), there);
    EXPECT_EQ(screenShot().copy(QRect(there, QSize(90, 90))), first);
    keepScreenShot(screenShot().copy(QRect(there - QPoint(20, 20), QSize(130, 130))), "kdchaser-x11-arrived.png");

    // The pointer goes to the right half: the walker turns round and follows.
    moveBy(500, 0);
    EXPECT_TRUE(waitFor([&] { return walkerPlace().x() > there.x() + 20; }, kLongWait));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdChaser1", kLongWait));
    ASSERT_TRUE(program.ends(chaser));
    const kd::IniFile ini = program.settings();
    EXPECT_GT(ini.readInteger("Form1", "Left", -1), there.x());
    EXPECT_EQ(ini.readInteger("Flag", "5", -1), 1);
    EXPECT_EQ(ini.readInteger("Flag", "1", -1), 0);
}

}  // namespace
