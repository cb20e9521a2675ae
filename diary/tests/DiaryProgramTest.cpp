// KdDiary as a program on the X display: the gate and its window class, the instance warning,
// the main window and a close request from another process, as the launcher sends it.
#include "IniFile.h"
#include "Services.h"
#include "ProgramUnderTest.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using kd::fakes::kLongWait;
using kd::fakes::ofClass;
using kd::fakes::settled;
using kd::fakes::waitForReadyWindow;

bool waitFor(const std::function<bool()>& done) { return kd::fakes::waitFor(done, kLongWait); }

bool xdotool(const QStringList& args) { return kd::fakes::xdotool(args); }

bool visibleWindowOfClass(const QString& cls) { return bool(kd::fakes::shownWindow(ofClass(cls))); }

bool viewable(const kd::fakes::ShownWindow& window)
{
    return bool(kd::fakes::shownWindow([&](const kd::fakes::ShownWindow& w) { return w.id == window.id; }));
}

class DiaryProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(diary.isValid());
    }
    // Starts a diary from the copy; p is set to it.
    void start(QProcess*& p) { p = &diary.start(); }

    // A password file as earlier installations left it: the plain value.
    void writePassword(const QByteArray& plain)
    {
        QFile pass(diary.path("initial.ini"));
        ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
        pass.write("[Pass]\r\n1=" + plain + "\r\n");
    }
    QString setting(const QString& section, const QString& key) const
    {
        return kd::IniFile(diary.path("Diary/folvex.ini")).readString(section, key);
    }
    // Gives the window the keyboard and types text into it; its program has handled the text
    // when this returns.
    static void typeInto(const kd::fakes::ShownWindow& window, const QString& text)
    {
        ASSERT_TRUE(window);
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", window.idText()}));
        if (!text.isEmpty()) {
            ASSERT_TRUE(xdotool({"type", "--delay", "20", text}));
        }
        ASSERT_TRUE(settled(window.id));
    }
    // Types text and Enter into the window of the class, once it is ready for the user.
    void enter(const QString& cls, const QString& text)
    {
        const kd::fakes::ShownWindow window = waitForReadyWindow(ofClass(cls));
        typeInto(window, text);
        ASSERT_TRUE(xdotool({"key", "Return"}));
    }

    // Lets the diary started last in with an empty password and types text into its page; the
    // main window, or none when it did not show.
    kd::fakes::ShownWindow enterAndType(const QString& text)
    {
        if (!waitFor([] { return kd::x11::findClass("TKdDiary_ps") != 0; })) return {};
        enter("TKdDiary_ps", "");
        const kd::fakes::ShownWindow main = waitForReadyWindow(ofClass("TKdDiary_ma"));
        typeInto(main, text);
        return main;
    }

    kd::testing::ProgramUnderTest diary{"KdDiary"};
    QProcess* first = nullptr;
    QProcess* second = nullptr;
};

}  // namespace

TEST_F(DiaryProgram, GateSecondStartMainWindowAndCloseRequest)
{
    writePassword("abc");

    start(first);
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ps") != 0; }));
    EXPECT_NE(kd::x11::findClass("TKdDiary_ma"), 0u);
    EXPECT_TRUE(waitForReadyWindow(ofClass("TKdDiary_ps")));
    EXPECT_FALSE(visibleWindowOfClass("TKdDiary_ma"));

    // A second diary, while the first waits at its gate: the warning, then the end.
    start(second);
    const kd::fakes::ShownWindow box = waitForReadyWindow(kd::fakes::ofProcess(second->processId()));
    ASSERT_TRUE(box);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", box.idText()}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(kd::fakes::processEnds(*second, kLongWait));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_NE(kd::x11::findClass("TKdDiary_ps"), 0u);  // the first one still asks

    enter("TKdDiary_ps", "abc");
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ps") == 0; }));
    const kd::fakes::ShownWindow main = waitForReadyWindow(ofClass("TKdDiary_ma"));
    ASSERT_TRUE(main);
    kd::fakes::keepScreenShot(kd::fakes::screenShot(), "diary-main-window.png");

    typeInto(main, "hello diary");

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", kLongWait));
    ASSERT_TRUE(kd::fakes::processEnds(*first, kLongWait));
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(kd::IniFile(diary.path("Diary/" + today + "/Diary1.ini")).readString("Memo", "0"),
              "hello diary");
    EXPECT_FALSE(setting("LastDestroy", "time").isEmpty());
    EXPECT_EQ(setting("Form", "Width").isEmpty(), false);
    EXPECT_EQ(kd::IniFile(diary.path("Diary/" + today + "/folvex.ini")).readString("Page", "1"), "3");
}

