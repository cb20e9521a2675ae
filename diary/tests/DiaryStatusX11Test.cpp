// The status bar's Caps and Num panels on a real X display: the lock keys pressed as the user
// presses them (xdotool through the XTEST extension), the panels following at once. Each lock is
// put back as it was.
#include "DiaryMemo.h"
#include "Fakes.h"
#include "TKdDiary_ma.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QImage>
#include <QWindow>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kd::x11::LockKey;

class DiaryStatus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(dir.isValid());
        QImage placeholder(8, 8, QImage::Format_RGB32);
        placeholder.fill(Qt::white);
        ASSERT_TRUE(placeholder.save(dir.filePath("Default.bmp")));
    }

    QTemporaryDir dir;
    kd::fakes::ScopedServices fakes;
};

// Presses a lock key in the focused window and waits until panel shows the lock's new state.
void pressLock(TKdDiary_ma& w, const char* keyName, LockKey lock, int panel, const QString& onText)
{
    const bool wasOn = kd::x11::lockKeyOn(lock);
    ASSERT_TRUE(kd::fakes::xdotool({"key", QString::fromLatin1(keyName)}));
    const QString expected = wasOn ? QStringLiteral("---") : onText;
    EXPECT_TRUE(kd::fakes::waitFor([&] { return w.StatusBar1[panel]->text() == expected; }, kd::fakes::kLongWait))
        << keyName << " shows " << w.StatusBar1[panel]->text().toStdString();
    EXPECT_NE(kd::x11::lockKeyOn(lock), wasOn) << keyName;
}

}  // namespace

TEST_F(DiaryStatus, CapsAndNumPanelsFollowTheLockKeysInTheEditor)
{
    TKdDiary_ma w(dir.path());
    w.show();
    const WId id = w.winId();
    ASSERT_TRUE(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& s) { return s.id == id; }));
    ASSERT_TRUE(kd::fakes::xdotool({"windowfocus", "--sync", QString::number(id)}));
    w.Memo1->setFocus();
    ASSERT_TRUE(kd::fakes::waitFor([&] { return w.Memo1->hasFocus(); }, kd::fakes::kLongWait));

    for (int twice = 0; twice < 2; ++twice) {  // on and back off (or off and back on)
        pressLock(w, "Caps_Lock", LockKey::CapsLock, 4, QStringLiteral("Caps"));
        pressLock(w, "Num_Lock", LockKey::NumLock, 5, QStringLiteral("Num"));
    }
    EXPECT_EQ(w.StatusBar1[3]->text(), "---");  // no input method composes
}
