// The suite's built programs under the rules of their shell, on a real X server, as a user, the
// launcher, the system and the session meet them:
//   - every character window comes up wholly on the screen, whatever place its settings hold
//   - SIGTERM and SIGHUP end each program after its save
//   - a close request (the launcher's, or a window manager's through the frame) and a signal end a
//     program within 2 s also while one of its boxes or dialogs is open, after its save
//   - the X server killed under a running program: the program saves before it ends

#include "CalcPictures.h"
#include "IniFile.h"
#include "ProgramUnderTest.h"
#include "Services.h"
#include "TestSessionManager.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using kd::fakes::waitFor;
using kd::testing::ProgramUnderTest;

// Runs a tool on a display (empty: the tests' own) and returns what it printed.
QString tool(const QString& program, const QStringList& args, const QString& display = {})
{
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    waitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

QRect geometryOf(const QString& window, const QString& display = {})
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, display);
    auto value = [&info](const char* label) {
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

// The program's main window among the visible windows of its class (its tray icon and boxes carry
// the class too): the largest one.
QString mainWindowOf(const QString& cls, const QString& display = {})
{
    QString best;
    int bestArea = 0;
    for (const QString& w : lines(tool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                        QLatin1Char('^') + cls + QLatin1Char('$')},
                                       display))) {
        const QRect r = geometryOf(w, display);
        if (r.width() * r.height() > bestArea) {
            best = w;
            bestArea = r.width() * r.height();
        }
    }
    return best;
}

// A visible window of the process whose window-manager state or type holds what.
QString windowOfProcess(const QProcess& p, const QString& property, const QString& what, const QString& display = {})
{
    for (const QString& w : lines(tool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(p.processId())},
                                       display)))
        if (tool(QStringLiteral("xprop"), {QStringLiteral("-id"), w, property}, display).contains(what)) return w;
    return {};
}

// A menu of the process is open: a popup window, which the window manager never handles.
bool menuOpen(const QProcess& p, const QString& display = {})
{
    for (const QString& w : lines(tool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(p.processId())},
                                       display)))
        if (tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), w}, display).contains(QLatin1String("Override Redirect State: yes")))
            return true;
    return false;
}

QString modalWindowOf(const QProcess& p)
{
    return windowOfProcess(p, QStringLiteral("_NET_WM_STATE"), QStringLiteral("_NET_WM_STATE_MODAL"));
}

void xdotool(const QStringList& args) { ASSERT_TRUE(kd::fakes::xdotool(args)) << args.join(' ').toStdString(); }

// Opens a menu with the right button at p (or with keys) and chooses an item by its access key.
void chooseFromMenu(const QProcess& program, const std::function<void()>& open, const QString& key)
{
    open();
    ASSERT_TRUE(waitFor([&] { return menuOpen(program); }, 8000)) << "no menu";
    xdotool({QStringLiteral("key"), key});
}

void rightClickAt(QPoint p)
{
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("3")});
}

QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void saveScreenshot(const QString& name)
{
    screenshot().save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath())).filePath(name));
}

// A program of the suite: its executable, its folder below the suite and its main window's class.
struct Program {
    const char* name;
    const char* folder;
    const char* cls;
};

const Program kClock{"KdClock", "KdClock", "TKdClock1"};
const Program kCalc{"KdCalc", "KdCalc", "TKdCalc1"};
const Program kSweeper{"KdSweeper", "KdSweeper", "TKdSweeper1"};
const Program kNews{"KdNews", "KdNews", "TKdNews1"};
const Program kFancy{"KdFancy", "KdFancy", "TKdFancy1"};
const Program kChaser{"KdChaser", "KdChaser", "TKdChaser1"};
const Program kLaunch{"KdLaunch", ".", "TKdLaunch1"};
const Program kCalendar{"KdCalendar", "KdCalendar", "TKdCalendar1"};
const Program kDiary{"KdDiary", "KdDiary", "TKdDiary_ma"};

const Program kCharacterPrograms[] = {kClock, kCalc, kSweeper, kNews, kFancy, kChaser, kLaunch, kCalendar};