TEST_F(DiaryProgram, WrongPasswordEndsWithoutWriting)
{
    writePassword("abc");
    start(first);
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ps") != 0; }));
    enter("TKdDiary_ps", "abd");
    ASSERT_TRUE(kd::fakes::processEnds(*first, kLongWait));
    EXPECT_EQ(kd::x11::findClass("TKdDiary_ma"), 0u);
    EXPECT_TRUE(setting("LastDestroy", "time").isEmpty());
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_FALSE(QFile::exists(diary.path("Diary/" + today + "/folvex.ini")));
}

TEST_F(DiaryProgram, HideToTheTrayAndBackByAClickOnTheIcon)
{
    if (!kd::x11::systemTrayPresent()) GTEST_SKIP() << "needs a system tray on the display";
    start(first);
    const kd::fakes::ShownWindow main = enterAndType("tray");
    ASSERT_TRUE(main);
    ASSERT_TRUE(xdotool({"key", "alt+o"}));
    ASSERT_TRUE(kd::fakes::waitForMenus());
    ASSERT_TRUE(xdotool({"key", "t"}));
    ASSERT_TRUE(waitFor([&] { return !viewable(main); }));

    // The icon's window, embedded in the tray, is the one window of the program still on show.
    QString icon;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& w :
             kd::fakes::runTool("xdotool", {"search", "--onlyvisible", "--class", "TKdDiary"}).split('\n'))
            if (!w.isEmpty() && w != main.idText()) icon = w;
        return !icon.isEmpty();
    }));
    ASSERT_TRUE(xdotool({"mousemove", "--window", icon, "4", "4"}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(waitFor([&] { return viewable(main); }));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", kLongWait));
    ASSERT_TRUE(kd::fakes::processEnds(*first, kLongWait));
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(kd::IniFile(diary.path("Diary/" + today + "/Diary1.ini")).readString("Memo", "0"), "tray");
}

TEST_F(DiaryProgram, ASaveOverTheFileSizeLimitAsksBeforeEndingAndKeepsThePage)
{
    // Today's page, shown last time, longer than the files the diary may write (ulimit -f).
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    ASSERT_TRUE(diary.writeFile("Diary/folvex.ini",
                                "[CurrentFolder]\r\n1=" + today.toLatin1() + "\\\r\n\r\n[CF]\r\n1=0\r\n\r\n"
                                "[LastPage]\r\n1=0\r\n\r\n"));
    ASSERT_TRUE(diary.writeFile("Diary/" + today + "/folvex.ini",
                                "[Page]\r\n1=1\r\n\r\n[Caption]\r\n1=Diary1\r\n\r\n"));
    const QByteArray page = "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=" + QByteArray(3000, 'a') + "\r\n\r\n[Picture]\r\n1=\r\n\r\n";
    ASSERT_TRUE(diary.writeFile("Diary/" + today + "/Diary1.ini", page));
    first = &diary.start({}, [] {
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    const kd::fakes::ShownWindow main = enterAndType("b");
    ASSERT_TRUE(main);

    // Asked to close, the diary cannot save the page: it asks whether to end all the same.
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass("TKdDiary_ma")));
    kd::fakes::ShownWindow box;
    const qint64 pid = first->processId();
    ASSERT_TRUE(waitFor([&] {
        box = kd::fakes::shownWindow([&](const kd::fakes::ShownWindow& w) { return w.pid == pid && w.id != main.id; });
        return box || first->state() == QProcess::NotRunning;
    }));
    EXPECT_TRUE(box) << "no question";
    EXPECT_EQ(first->state(), QProcess::Running) << "the diary did not live on";
    if (box) {
        ASSERT_TRUE(settled(box.id));
        kd::fakes::keepScreenShot(kd::fakes::screenShot(), "diary-file-size-limit.png");
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", box.idText()}));
        ASSERT_TRUE(xdotool({"key", "Return"}));  // はい: end without the last changes
    }
    ASSERT_TRUE(kd::fakes::processEnds(*first, kLongWait));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    QFile kept(diary.path("Diary/" + today + "/Diary1.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), page);
}
