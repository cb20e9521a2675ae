// The main window on a real X display, clicked and typed at as a user does (xdotool), with a full
// disk put in the way of the saves (the write-fault seam): a tab, the date picker or the month
// index whose change could not save the page being left stays where it was, and every page
// command then acts on the page the editor holds; after a day change the picker and the index
// keep the focus. Message boxes are recorded (the fakes), the clock stands at 15 March 2006.
#include "DiaryMemo.h"
#include "DiaryTestFiles.h"
#include "DiaryWindowTools.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "SelectGrid.h"
#include "TKdDiary_ma.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cerrno>

using namespace diarytest;
using kd::fakes::waitFor;

namespace {

void saveScreenshot(const QString& name)
{
    QProcess::execute(QStringLiteral("import"), {"-window", "root", QDir::current().filePath(name)});
}

class DiaryPagesX11 : public WindowTest {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X display";
        WindowTest::SetUp();
        // The window wholly on the screen (its default place reaches below a screen 768 high).
        writeBytes(path("Diary/folvex.ini"), "[Form]\r\nTop=0\r\nLeft=0\r\n\r\n");
        writeBytes(day("folvex.ini"), "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n3=Diary3\r\n\r\n");
        for (const char* p : {"Diary1", "Diary2", "Diary3"})
            writeBytes(day(QString::fromLatin1(p) + ".ini"),
                       QByteArray("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=text of ") + p + "\r\n\r\n");
    }
    void TearDown() override { kd::setWriteFault({}); }

    QString day(const QString& file, const QString& date = QStringLiteral("20060315")) const
    {
        return path("Diary/" + date + "/" + file);
    }
    QString line0(const QString& page, const QString& date = QStringLiteral("20060315")) const
    {
        return kd::IniFile(day(page + ".ini", date)).readString("Memo", "0");
    }
    // Every write fails as on a full disk, until diskFreed().
    static void diskFull() { kd::setWriteFault([](const QString&) { return ENOSPC; }); }
    static void diskFreed() { kd::setWriteFault({}); }

    // Shows the window, waits until it is on the screen and gives it the keyboard.
    static void showOnScreen(TKdDiary_ma& w)
    {
        w.show();
        ASSERT_TRUE(waitFor([&] { return w.isVisible() && w.windowHandle()->isExposed(); }, 8000));
        ASSERT_TRUE(kd::fakes::xdotool({"windowfocus", "--sync", QString::number(w.winId())}));
        ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }, 8000));
    }
    static QPoint onScreen(QWidget* w, const QPoint& local) { return w->mapToGlobal(local); }
    static void clickAt(const QPoint& at)
    {
        ASSERT_TRUE(kd::fakes::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    }
    static QPoint tab(const TKdDiary_ma& w, int i)
    {
        QTabBar* bar = w.PageControl1->tabBar();
        return onScreen(bar, bar->tabRect(i).center());
    }
    static void keys(const QStringList& names)
    {
        for (const QString& k : names) ASSERT_TRUE(kd::fakes::xdotool({"key", k}));
    }
    // Waits for the next message box after the count seen so far.
    bool boxShown(size_t before) const
    {
        return waitFor([&] { return fakes.messages.shown.size() > before; }, 8000);
    }
};

}  // namespace

TEST_F(DiaryPagesX11, AFailedSaveKeepsTheTabAndThePageCommandsActOnThePageShown)
{
    TKdDiary_ma w(dir.path());
    showOnScreen(w);
    type(w.Memo1, QStringLiteral("一枚目に追記 "));

    // A click on the second tab with the disk full: the box says why, the first tab stays.
    diskFull();
    clickAt(tab(w, 1));
    ASSERT_TRUE(boxShown(0));
    EXPECT_TRUE(messages().first().contains(kd::fileErrorText(ENOSPC))) << messages().first().toStdString();
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.PageControl1->tabBar()->currentIndex(), 0);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("一枚目に追記 text of Diary1\n"));
    EXPECT_FALSE(w.Memo1->isReadOnly());

    // Still full: the third tab dragged onto the second. The press cannot change the tab, so the
    // tab dragged is the one shown, which goes to the second place.
    const size_t boxes = fakes.messages.shown.size();
    const QPoint third = tab(w, 2), second = tab(w, 1);
    ASSERT_TRUE(kd::fakes::xdotool({"mousemove", QString::number(third.x()), QString::number(third.y()), "mousedown", "1"}));
    ASSERT_TRUE(boxShown(boxes));
    for (const QPoint& p : {third - QPoint(20, 0), second}) {
        ASSERT_TRUE(kd::fakes::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}));
    }
    ASSERT_TRUE(kd::fakes::xdotool({"mouseup", "1"}));
    ASSERT_TRUE(waitFor([&] { return tabNames(w) == QStringList({"Diary2", "Diary1", "Diary3"}); }))
        << tabNames(w).join(',').toStdString();
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("一枚目に追記 text of Diary1\n"));

    // Space again. The new name goes to the page shown, with its text; the other pages keep theirs.
    diskFreed();
    ASSERT_TRUE(renameShownPage(w, "Diary1", QStringLiteral("改名")));
    EXPECT_EQ(tabNames(w), QStringList({"Diary2", QStringLiteral("改名"), "Diary3"}));
    EXPECT_EQ(line0(QStringLiteral("改名")), QStringLiteral("一枚目に追記 text of Diary1"));
    EXPECT_FALSE(QFile::exists(day("Diary1.ini")));
    EXPECT_EQ(line0("Diary2"), "text of Diary2");
    EXPECT_EQ(line0("Diary3"), "text of Diary3");
    EXPECT_EQ(kd::IniFile(day("folvex.ini")).readString("Caption", "2"), QStringLiteral("改名"));

    // Deleting deletes the page shown, and the one before it shows.
    fakes.messages.answers = {kd::Answer::Yes};
    w.D1Click();
    EXPECT_EQ(tabNames(w), QStringList({"Diary2", "Diary3"}));
    EXPECT_FALSE(QFile::exists(day(QStringLiteral("改名.ini"))));
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("text of Diary2\n"));
    EXPECT_EQ(line0("Diary2"), "text of Diary2");

    // A click on another tab now saves and shows it as ever.
    type(w.Memo1, QStringLiteral("二枚目 "));
    clickAt(tab(w, 1));
    ASSERT_TRUE(waitFor([&] { return w.PageControl1->currentIndex() == 1; }));
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("text of Diary3\n"));
    EXPECT_EQ(line0("Diary2"), QStringLiteral("二枚目 text of Diary2"));
    saveScreenshot(QStringLiteral("diary-pages-after-a-full-disk.png"));
}