// The settings each program starts with, its window at (130, 140). The news ticker fetches
// nothing (its server would be outside), the walking mascot stands still.
QByteArray placedAt(const Program& p, int left = 130, int top = 140)
{
    QByteArray s = "[Form1]\r\nLeft=" + QByteArray::number(left) + "\r\nTop=" + QByteArray::number(top) + "\r\n";
    if (p.cls == kNews.cls) s += "0=1\r\n";
    if (p.cls == kChaser.cls) s += "[Flag]\r\n1=1\r\n";
    return s;
}

// One run of a program from a copy of the suite.
class ProgramRun {
public:
    explicit ProgramRun(const Program& p, const QString& display = {}) : program_(p), suite_(p.name, p.folder), display_(display) {}

    bool valid() const { return suite_.isValid(); }
    QString settingsFile() const { return suite_.settingsFile(); }
    kd::IniFile settings() const { return suite_.settings(); }
    QString path(const QString& relative) const { return suite_.path(relative); }
    bool writeSettings(const QByteArray& bytes) const { return suite_.writeFile(QLatin1String(program_.name) + ".ini", bytes); }
    bool writeFile(const QString& relative, const QByteArray& bytes) const { return suite_.writeFile(relative, bytes); }

    // The session manager the program is to meet (SESSION_MANAGER).
    void setSessionManager(const QString& address) { sessionManager_ = address; }

    QProcess& start()
    {
        const QByteArray ownDisplay = qgetenv("DISPLAY");
        if (!display_.isEmpty()) qputenv("DISPLAY", display_.toLocal8Bit());
        if (!sessionManager_.isEmpty()) qputenv("SESSION_MANAGER", sessionManager_.toLocal8Bit());
        process_ = &suite_.start();
        qputenv("DISPLAY", ownDisplay);
        qunsetenv("SESSION_MANAGER");
        return *process_;
    }
    QProcess& process() const { return *process_; }

    // Waits for the main window to show; its id, or empty.
    QString waitForWindow()
    {
        QString w;
        waitFor([&] { return !(w = mainWindowOf(QLatin1String(program_.cls), display_)).isEmpty(); }, 15000);
        return w;
    }

    // The launcher writes its settings once it has started: the file is there before a test
    // takes it away to see the next save. The others read theirs again while they finish starting
    // (the calendar as it first paints): the window has answered two pings when that is done.
    void removeSettingsOnceStarted(const QString& window)
    {
        ASSERT_TRUE(kd::fakes::settled(window.toULong(), display_));
        if (program_.cls == kLaunch.cls) {
            ASSERT_TRUE(waitFor([&] { return settings().valueExists(QStringLiteral("flg"), QStringLiteral("1")); }, 8000));
        }
        QFile::remove(settingsFile());
    }

    // Lets the diary in at its gate (no password) and types text into its page; its main window.
    QString enterDiaryAndType(const QString& text)
    {
        QString gate;
        waitFor([&] { return !(gate = mainWindowOf(QStringLiteral("TKdDiary_ps"), display_)).isEmpty(); }, 15000);
        if (gate.isEmpty()) return {};
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), gate}, display_);
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, display_);
        const QString main = waitForWindow();
        if (main.isEmpty()) return {};
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), main}, display_);
        tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, display_);
        return main;
    }
    QString diaryPage() const
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        return kd::IniFile(path(QStringLiteral("Diary/") + today + QStringLiteral("/Diary1.ini")))
            .readString(QStringLiteral("Memo"), QStringLiteral("0"));
    }

private:
    Program program_;
    ProgramUnderTest suite_;
    QString display_;
    QString sessionManager_;
    QProcess* process_ = nullptr;
};

// An X server of a test's own, to be killed under a program.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const QString file = dir_.filePath(QStringLiteral("display"));
        server_.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                             QStringLiteral("exec Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>") + file});
        waitFor([&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) && !(name_ = QString::fromLatin1(f.readAll()).trimmed()).isEmpty();
        }, 10000);
        if (!name_.isEmpty()) name_.prepend(QLatin1Char(':'));
    }
    ~PrivateDisplay() { kill(); }

    const QString& name() const { return name_; }
    void kill()
    {
        if (server_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(server_.processId()), SIGKILL);
        server_.waitForFinished(5000);
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString name_;
};

class ShellX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }
};

}  // namespace

