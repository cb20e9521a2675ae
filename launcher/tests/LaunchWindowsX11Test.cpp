// The launcher's three windows in this process on a real X server, clicked with xdotool as a user
// would: programs that cannot be started (started for real), a close that takes its time (the
// program's window class held by this process), and the right button over every part of every
// layout. Sounds and message boxes are recorded.

#include "Fakes.h"
#include "IniFile.h"
#include "KdLaunch1.h"
#include "KdLaunch2.h"
#include "StartUp.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>
#include <climits>
#include <memory>

using namespace kd::launch;
using kd::fakes::waitFor;

namespace {

const QPoint kRoundAt(700, 60);
const QPoint kVerticalAt(900, 100);
const QPoint kHorizontalAt(300, 600);

QPoint placeOf(Layout l)
{
    switch (l) {
    case Layout::Vertical: return kVerticalAt;
    case Layout::Horizontal: return kHorizontalAt;
    case Layout::Round: break;
    }
    return kRoundAt;
}

void xdotool(const QStringList& args) { ASSERT_TRUE(kd::fakes::xdotool(args)); }

// Presses and releases button at the screen point, never taken for a double click.
void clickAt(QPoint at, int button = 1) { ASSERT_TRUE(kd::fakes::click(at, button)); }

// Counts the windows asked to close, and asks the X server's.
class CountingRegistry : public kd::WindowRegistry {
public:
    explicit CountingRegistry(kd::WindowRegistry* real) : real_(real) {}
    QStringList asked;

    bool exists(const QString& c) override { return real_->exists(c); }
    bool requestClose(const QString& c, int ms) override { return real_->requestClose(c, ms); }
    quint64 windowOf(const QString& c) override { return real_->windowOf(c); }
    quint64 askToClose(const QString& c) override
    {
        asked << c;
        return real_->askToClose(c);
    }

private:
    kd::WindowRegistry* real_;
};

class LaunchWindowsX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X server";
        kd::services().windows = real.windows;
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + "/";
        // The built pictures: the see-through parts of each layout as the user meets them.
        const QDir suite(qEnvironmentVariable("KD_SUITE_DIR"));
        for (const char* f : {"launch1.png", "launch2.png", "launch3.png", "snd1.wav", "snd2.wav", "snd3.wav", "snd4.wav"})
            ASSERT_TRUE(QFile::copy(suite.filePath(f), exeDir + f)) << f;
        kd::IniFile ini(exeDir + "KdLaunch.ini");
        for (Layout l : {Layout::Round, Layout::Vertical, Layout::Horizontal}) {
            const QString section = QStringLiteral("Form%1").arg(int(l));
            ini.writeInteger(section, "Left", placeOf(l).x());
            ini.writeInteger(section, "Top", placeOf(l).y());
        }
        ASSERT_TRUE(ini.updateFile());

        form1 = std::make_unique<TKdLaunch1>(exeDir);
        form1->show();
        form2 = std::make_unique<TKdLaunch2>(form1.get());
        form3 = std::make_unique<TKdLaunch3>(form1.get());
        ASSERT_TRUE(waitFor([this] { return !form1->Timer1->isActive() && onScreen(form1.get()); }, 10000));
    }

    void TearDown() override
    {
        form3.reset();
        form2.reset();
        form1.reset();
    }

    static bool exposed(QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

    // w is on the screen and, where a window manager runs, managed by it: a click that comes
    // while the manager is still taking the window in may be lost.
    static bool onScreen(QWidget* w)
    {
        if (!exposed(w)) return false;
        static const bool managed = kd::fakes::runTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        return !managed
               || kd::fakes::runTool("xprop", {"-id", QString::number(w->winId()), "WM_STATE"}).contains("Normal");
    }

    LaunchWindow* window(Layout l) const
    {
        switch (l) {
        case Layout::Vertical: return form2.get();
        case Layout::Horizontal: return form3.get();
        case Layout::Round: break;
        }
        return form1.get();
    }

    // The screen point of the middle of layout l's area for p.
    QPoint areaOf(Program p, Layout l = Layout::Round) const
    {
        for (const ClickArea& a : clickAreas(l))
            if (a.program == p) return placeOf(l) + a.rect.center();
        return {};
    }

    // Writes a program of the suite into the launcher's folder.
    void writeProgram(Program p, const QByteArray& bytes, QFile::Permissions mode)
    {
        const QString path = exeDir + programEntry(p).path;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.setPermissions(mode));
    }

    QTemporaryDir dir;
    QString exeDir;
    // The real services, then the recording ones in their place; the X server's window classes
    // stay.
    const kd::Services real = kd::services();
    kd::fakes::ScopedServices fakes;
    // Made as the program makes them: the round window, shown, then the bars.
    std::unique_ptr<TKdLaunch1> form1;
    std::unique_ptr<TKdLaunch2> form2;
    std::unique_ptr<TKdLaunch3> form3;
};

