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

#include <gtest/gtest.h>

namespace {

// Pixels of exactly this colour in the picture.
int count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
    return n;
}

// Lets the user in at the password gate (no password set yet) and waits for the main window.
kd::fakes::ShownWindow enterDiary()
{
    const kd::fakes::ShownWindow gate = kd::fakes::waitForReadyWindow(kd::fakes::ofClass("TKdDiary_ps"));
    if (!gate || !kd::fakes::xdotool({"windowfocus", "--sync", gate.idText()})
        || !kd::fakes::xdotool({"key", "Return"}))
        return {};
    return kd::fakes::waitForReadyWindow(kd::fakes::ofClass("TKdDiary_ma"));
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
    const kd::fakes::ShownWindow main = enterDiary();
    ASSERT_TRUE(main);

    // The helper draws the picture in a process of its own; the page shows it once it is back.
    QImage window;
    EXPECT_TRUE(kd::fakes::waitFor([&] {
        window = kd::fakes::screenShot().copy(main.geometry);
        return count(window, 0xFF0000) > 1000 && count(window, 0x0000FF) > 1000;
    }, kd::fakes::kLongWait));
    EXPECT_GT(count(window, 0xFF0000), 1000) << "the red rectangle";
    EXPECT_GT(count(window, 0x0000FF), 1000) << "the blue ellipse";

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", kd::fakes::kLongWait));
    ASSERT_TRUE(kd::fakes::processEnds(p, kd::fakes::kLongWait));
    EXPECT_EQ(kd::IniFile(diary.path("Diary/" + today + "/Diary1.ini")).readString("Picture", "1"), diary.path("clip.emf"));
}

TEST(DiaryToolsProgram, ThePrinterSetUpOpensFromItsModuleBesideTheProgram)
{
    if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
    kd::testing::ProgramUnderTest diary("KdDiary");
    ASSERT_TRUE(diary.isValid());
    ASSERT_TRUE(QFileInfo::exists(diary.path("KdDiaryPrint.so")));

    QProcess& p = diary.start();
    const kd::fakes::ShownWindow main = enterDiary();
    ASSERT_TRUE(main);

    // "ファイル(&F)", "印刷設定(&U)": the dialog comes from the module, opened now.
    ASSERT_TRUE(kd::fakes::xdotool({"windowfocus", "--sync", main.idText()}));
    ASSERT_TRUE(kd::fakes::xdotool({"key", "--clearmodifiers", "alt+f"}));
    ASSERT_TRUE(kd::fakes::waitForWindow(kd::fakes::menuPopup())) << "no file menu";
    ASSERT_TRUE(kd::fakes::xdotool({"key", "u"}));
    const kd::fakes::ShownWindow dialog = kd::fakes::waitForReadyWindow(kd::fakes::titled("印刷設定"));
    ASSERT_TRUE(dialog) << "no printer set-up dialog";
    ASSERT_TRUE(kd::fakes::xdotool({"windowfocus", "--sync", dialog.idText()}));
    ASSERT_TRUE(kd::fakes::xdotool({"key", "Escape"}));
    ASSERT_TRUE(kd::fakes::waitForNoWindow(kd::fakes::titled("印刷設定")));

    EXPECT_TRUE(kd::services().windows->requestClose("TKdDiary_ma", kd::fakes::kLongWait));
    EXPECT_TRUE(kd::fakes::processEnds(p, kd::fakes::kLongWait));
}