TEST_F(ShellX11, EveryCharacterWindowComesUpWhollyOnTheScreenFromAPlaceStoredOffIt)
{
    struct Case {
        const char* name;
        Program program;
        QByteArray settings;
        const char* section;  // where the window's place is kept
    };
    const QByteArray off = "[Form1]\r\nLeft=99999\r\nTop=-5000\r\n";
    const Case cases[] = {
        {"clock", kClock, off, "Form1"},
        {"calculator", kCalc, off, "Form1"},
        {"cleaner", kSweeper, off, "Form1"},
        {"news ticker", kNews, off + "0=1\r\n", "Form1"},
        {"face-turning mascot", kFancy, off, "Form1"},
        {"walking mascot, stopped", kChaser, off + "[Flag]\r\n1=1\r\n", "Form1"},
        {"launcher", kLaunch, off, "Form1"},
        {"calendar", kCalendar, off, "Form1"},
        {"calendar, compact strip", kCalendar, "[Compact]\r\nFlag=1\r\n[Form2]\r\nLeft=99999\r\nTop=-5000\r\n", "Form2"},
        {"calendar, picture only", kCalendar, "[Calendar]\r\nFlag=0\r\n" + off, "Form1"},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        ProgramRun run(c.program);
        ASSERT_TRUE(run.valid()) << c.name;
        ASSERT_TRUE(run.writeSettings(c.settings)) << c.name;
        QProcess& p = run.start();
        const QString window = run.waitForWindow();
        ASSERT_FALSE(window.isEmpty()) << c.name;
        const QRect shown = geometryOf(window);
        EXPECT_TRUE(screen.contains(shown)) << c.name << ": " << shown.x() << "," << shown.y() << " "
                                            << shown.width() << "x" << shown.height();
        saveScreenshot(QStringLiteral("shell-offscreen-%1.png").arg(QString::fromUtf8(c.name).replace(' ', '-').remove(',')));

        // Closed, it keeps the place it came up at.
        EXPECT_TRUE(kd::services().windows->requestClose(QLatin1String(c.program.cls), 8000)) << c.name;
        ASSERT_TRUE(ProgramUnderTest::ends(p)) << c.name;
        const kd::IniFile ini = run.settings();
        EXPECT_EQ(ini.readInteger(QLatin1String(c.section), QStringLiteral("Left"), -1), shown.x()) << c.name;
        EXPECT_EQ(ini.readInteger(QLatin1String(c.section), QStringLiteral("Top"), -1), shown.y()) << c.name;
    }
}

TEST_F(ShellX11, TheDiarysWindowComesUpWhollyOnTheScreenFromAPlaceStoredOffIt)
{
    const QString settings = QStringLiteral("Diary/folvex.ini");
    ProgramRun run(kDiary);
    ASSERT_TRUE(run.valid());
    ASSERT_TRUE(run.writeFile(settings, "[Form]\r\nLeft=99999\r\nTop=-5000\r\nHeight=600\r\nWidth=500\r\n"));
    QProcess& p = run.start();
    const QString window = run.enterDiaryAndType(QStringLiteral("x"));
    ASSERT_FALSE(window.isEmpty());
    const QRect shown = geometryOf(window);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    saveScreenshot(QStringLiteral("shell-offscreen-diary.png"));

    // Closed, it keeps the place it came up at.
    EXPECT_TRUE(kd::services().windows->requestClose(QLatin1String(kDiary.cls), 8000));
    ASSERT_TRUE(ProgramUnderTest::ends(p));
    const kd::IniFile ini(run.path(settings));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1), shown.x());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), shown.y());
}

TEST_F(ShellX11, SigtermAndSighupEndEveryProgramAfterItsSave)
{
    for (const Program& program : kCharacterPrograms) {
        for (const int signal : {SIGTERM, SIGHUP}) {
            const std::string name = std::string(program.name) + (signal == SIGTERM ? " SIGTERM" : " SIGHUP");
            ProgramRun run(program);
            ASSERT_TRUE(run.valid()) << name;
            ASSERT_TRUE(run.writeSettings(placedAt(program))) << name;
            QProcess& p = run.start();
            const QString window = run.waitForWindow();
            ASSERT_FALSE(window.isEmpty()) << name;
            run.removeSettingsOnceStarted(window);

            ::kill(pid_t(p.processId()), signal);
            ASSERT_TRUE(ProgramUnderTest::ends(p)) << name;
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
            EXPECT_EQ(p.exitCode(), 0) << name;
            const kd::IniFile ini = run.settings();
            EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 130) << name;
            EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), 140) << name;
        }
    }
}

