// KdDiary as a program on the X display: the gate and its window class, the instance warning,
// the main window and a close request from another process, as the launcher sends it.
#include "IniFile.h"
#include "Services.h"
#include "ProgramUnderTest.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

bool waitFor(const std::function<bool()>& done) { return kd::fakes::waitFor(done, 8000); }

QString xdotool(const QStringList& args) { return kd::fakes::runTool(QStringLiteral("xdotool"), args); }

bool visibleWindowOfClass(const QString& cls)
{
    return !xdotool({"search", "--onlyvisible", "--class", cls}).isEmpty();
}

bool viewable(const QString& window)
{
    return kd::fakes::runTool(QStringLiteral("xwininfo"), {"-id", window}).contains("IsViewable");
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
    // Types text and Enter into the first visible window of the class, once it is on show.
    void typeInto(const QString& cls, const QString& text)
    {
        ASSERT_TRUE(waitFor([&] { return visibleWindowOfClass(cls); }));
        QThread::msleep(300);
        const QString window = xdotool({"search", "--onlyvisible", "--class", cls}).split('\n').first();
        xdotool({"windowfocus", "--sync", window});
        QThread::msleep(100);
        xdotool({"type", "--delay", "20", text});
        xdotool({"key", "Return"});
    }

    // Lets the diary started last in with an empty password and types text into its page; the
    // main window's id, or an empty text when it did not show.
    QString enterAndType(const QString& text)
    {
        if (!waitFor([] { return kd::x11::findClass("TKdDiary_ps") != 0; })) return {};
        typeInto("TKdDiary_ps", "");
        if (!waitFor([] { return visibleWindowOfClass("TKdDiary_ma"); })) return {};
        const QString main = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ma"}).split('\n').first();
        xdotool({"windowfocus", "--sync", main});
        xdotool({"type", "--delay", "20", text});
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
    EXPECT_FALSE(visibleWindowOfClass("TKdDiary_ma"));
    EXPECT_TRUE(visibleWindowOfClass("TKdDiary_ps"));

    // A second diary, while the first waits at its gate: the warning, then the end.
    start(second);
    QString box;
    ASSERT_TRUE(waitFor([&] {
        box = xdotool({"search", "--onlyvisible", "--pid", QString::number(second->processId())});
        return !box.isEmpty();
    }));
    xdotool({"windowfocus", "--sync", box.split('\n').first()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(kd::fakes::processEnds(*second, 8000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_NE(kd::x11::findClass("TKdDiary_ps"), 0u);  // the first one still asks

    typeInto("TKdDiary_ps", "abc");
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ps") == 0; }));
    ASSERT_TRUE(waitFor([] { return visibleWindowOfClass("TKdDiary_ma"); }));
    QThread::msleep(500);
    QProcess::execute("import", {"-window", "root", QDir::current().filePath("diary-main-window.png")});

    const QString main = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ma"}).split('\n').first();
    xdotool({"windowfocus", "--sync", main});
    xdotool({"type", "--delay", "20", "hello diary"});
    QThread::msleep(300);

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", 8000));
    ASSERT_TRUE(kd::fakes::processEnds(*first, 8000));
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
    typeInto("TKdDiary_ps", "abd");
    ASSERT_TRUE(kd::fakes::processEnds(*first, 8000));
    EXPECT_EQ(kd::x11::findClass("TKdDiary_ma"), 0u);
    EXPECT_TRUE(setting("LastDestroy", "time").isEmpty());
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_FALSE(QFile::exists(diary.path("Diary/" + today + "/folvex.ini")));
}

TEST_F(DiaryProgram, HideToTheTrayAndBackByAClickOnTheIcon)
{
    if (!kd::x11::systemTrayPresent()) GTEST_SKIP() << "needs a system tray on the display";
    start(first);
    const QString main = enterAndType("tray");
    ASSERT_FALSE(main.isEmpty());
    xdotool({"key", "alt+o"});
    QThread::msleep(300);
    xdotool({"key", "t"});
    ASSERT_TRUE(waitFor([&] { return !viewable(main); }));

    // The icon's window, embedded in the tray, is the one window of the program still on show.
    QString icon;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--class", "TKdDiary"}).split('\n'))
            if (!w.isEmpty() && w != main) icon = w;
        return !icon.isEmpty();
    }));
    xdotool({"mousemove", "--window", icon, "4", "4"});
    xdotool({"click", "1"});
    ASSERT_TRUE(waitFor([&] { return viewable(main); }));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", 8000));
    ASSERT_TRUE(kd::fakes::processEnds(*first, 8000));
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
    const QString main = enterAndType("b");
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(300);

    // Asked to close, the diary cannot save the page: it asks whether to end all the same.
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass("TKdDiary_ma")));
    QString box;
    const bool asked = waitFor([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", QString::number(first->processId())})
                                    .split('\n', Qt::SkipEmptyParts))
            if (w != main) box = w;
        return !box.isEmpty() || first->state() == QProcess::NotRunning;
    }) && !box.isEmpty();
    EXPECT_TRUE(asked) << "no question";
    EXPECT_EQ(first->state(), QProcess::Running) << "the diary did not live on";
    if (asked) {
        QProcess::execute("import", {"-window", "root", QDir::current().filePath("diary-file-size-limit.png")});
        xdotool({"windowfocus", "--sync", box});
        xdotool({"key", "Return"});  // はい: end without the last changes
    }
    ASSERT_TRUE(kd::fakes::processEnds(*first, 8000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    QFile kept(diary.path("Diary/" + today + "/Diary1.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), page);
}
