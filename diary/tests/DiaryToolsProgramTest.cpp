// KdDiary as a program on the X display, for what only the built program shows: a related picture
// that is a Windows metafile, drawn by the helper program that lies beside the diary, and the
// printer, whose module lies beside it too.
#include "IniFile.h"
#include "MetafileSamples.h"
#include "ProgramUnderTest.h"
#include "Services.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString xdotool(const QStringList& args) { return kd::fakes::runTool(QStringLiteral("xdotool"), args); }

bool visible(const QString& cls) { return !xdotool({"search", "--onlyvisible", "--class", cls}).isEmpty(); }

// Pixels of exactly this colour in the picture.
int count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    return n;
}

}  // namespace

TEST(DiaryToolsProgram, AMetafilePictureIsDrawnByTheHelperBesideTheProgram)
{
    if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
    kd::testing::ProgramUnderTest diary("KdDiary");
    ASSERT_TRUE(diary.isValid());
    ASSERT_TRUE(QFileInfo(diary.path("KdMetafile")).isExecutable());

    // Today's page links a metafile; the sub-page was open when the diary last closed.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    ASSERT_TRUE(diary.writeFile("clip.emf", kd::testing::sampleEmf()));
    ASSERT_TRUE(diary.writeFile("Diary/folvex.ini", "[CF]\r\n1=1\r\n2=300\r\n\r\n"));
    ASSERT_TRUE(diary.writeFile("Diary/" + today + "/folvex.ini", "[Page]\r\n1=1\r\n\r\n[Caption]\r\n1=Diary1\r\n\r\n"));
    ASSERT_TRUE(diary.writeFile("Diary/" + today + "/Diary1.ini",
                                "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=clip\r\n\r\n[Picture]\r\n1=" + diary.path("clip.emf").toUtf8()
                                    + "\r\n\r\n"));
    QProcess& p = diary.start();
    ASSERT_TRUE(kd::fakes::waitFor([] { return kd::x11::findClass("TKdDiary_ps") != 0; }, 8000));
    QThread::msleep(300);
    const QString gate = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ps"}).split('\n').first();
    xdotool({"windowfocus", "--sync", gate});
    xdotool({"key", "Return"});  // no password yet
    ASSERT_TRUE(kd::fakes::waitFor([] { return visible("TKdDiary_ma"); }, 8000));
    QThread::msleep(800);

    const QString main = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ma"}).split('\n').first();
    QTemporaryDir shots;
    const QString shot = shots.filePath("main.png");
    ASSERT_EQ(QProcess::execute("import", {"-window", main, shot}), 0);
    const QImage window(shot);
    ASSERT_FALSE(window.isNull());
    EXPECT_GT(count(window, 0xFF0000), 1000) << "the red rectangle";
    EXPECT_GT(count(window, 0x0000FF), 1000) << "the blue ellipse";

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", 8000));
    ASSERT_TRUE(kd::fakes::processEnds(p, 8000));
    EXPECT_EQ(kd::IniFile(diary.path("Diary/" + today + "/Diary1.ini")).readString("Picture", "1"), diary.path("clip.emf"));
}

TEST(DiaryToolsProgram, ThePrinterSetUpOpensFromItsModuleBesideTheProgram)
{
    if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
    kd::testing::ProgramUnderTest diary("KdDiary");
    ASSERT_TRUE(diary.isValid());
    ASSERT_TRUE(QFileInfo::exists(diary.path("KdDiaryPrint.so")));

    QProcess& p = diary.start();
    ASSERT_TRUE(kd::fakes::waitFor([] { return visible("TKdDiary_ps"); }, 8000));
    const QString gate = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ps"}).split('\n').first();
    xdotool({"windowfocus", "--sync", gate});
    xdotool({"key", "Return"});  // no password yet
    ASSERT_TRUE(kd::fakes::waitFor([] { return visible("TKdDiary_ma"); }, 8000));
    const QString main = xdotool({"search", "--onlyvisible", "--class", "TKdDiary_ma"}).split('\n').first();

    // "ファイル(&F)", "印刷設定(&U)": the dialog comes from the module, opened now.
    auto setUpDialog = [] { return !xdotool({"search", "--onlyvisible", "--name", "^印刷設定$"}).isEmpty(); };
    ASSERT_TRUE(kd::fakes::waitFor([&] {
        if (setUpDialog()) return true;
        xdotool({"windowfocus", "--sync", main});
        xdotool({"key", "--clearmodifiers", "Escape", "alt+f", "u"});
        return kd::fakes::waitFor(setUpDialog, 1500);
    }, 10000)) << "no printer set-up dialog";
    const QString dialog = xdotool({"search", "--onlyvisible", "--name", "^印刷設定$"}).split('\n').first();
    xdotool({"windowfocus", "--sync", dialog});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(kd::fakes::waitFor([&] { return !setUpDialog(); }, 8000));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", 8000));
    EXPECT_TRUE(kd::fakes::processEnds(p, 8000));
}