// A program that is missing, not executable, no program at all, or ends at once with an error:
// its area says which program could not be started and why, and plays no start sound.
TEST_F(LaunchWindowsX11, ProgramThatCannotStartIsToldWithoutTheStartSound)
{
    kd::services().processes = real.processes;  // started for real
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    writeProgram(Program::Clock, "Not a program, only words.\n", runnable);
    writeProgram(Program::Fancy, "#!/bin/sh\nexit 3\n", runnable);
    writeProgram(Program::Chaser, "#!/bin/sh\nkill -TERM $$\n", runnable);
    writeProgram(Program::Sweeper, "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        Program program;
        const char* text;
    };
    const Case cases[] = {
        {Program::Calc, "ポムニ電卓を起動できませんでした。\n%1KdCalc/KdCalc\nファイルまたはフォルダが見つかりません。"},
        {Program::Clock, "ポムニクロックを起動できませんでした。\n%1KdClock/KdClock\n実行できる形式のプログラムではありません。"},
        {Program::Sweeper, "ハキラを起動できませんでした。\n%1KdSweeper/KdSweeper\nアクセスする権限がありません。"},
        {Program::Fancy, "きまぐれポテリを起動できませんでした。\n%1KdFancy/KdFancy\n起動してすぐに終了しました（終了コード 3）。"},
        {Program::Chaser, "追っかけコロミを起動できませんでした。\n%1KdChaser/KdChaser\n起動してすぐに異常終了しました（シグナル 15）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(programEntry(c.program).path.toStdString());
        const size_t before = fakes.messages.shown.size();
        clickAt(areaOf(c.program));
        ASSERT_TRUE(waitFor([&] { return fakes.messages.shown.size() > before; }, 10000));
        EXPECT_EQ(fakes.messages.shown.back().text, QString::fromUtf8(c.text).arg(exeDir));
        EXPECT_EQ(fakes.messages.shown.back().icon, kd::MessageIcon::Error);
        EXPECT_FALSE(form1->Toggle.busy());
    }
    EXPECT_EQ(fakes.messages.shown.size(), std::size(cases));
    EXPECT_TRUE(fakes.sound.played.empty());
}

// A program that takes its time over a close request (a box of its own open): the launcher goes
// on answering meanwhile, and its area asks once, not again while the wait lasts.
TEST_F(LaunchWindowsX11, CloseThatTakesItsTimeLeavesTheLauncherAnswering)
{
    CountingRegistry windows(real.windows);
    kd::services().windows = &windows;
    qint64 now = 0;
    form1->Toggle.setClock([&now] { return now; });  // the wait's time passes when the test says

    // The calculator's window class, held here: a request reaches it and is only counted.
    auto calc = std::make_unique<QWidget>();
    int requests = 0;
    kd::registerWindowClass(calc.get(), "TKdCalc1", [&requests] { ++requests; });

    clickAt(areaOf(Program::Calc));
    ASSERT_TRUE(waitFor([&] { return requests == 1; }, 10000));
    EXPECT_TRUE(form1->Toggle.busy(Program::Calc));

    // The same area again, then the clock's: the clock starts at once, the calculator is not
    // asked again.
    clickAt(areaOf(Program::Calc));
    clickAt(areaOf(Program::Clock));
    ASSERT_TRUE(waitFor([&] { return !fakes.processes.started.empty(); }, 10000));
    EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdClock/KdClock");
    EXPECT_EQ(windows.asked, QStringList{"TKdCalc1"});
    // The right button too: the menu opens during the wait.
    clickAt(kRoundAt + QPoint(98, 92), 3);
    ASSERT_TRUE(waitFor([&] { return form1->PopupMenu1->isVisible(); }, 10000));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !form1->PopupMenu1->isVisible(); }, 10000));
    EXPECT_TRUE(form1->Toggle.busy(Program::Calc));

    // The wait over, the next click asks again; the window's going then ends the wait.
    now += LaunchToggle::kCloseWaitMs;
    ASSERT_TRUE(waitFor([&] { return !form1->Toggle.busy(Program::Calc); }, 10000));
    clickAt(areaOf(Program::Calc));
    ASSERT_TRUE(waitFor([&] { return requests == 2; }, 10000));
    EXPECT_EQ(windows.asked, (QStringList{"TKdCalc1", "TKdCalc1"}));
    calc.reset();
    ASSERT_TRUE(waitFor([&] { return !form1->Toggle.busy(Program::Calc); }, 10000));
    // The close sound twice; between them the clock's start sound, once its watch was over.
    const auto wave = [&](int n) {
        QFile f(exeDir + QStringLiteral("snd%1.wav").arg(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_EQ(fakes.sound.played.size(), 3u);
    EXPECT_EQ(fakes.sound.played[0].data, wave(2));
    EXPECT_EQ(fakes.sound.played[1].data, wave(1));
    EXPECT_EQ(fakes.sound.played[2].data, wave(2));
}

// The right button's release opens the menu over every program's picture, the exit's, the bare
// picture and the bars' clock, in each layout. Points on the see-through key colour belong to
// the desktop below and are left out.
TEST_F(LaunchWindowsX11, RightButtonOpensTheMenuOverEveryPartOfEveryLayout)
{
    const QImage pictures[] = {QImage(exeDir + "launch1.png"), QImage(exeDir + "launch2.png"), QImage(exeDir + "launch3.png")};
    const auto seen = [&](Layout l, QPoint p) { return pictures[int(l) - 1].pixel(p) != qRgb(0, 255, 0); };
    // The drawn pixel nearest to the middle of rect.
    const auto drawnIn = [&](Layout l, const QRect& rect) {
        QPoint best = rect.center();
        int bestDistance = INT_MAX;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const int d = (QPoint(x, y) - rect.center()).manhattanLength();
                if (d < bestDistance && seen(l, {x, y}) && areaAt(l, {x, y}) == areaAt(l, rect.center())) {
                    best = {x, y};
                    bestDistance = d;
                }
            }
        return best;
    };

    for (Layout l : {Layout::Round, Layout::Vertical, Layout::Horizontal}) {
        SCOPED_TRACE(int(l));
        if (l == Layout::Vertical) form1->N4->trigger();
        if (l == Layout::Horizontal) form1->N5->trigger();
        LaunchWindow* w = window(l);
        ASSERT_TRUE(waitFor([&] { return onScreen(w) && w->pos() == placeOf(l); }, 10000));

        struct Point {
            QString name;
            QPoint at;  // in the window
        };
        std::vector<Point> points;
        for (const ClickArea& a : clickAreas(l)) points.push_back({a.name, drawnIn(l, a.rect)});
        if (l == Layout::Round) points.push_back({"the bare picture", {98, 92}});
        if (const auto clock = clockText(l)) points.push_back({"the clock", clock->pos + QPoint(4, clock->pixelHeight / 2)});
        if (l == Layout::Vertical) points.push_back({"the bare bar", {30, 20}});
        if (l == Layout::Horizontal) points.push_back({"the bare bar", {200, 5}});

        for (const Point& p : points) {
            SCOPED_TRACE(p.name.toStdString());
            ASSERT_TRUE(seen(l, p.at));
            clickAt(placeOf(l) + p.at, 3);
            ASSERT_TRUE(waitFor([&] { return form1->PopupMenu1->isVisible(); }, 10000));
            // At the pointer: below it, or above it where the screen ends, and along it.
            const QRect menu = form1->PopupMenu1->geometry();
            const QPoint at = placeOf(l) + p.at;
            EXPECT_TRUE(menu.top() == at.y() || menu.bottom() + 1 == at.y()) << menu.top() << " " << menu.bottom();
            EXPECT_TRUE(menu.left() <= at.x() && at.x() <= menu.right() + 1) << menu.left() << " " << menu.right();
            xdotool({"key", "Escape"});
            ASSERT_TRUE(waitFor([&] { return !form1->PopupMenu1->isVisible(); }, 10000));
        }
    }
    EXPECT_TRUE(fakes.processes.started.empty());  // the right button starts nothing
    EXPECT_TRUE(fakes.windows.closeRequests.isEmpty());
}

}  // namespace