// A box or dialog open: the close request, however it comes, answers it and the program ends
// within 2 s, having saved. The diary keeps the text typed on its shown page.
TEST_F(ShellX11, ABoxOrDialogOpenIsAnsweredAndTheProgramEndsWithin2sAfterItsSave)
{
    enum class Way { Launcher, Frame, Sigterm, Sighup };
    struct Case {
        const char* name;
        Program program;
        QByteArray settings;
        std::function<void(ProgramRun&, const QString& window)> open;
        Way way;
    };
    const auto newsMenu = [](ProgramRun& run, const QString& window, const char* key) {
        const QRect at = geometryOf(window);
        chooseFromMenu(run.process(), [&] { rightClickAt(at.topLeft() + QPoint(175, 300)); }, QLatin1String(key));
    };
    const auto calcKeys = [](ProgramRun&, const QString& window, std::initializer_list<int> numbers) {
        const QRect at = geometryOf(window);
        for (const int n : numbers) {
            const QPoint p = at.topLeft() + kd::calc::kKeyPlaces[n - 1].Rect.center();
            xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
        }
    };
    const auto diaryMenu = [](ProgramRun& run, const QString&, const char* menu, const char* item) {
        chooseFromMenu(run.process(), [&] { xdotool({"key", QLatin1String(menu)}); }, QLatin1String(item));
    };
    const QByteArray placed = "[Form1]\r\nLeft=130\r\nTop=140\r\n";
    const Case cases[] = {
        // The download fails at start (nothing listens on port 9): its error box comes up at once.
        {"news ticker, error box, the launcher", kNews, placed + "NewsServer=http://127.0.0.1:9/\r\n",
         [](ProgramRun&, const QString&) {}, Way::Launcher},
        {"news ticker, error box, SIGTERM", kNews, placed + "NewsServer=http://127.0.0.1:9/\r\n",
         [](ProgramRun&, const QString&) {}, Way::Sigterm},
        {"news ticker, colour dialog, the frame", kNews, placed + "0=1\r\n",
         [&](ProgramRun& r, const QString& w) { newsMenu(r, w, "c"); }, Way::Frame},
        // 3 − 5 = √ shows the error, M+ on it raises the conversion error's box.
        {"calculator, error box, the frame", kCalc, placed,
         [&](ProgramRun& r, const QString& w) { calcKeys(r, w, {3, 14, 5, 12, 19, 20}); }, Way::Frame},
        {"calculator, about box, the launcher", kCalc, placed,
         [](ProgramRun& run, const QString& window) {
             const QRect at = geometryOf(window);
             chooseFromMenu(run.process(), [&] { rightClickAt(at.topLeft() + QPoint(150, 16)); }, QStringLiteral("v"));
         },
         Way::Launcher},
        {"calculator, error box, SIGHUP", kCalc, placed,
         [&](ProgramRun& r, const QString& w) { calcKeys(r, w, {3, 14, 5, 12, 19, 20}); }, Way::Sighup},
        {"diary, body-text search, the launcher", kDiary, {},
         [&](ProgramRun& r, const QString& w) { diaryMenu(r, w, "alt+s", "m"); }, Way::Launcher},
        {"diary, page deletion question, the frame", kDiary, {},
         [&](ProgramRun& r, const QString& w) { diaryMenu(r, w, "alt+f", "d"); }, Way::Frame},
        {"diary, body-text search, SIGTERM", kDiary, {},
         [&](ProgramRun& r, const QString& w) { diaryMenu(r, w, "alt+s", "m"); }, Way::Sigterm},
    };
    for (const Case& c : cases) {
        ProgramRun run(c.program);
        ASSERT_TRUE(run.valid()) << c.name;
        const bool diary = c.program.cls == kDiary.cls;
        if (!diary) {
            ASSERT_TRUE(run.writeSettings(c.settings)) << c.name;
        }
        QProcess& p = run.start();
        const QString window = diary ? run.enterDiaryAndType(QStringLiteral("typed before the close")) : run.waitForWindow();
        ASSERT_FALSE(window.isEmpty()) << c.name;
        c.open(run, window);
        ASSERT_TRUE(waitFor([&] { return !modalWindowOf(p).isEmpty(); }, 15000)) << c.name << ": nothing open";
        saveScreenshot(QStringLiteral("shell-open-%1.png").arg(c.program.name));
        if (!diary) QFile::remove(run.settingsFile());

        QElapsedTimer took;
        took.start();
        switch (c.way) {
        case Way::Launcher:
            EXPECT_TRUE(kd::services().windows->requestClose(QLatin1String(c.program.cls), 5000)) << c.name;
            break;
        case Way::Frame: EXPECT_TRUE(kd::x11::sendCloseRequest(window.toULong())) << c.name; break;
        case Way::Sigterm: ::kill(pid_t(p.processId()), SIGTERM); break;
        case Way::Sighup: ::kill(pid_t(p.processId()), SIGHUP); break;
        }
        ASSERT_TRUE(ProgramUnderTest::ends(p, 10000)) << c.name;
        EXPECT_LT(took.elapsed(), 2000) << c.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(p.exitCode(), 0) << c.name;
        if (diary) {
            EXPECT_EQ(run.diaryPage(), QStringLiteral("typed before the close")) << c.name;
        } else {
            const kd::IniFile ini = run.settings();
            EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 130) << c.name;
            EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), 140) << c.name;
        }
    }
}