TEST_F(DiaryPagesX11, AFailedDayChangeKeepsThePickerAndTheIndexAndTheyKeepTheFocus)
{
    writeBytes(day("folvex.ini", "20060310"), "[Page]\r\n1=1\r\n\r\n[Caption]\r\n1=Diary1\r\n\r\n");
    writeBytes(day("Diary1.ini", "20060310"), "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=the tenth\r\n\r\n");
    TKdDiary_ma w(dir.path());
    showOnScreen(w);
    type(w.Memo1, QStringLiteral("十五日 "));

    // The picker: Up on its day, with the disk full.
    w.DateTimePicker1->setFocus();
    w.DateTimePicker1->setCurrentSection(QDateTimeEdit::DaySection);
    ASSERT_TRUE(waitFor([&] { return w.DateTimePicker1->hasFocus(); }));
    diskFull();
    keys({"Up"});
    ASSERT_TRUE(boxShown(0));
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2006, 3, 15));
    EXPECT_EQ(w.DayFolder, "20060315");
    EXPECT_EQ(w.PageControl2->tabText(1), QStringLiteral("2006年03月のIndex"));
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("十五日 text of Diary1\n"));

    // With space, Up and Down walk day by day, the focus stays in the picker, and digits typed
    // there make the date, not text of the page.
    diskFreed();
    keys({"Up"});
    ASSERT_TRUE(waitFor([&] { return w.DayFolder == "20060316"; })) << w.DayFolder.toStdString();
    EXPECT_EQ(line0("Diary1"), QStringLiteral("十五日 text of Diary1"));
    EXPECT_TRUE(w.DateTimePicker1->hasFocus());
    keys({"Down", "Down"});
    ASSERT_TRUE(waitFor([&] { return w.DayFolder == "20060314"; })) << w.DayFolder.toStdString();
    EXPECT_TRUE(w.DateTimePicker1->hasFocus());
    w.DateTimePicker1->setSelectedSection(QDateTimeEdit::DaySection);  // as a double click on it
    ASSERT_TRUE(kd::fakes::xdotool({"type", "--delay", "50", "10"}));
    ASSERT_TRUE(waitFor([&] { return w.DayFolder == "20060310"; })) << w.DayFolder.toStdString();
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("the tenth\n"));
    EXPECT_TRUE(w.DateTimePicker1->hasFocus());

    // The month index: a click on the 20th with the disk full changes nothing, and its selection
    // goes back to the day shown.
    type(w.Memo1, QStringLiteral("十日 "));
    w.N34Click();
    w.PageControl2->setCurrentWidget(w.TabSheet1);
    ASSERT_TRUE(waitFor([&] { return w.StringGrid1->isVisible(); }));
    const auto cellAt = [&](int row) {
        const QPoint at = onScreen(w.StringGrid1->viewport(),
                                   w.StringGrid1->visualRect(w.StringGrid1->model()->index(row, 0)).center());
        EXPECT_TRUE(w.screen()->geometry().contains(at)) << row;
        return at;
    };
    const size_t boxes = fakes.messages.shown.size();
    diskFull();
    clickAt(cellAt(19));
    ASSERT_TRUE(boxShown(boxes));
    EXPECT_EQ(w.DayFolder, "20060310");
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2006, 3, 10));
    EXPECT_EQ(w.StringGrid1->currentRow(), 9);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("十日 the tenth\n"));

    // With space, a click and the arrow keys walk day by day, and the index keeps the focus.
    diskFreed();
    clickAt(cellAt(20));  // another cell: a second click on the same one would be a double click
    ASSERT_TRUE(waitFor([&] { return w.DayFolder == "20060321"; })) << w.DayFolder.toStdString();
    EXPECT_EQ(line0("Diary1", "20060310"), QStringLiteral("十日 the tenth"));
    EXPECT_TRUE(w.StringGrid1->hasFocus());
    keys({"Down", "Down"});
    ASSERT_TRUE(waitFor([&] { return w.DayFolder == "20060323"; })) << w.DayFolder.toStdString();
    EXPECT_TRUE(w.StringGrid1->hasFocus());
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("\n"));  // a new day's page, untouched by the keys
    EXPECT_EQ(fakes.messages.shown.size(), boxes + 1) << messages().join('|').toStdString();

    // A day button, which takes no focus, gives the page the focus, as ever.
    w.ToolButton3Click();
    EXPECT_EQ(w.DayFolder, "20060324");
    EXPECT_TRUE(waitFor([&] { return w.Memo1->hasFocus(); }));
    saveScreenshot(QStringLiteral("diary-index-after-a-full-disk.png"));
}
