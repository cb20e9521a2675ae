// The backup on a real X display, with a small disk of its own under the program's folder: the
// diary's data and its backups share it, so what a backup leaves on a full disk is what the next
// save of a page has to live with. The backup's message is a real message box on the display,
// read there and answered with the keyboard.
#include "DesktopServices.h"
#include "DiaryMemo.h"
#include "DiaryTree.h"
#include "Fakes.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "SmallDisk.h"
#include "TKdDiary_ma.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace kd::diary::testing;

class DiaryBackupX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
        if (!disk.isMounted()) GTEST_SKIP() << disk.why().toStdString();
        exe = disk.path() + "/";
        QImage placeholder(8, 8, QImage::Format_RGB32);
        placeholder.fill(Qt::white);
        ASSERT_TRUE(placeholder.save(exe + "Default.bmp"));
        // A month of pages, the day shown among them.
        const QString data = exe + "Diary";
        for (int d = 1; d <= 31; ++d) {
            const QString day = QStringLiteral("200603%1").arg(d, 2, 10, QLatin1Char('0'));
            writePageList(data, day, {"Diary1", "Diary2"});
            writePage(data, day, "Diary1", {QStringLiteral("%1日の日記").arg(d)});
            writePage(data, day, "Diary2", {QStringLiteral("二枚目")});
        }
        // Real message boxes on the display; the fakes' clock (15 March 2006) for the rest.
        kd::installDesktopServices();
        real = kd::services().messages;
        fakes = std::make_unique<kd::fakes::ScopedServices>();
        kd::services().messages = real;
    }
    void TearDown() override { kd::setWriteFault({}); }

    // Runs the backup command as the menu does, and returns the text of the message box it shows
    // on the display, once that box has been answered with Enter. The key goes to the window that
    // has the keyboard, as a user's does (press and release alike: a key sent to one window would
    // leave the server holding it down once the box is gone). A box that never gets ready is
    // closed, so that the test fails instead of waiting for ever.
    QString backUp(TKdDiary_ma& w)
    {
        QString told;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            look.stop();
            const WId id = box->winId();
            const bool ready = bool(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& s) { return s.id == id; }));
            if (!box) return;
            told = box->text();
            if (!ready) {
                ADD_FAILURE() << "the message box never got ready: " << told.toStdString();
                box->reject();
                return;
            }
            kd::fakes::keepScreenShot(kd::fakes::screenShot(), QStringLiteral("diary-backup-%1.png").arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            EXPECT_TRUE(kd::fakes::xdotool({"key", "Return"}));
        });
        look.start();
        w.command("B1")->trigger();
        return told;
    }

    // Types text on the page shown and moves to the next tab: the page is saved (a failure would
    // be told in a box of the fakes').
    void writeAndSave(TKdDiary_ma& w, const QString& text)
    {
        kd::services().messages = &fakes->messages;
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w.Memo1, &e);
        w.PageControl1->setCurrentIndex(1);
    }

    SmallDisk disk{2 * 1024 * 1024};
    QString exe;
    kd::Messages* real = nullptr;
    std::unique_ptr<kd::fakes::ScopedServices> fakes;
};

}  // namespace

TEST_F(DiaryBackupX11, ADiskTooFullForTheBackupIsLeftAsItWasAndThePagesStillSave)
{
    TKdDiary_ma w(exe);
    w.show();
    ASSERT_TRUE(kd::fakes::waitForReadyWindow([&w](const kd::fakes::ShownWindow& s) { return s.id == w.winId(); }));
    // Room for the diary's saves, not for a backup with room kept besides.
    disk.fill("other-program", 200 * 1024);
    const qint64 before = disk.freeBytes();

    const QString told = backUp(w);
    EXPECT_TRUE(told.startsWith(QStringLiteral("バックアップできませんでした。\r\nバックアップ先のディスクの空き容量が足りません。")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("何も書き込んでいません。"))) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup060315"));
    EXPECT_EQ(disk.freeBytes(), before);

    writeAndSave(w, QStringLiteral("バックアップの後で書いた"));
    EXPECT_EQ(fakes->messages.texts(), QStringList());
    EXPECT_EQ(kd::IniFile(exe + "Diary/20060315/Diary1.ini").readString("Memo", "0"), QStringLiteral("バックアップの後で書いた15日の日記"));
}

TEST_F(DiaryBackupX11, ADiskThatFillsUpDuringTheBackupGetsItsRoomBackAndThePagesStillSave)
{
    TKdDiary_ma w(exe);
    w.show();
    ASSERT_TRUE(kd::fakes::waitForReadyWindow([&w](const kd::fakes::ShownWindow& s) { return s.id == w.winId(); }));
    // Another program fills the disk to its last block while the backup copies its third file.
    std::atomic<int> copies{0};
    kd::setWriteFault([&](const QString& path) {
        if (path.contains("/Backup060315/") && ++copies == 3) disk.fill("other-program");
        return 0;
    });
    const QString told = backUp(w);
    kd::setWriteFault({});
    EXPECT_TRUE(told.startsWith(QStringLiteral("バックアップできませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("に書き込めません。\r\nディスクの空き容量が足りません。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\r\n書きかけのバックアップは削除しました。\r\n"))) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup060315"));

    // The disk is as full as the other program left it, less nothing of the backup's: the page
    // shown saves there all the same.
    writeAndSave(w, QStringLiteral("満杯の後で"));
    EXPECT_EQ(fakes->messages.texts(), QStringList());
    EXPECT_EQ(kd::IniFile(exe + "Diary/20060315/Diary1.ini").readString("Memo", "0"), QStringLiteral("満杯の後で15日の日記"));
}