TEST_F(ShellX11, AKilledXServerEndsEveryProgramAfterItsSave)
{
    for (const Program& program : kCharacterPrograms) {
        PrivateDisplay display;
        ASSERT_FALSE(display.name().isEmpty()) << program.name;
        ProgramRun run(program, display.name());
        ASSERT_TRUE(run.valid()) << program.name;
        ASSERT_TRUE(run.writeSettings(placedAt(program))) << program.name;
        QProcess& p = run.start();
        const QString window = run.waitForWindow();
        ASSERT_FALSE(window.isEmpty()) << program.name;
        run.removeSettingsOnceStarted(window);

        display.kill();
        ASSERT_TRUE(ProgramUnderTest::ends(p)) << program.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program.name;
        const kd::IniFile ini = run.settings();
        EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 130) << program.name;
        EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), 140) << program.name;
    }

    // The diary keeps the text typed on its shown page.
    PrivateDisplay display;
    ProgramRun diary(kDiary, display.name());
    ASSERT_TRUE(diary.valid());
    QProcess& p = diary.start();
    ASSERT_FALSE(diary.enterDiaryAndType(QStringLiteral("typed before the display went")).isEmpty());
    // Its file menu opens once the keys typed before have reached the page.
    tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")}, display.name());
    ASSERT_TRUE(waitFor([&] { return menuOpen(p, display.name()); }, 8000));
    display.kill();
    ASSERT_TRUE(ProgramUnderTest::ends(p));
    EXPECT_EQ(diary.diaryPage(), QStringLiteral("typed before the display went"));
}

// However the system ends the diary (a shutdown's SIGTERM, a closed terminal's SIGHUP, the session
// manager at logout, the X server gone), the page shown and the day's page list are saved first:
// both are taken away once the text is typed, and both are back after the end.
TEST_F(ShellX11, TheDiarySavesThePageShownAndThePageListHoweverTheSessionEnds)
{
    enum class End { Sigterm, Sighup, Logout, DisplayKilled };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"SIGTERM", End::Sigterm},
        {"SIGHUP", End::Sighup},
        {"the session manager's logout", End::Logout},
        {"the X server killed", End::DisplayKilled},
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (const auto& c : cases) {
        PrivateDisplay display;
        ASSERT_FALSE(display.name().isEmpty()) << c.name;
        std::unique_ptr<kd::testing::TestSessionManager> manager;
        ProgramRun diary(kDiary, display.name());
        ASSERT_TRUE(diary.valid()) << c.name;
        if (c.end == End::Logout) {
            manager = std::make_unique<kd::testing::TestSessionManager>();
            ASSERT_FALSE(manager->address().isEmpty()) << "the session manager cannot listen";
            diary.setSessionManager(manager->address());
        }
        QProcess& p = diary.start();
        if (manager) {
            ASSERT_TRUE(manager->waitForClient()) << c.name;
        }
        const QString typed = QStringLiteral("typed before ") + QLatin1String(c.name);
        ASSERT_FALSE(diary.enterDiaryAndType(typed).isEmpty()) << c.name;
        // Its file menu opens, and closes, once the keys typed before have reached the page.
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")}, display.name());
        ASSERT_TRUE(waitFor([&] { return menuOpen(p, display.name()); }, 8000)) << c.name;
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}, display.name());
        ASSERT_TRUE(waitFor([&] { return !menuOpen(p, display.name()); }, 8000)) << c.name;
        const QString list = diary.path(QStringLiteral("Diary/") + today + QStringLiteral("/folvex.ini"));
        const QString page = diary.path(QStringLiteral("Diary/") + today + QStringLiteral("/Diary1.ini"));
        const auto takeAway = [&] {
            QFile::remove(list);
            QFile::remove(page);
        };
        const auto saved = [&] {
            const kd::IniFile pages(list);
            return diary.diaryPage() == typed && pages.readString(QStringLiteral("Page"), QStringLiteral("1")) == "3"
                   && pages.readString(QStringLiteral("Caption"), QStringLiteral("3")) == "Diary3";
        };
        takeAway();

        switch (c.end) {
        case End::Sigterm: ::kill(pid_t(p.processId()), SIGTERM); break;
        case End::Sighup: ::kill(pid_t(p.processId()), SIGHUP); break;
        case End::Logout:
            // The manager asks for the save and waits for it, then tells the program to die.
            ASSERT_TRUE(manager->saveYourself(true)) << c.name;
            EXPECT_TRUE(saved()) << c.name << ": at the save";
            EXPECT_EQ(p.state(), QProcess::Running) << c.name;
            takeAway();
            manager->die();
            waitFor([&] { return manager->pump(), p.state() == QProcess::NotRunning; }, 8000);
            break;
        case End::DisplayKilled: display.kill(); break;
        }
        ASSERT_TRUE(ProgramUnderTest::ends(p)) << c.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_TRUE(saved()) << c.name << ": " << diary.diaryPage().toStdString();
    }
}

// The session manager: at a checkpoint the program saves and goes on; at the session's end it
// saves, and told to die while its about box is open, it answers the box and ends after its save.
TEST_F(ShellX11, TheSessionManagersCheckpointSavesAndItsEndClosesTheProgram)
{
    kd::testing::TestSessionManager manager;
    ASSERT_FALSE(manager.address().isEmpty()) << "the session manager cannot listen";
    ProgramRun run(kCalc);
    ASSERT_TRUE(run.valid());
    ASSERT_TRUE(run.writeSettings(placedAt(kCalc)));
    run.setSessionManager(manager.address());
    QProcess& p = run.start();
    ASSERT_TRUE(manager.waitForClient());  // the program waits for its manager's answer as it starts
    const QString window = run.waitForWindow();
    ASSERT_FALSE(window.isEmpty());

    const auto savedPlace = [&run] {
        const kd::IniFile ini = run.settings();
        return QPoint(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1),
                      ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1));
    };
    QFile::remove(run.settingsFile());
    ASSERT_TRUE(manager.saveYourself(false));
    EXPECT_EQ(savedPlace(), QPoint(130, 140));
    EXPECT_EQ(p.state(), QProcess::Running);

    const QRect at = geometryOf(window);
    chooseFromMenu(p, [&] { rightClickAt(at.topLeft() + QPoint(150, 16)); }, QStringLiteral("v"));
    ASSERT_TRUE(waitFor([&] { return !modalWindowOf(p).isEmpty(); }));
    QFile::remove(run.settingsFile());
    ASSERT_TRUE(manager.saveYourself(true));
    EXPECT_EQ(savedPlace(), QPoint(130, 140));

    QFile::remove(run.settingsFile());
    manager.die();
    ASSERT_TRUE(waitFor([&] { return manager.pump(), p.state() == QProcess::NotRunning; }, 8000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(savedPlace(), QPoint(130, 140));
}
