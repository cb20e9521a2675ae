// The main window, the password gate and the change dialog on the offscreen platform, with a
// fake clock (15 March 2006, 12:00) and recorded message boxes.
#include "DiaryMemo.h"
#include "Cp932.h"
#include "DiaryStore.h"
#include "DiaryTestFiles.h"
#include "DiaryWindowTools.h"
#include "FileWrite.h"
#include "FontDialog.h"
#include "HelpWindow.h"
#include "IniFile.h"
#include "Password.h"
#include "PasswordForms.h"
#include "TKdDiary_ma.h"
#include "ToolBarRows.h"
#include "Fakes.h"
#include "Waiting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>
#include <cerrno>

using namespace kd::diary;
using namespace diarytest;

namespace {

// Where the window stands at a first start: the default place (150, 150), raised as far as its
// default height of 679 pixels needs to be wholly on the screen.
QPoint defaultPlace()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the height of a
    // screen that starts at 0. On a screen 800 pixels high the top edge is at most 800 - 679 =
    // 121, so the place is (150, 121); from 829 pixels up it stays at 150.
    return QPoint(150, qMin(150, screen.bottom() + 1 - 679));
}

// A menu as its item texts, "-" for a separator.
QString menuText(const QMenu* menu)
{
    QStringList items;
    for (const QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items.join('|');
}

// The commands of a menu or toolbar row that can (or cannot) be used now.
QStringList enabledIn(const QList<QAction*>& actions, bool enabled = true)
{
    QStringList names;
    for (const QAction* a : actions) {
        // A toolbar can hold its buttons as widget actions. The command is then the default action
        // of the button inside, not the widget action itself, so it is unwrapped first. A plain
        // menu action, or a widget action around something other than a tool button, is judged as
        // it stands.
        const auto* w = qobject_cast<const QWidgetAction*>(a);
        const auto* b = w ? qobject_cast<const QToolButton*>(w->defaultWidget()) : nullptr;
        const QAction* c = b ? b->defaultAction() : a;
        // A button without a default action gives null here, hence the first check. Separators and
        // actions without an object name are left out of both the enabled and the disabled list,
        // so a failing comparison shows command names only.
        if (c && !c->isSeparator() && c->isEnabled() == enabled && !c->objectName().isEmpty())
            names << c->objectName();
    }
    return names;
}

// The empty class gives the tests their suite name. GoogleTest makes a new fixture object for each
// TEST_F, so members of the fixture changed in one test do not carry over to the next.
class DiaryWindow : public WindowTest {};

}  // namespace

TEST_F(DiaryWindow, FirstStartWriteSwitchAndCloseThenTheNextStartShowsItAll)
{
    {
        // The inner block destroys the first window before the files are checked and before a
        // second window is made on the same folder, as with two runs of the program.
        TKdDiary_ma w(dir.path());
        EXPECT_TRUE(QFileInfo(path("Diary/20060315")).isDir());
        EXPECT_EQ(w.pos(), defaultPlace());
        w.show();
        EXPECT_EQ(tabNames(w), QStringList({"Diary1", "Diary2", "Diary3"}));
        EXPECT_EQ(w.PageControl1->currentIndex(), 0);
        EXPECT_EQ(setting("CurrentFolder", "1"), "20060315\\");
        EXPECT_TRUE(QFile::exists(path("Diary/20060315/Diary1.ini")));  // made by the load

        type(w.Memo1, QStringLiteral("今日は晴れ〜"));
        w.PageControl1->setCurrentIndex(1);  // a click on another tab saves the page first
        // The typed wave dash (U+301C) comes back as a full-width tilde (U+FF5E). Code page 932
        // has one code for the two, and decoding it gives the tilde, so the expected text differs
        // from the typed one on purpose.
        EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("Memo", "0"),
                  QStringLiteral("今日は晴れ～"));
        EXPECT_TRUE(w.Memo1->toPlainText().trimmed().isEmpty());
        type(w.Memo1, QStringLiteral("二枚目"));

        w.ToolButton3Click();  // tomorrow: page 2 is saved, the new day keeps the second tab
        EXPECT_EQ(w.DayFolder, "20060316");
        EXPECT_EQ(w.PageControl1->currentIndex(), 1);
        EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary2.ini")).readString("Memo", "0"),
                  QStringLiteral("二枚目"));
        type(w.Memo1, QStringLiteral("明日の予定"));
        w.ToolButton2Click();  // back to the 15th
        // The editor shows a line break after each stored line, so a page of one line reads back
        // with a "\n" that was never typed. The second tab is still the current one, which is why
        // page 2 of the 15th appears.
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("二枚目\n"));
        w.PageControl1->setCurrentIndex(0);
        // Text typed into a loaded page goes in at its start: this addition ends up before the
        // sentence stored earlier, as the last check of the test shows.
        type(w.Memo1, QStringLiteral("追記 "));
        // The clock is moved on before the close, so that the time stored under LastDestroy can be
        // told from the time of the start, 12:00:00.
        fakes.clock.time = QDateTime(QDate(2006, 3, 15), QTime(21, 30, 5));
        w.move(40, 60);
        w.resize(600, 500);
        w.close();
    }
    EXPECT_EQ(setting("LastDestroy", "time"), "2006/03/15 21:30:05");
    EXPECT_EQ(setting("Form", "Left"), "40");
    EXPECT_EQ(setting("Form", "Width"), "600");
    // This page was left by the step back to the 15th and not by a tab switch or the close, so the
    // check shows that changing the day saves too.
    EXPECT_EQ(kd::IniFile(path("Diary/20060316/Diary2.ini")).readString("Memo", "0"),
              QStringLiteral("明日の予定"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    TKdDiary_ma again(dir.path());
    again.show();
    EXPECT_EQ(again.pos(), QPoint(40, 60));
    EXPECT_EQ(again.size(), QSize(600, 500));
    // The text typed just before the close is here as well, so closing saves the page shown.
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("追記 今日は晴れ～\n"));
}

TEST_F(DiaryWindow, MenusAndToolbarStandAsBuiltAndOnlyBuiltCommandsAreEnabled)
{
    // Three cases for the shot buttons: entry 1 has a text, entry 2 is there but empty, entry 3 is
    // absent. The first two are taken as they stand, and only the absent one falls back to its
    // default caption, "SB-3".
    writeBytes(path("Diary/folvex.ini"), kd::cp932::encode(QStringLiteral("[ShotButton]\r\n1=おはよう\r\n2=\r\n")));
    TKdDiary_ma w(dir.path());
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menuText(menus[0]->menu()),
              QStringLiteral("新規ページ(&N)|メモを開く(&O)|メモを保存(&S)|-|サブページを開く(&R)|-|印刷設定(&U)|"
                             "印刷(&P)|-|ページ削除(&D)|-|バックアップ(&B)|パスワードの変更(&P)|-|終了(&X)"));
    EXPECT_EQ(menuText(menus[1]->menu()),
              QStringLiteral("アンドゥ(&U)|-|切り取り(&T)|コピー(&C)|貼り付け(&P)|削除(&L)|-|すべて選択(&A)|日付と時刻(&D)"));
    EXPECT_EQ(menuText(menus[3]->menu()), QStringLiteral("タスクトレイにしまう(&T)|-|フォント(&F)|背景色(&B)"));
    // The comparison is exact, brackets included: this menu uses full-width ones, and one item
    // opens with a full-width bracket and closes with a plain one.
    EXPECT_EQ(menuText(w.PopupMenu2),
              QStringLiteral("新規ページ（&N）|-|メモを開く（&O）|メモを保存（&S)|-|タイトルの変更（&R）|-|ページ削除（&D）"));
    ASSERT_NE(w.command("ToolButton2"), nullptr);
    EXPECT_EQ(w.command("ToolButton2")->toolTip(), QStringLiteral("昨日へ"));
    EXPECT_EQ(w.command("Button5")->text(), QStringLiteral("おはよう"));  // shot buttons from the settings
    EXPECT_EQ(w.command("Button6")->text(), "");
    EXPECT_EQ(w.command("Button7")->text(), "SB-3");

    // At the password gate nothing that touches the tree can be used.
    QStringList enabled;
    for (const QAction* m : menus) enabled << enabledIn(m->menu()->actions());
    enabled << enabledIn(w.ToolBar1->actions());
    // The list runs through the menus from left to right and then the toolbar. The order of the
    // names is therefore part of the check, and a toolbar command enabled too early would appear
    // at the end.
    EXPECT_EQ(enabled, QStringList({"P2", "Exit1", "Help2", "About1"}));

    // Once shown, all but the commands still to come and those that need a selection or an
    // edit to undo.
    w.show();
    // The window has just been shown and nothing is selected or edited yet. Typing or selecting
    // before this point would enable commands and change the list.
    QStringList disabled;
    for (const QAction* m : menus) disabled << enabledIn(m->menu()->actions(), false);
    disabled << enabledIn(w.PopupMenu2->actions(), false) << enabledIn(w.PopupMenu3->actions(), false)
             << enabledIn(w.ToolBar1->actions(), false);
    EXPECT_EQ(disabled, QStringList({"Undo1", "Cut1", "Copy1", "Delete1", "U1", "Cut2", "Copy2", "Delete2",
                                     "ToolButton18", "ToolButton12", "ToolButton14", "ToolButton17"}));
    EXPECT_EQ(menuText(w.PopupMenu3),
              QStringLiteral("アンドゥー(&U)|-|切り取り(&T)|コピー(&C)|貼り付け(&P)|削除(&L)|-|すべて選択(&A)|日付と時刻(&D)"));

    // A command runs its handler.
    w.command("ToolButton2")->trigger();
    EXPECT_EQ(w.DayFolder, "20060314");
}

TEST_F(DiaryWindow, StoredFontAndColoursReachTheEditorAndTheBoxesWriteTheirKey)
{
    // Style=5 must come out as bold and underlined but not italic, and Pitch=2 as fixed pitch.
    // Hight and Size disagree on purpose, to show which of the two is used.
    const QByteArray settings = "[Font]\r\nStyle=5\r\nPitch=2\r\nColor=clRed\r\nHight=-20\r\n"
                                "Name=IPAGothic\r\nSize=14\r\n\r\n[Color]\r\nColor=clCream\r\n\r\n";
    writeBytes(path("Diary/folvex.ini"), settings);
    TKdDiary_ma w(dir.path());
    w.show();
    const QFont f = w.Memo1->font();
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.fixedPitch());
    EXPECT_EQ(f.family(), "IPAGothic");
    EXPECT_EQ(f.pointSize(), 14);  // the size decides, not the height
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(w.ComboBox2->currentText(), "IPAGothic");
    EXPECT_EQ(w.ComboBox3->currentText(), "14");

    // The text is put into the box and the handler then called directly, so the test does not
    // depend on when the box would call it. The handler has to change both the editor and the
    // stored Size.
    w.ComboBox3->setEditText("20");
    w.ComboBox3Change();
    EXPECT_EQ(w.Memo1->font().pointSize(), 20);
    // An entry that is not a whole number gives a message and changes nothing: the file checked
    // below still holds the 20 from the step before.
    w.ComboBox3->setEditText("x");
    w.ComboBox3Change();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("'x' は有効な整数値ではありません")}));
    QByteArray expected = settings;
    expected.replace("Size=14", "Size=20");
    // Only the start of the file is compared, as long as the expected text, so sections added
    // after it do not matter. Within that part only Size may differ: the order of the keys, the
    // Hight entry and the colours must stay as they were.
    EXPECT_EQ(readBytes(path("Diary/folvex.ini")).left(expected.size()), expected);
}

TEST_F(DiaryWindow, CloseBeforeTheWindowWasShownWritesNothing)
{
    // The stored time differs from the fake clock's 15 March, 12:00, so a close that wrote its
    // time would be noticed.
    writeBytes(path("Diary/folvex.ini"), "[LastDestroy]\r\ntime=2006/03/01 8:00:00\r\n\r\n");
    writeBytes(path("Diary/20060315/folvex.ini"),
               "[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=a\r\n2=b\r\n\r\n");
    const QByteArray list = readBytes(path("Diary/20060315/folvex.ini"));
    {
        TKdDiary_ma w(dir.path());
        // The dialog is declared after the window and so destroyed before it. It must outlive the
        // close request, which the window passes on to its gate by rejecting it.
        QDialog gate;
        w.setGate(&gate);
        gate.open();
        w.close();  // a close request while the gate asks
        EXPECT_EQ(gate.result(), QDialog::Rejected);
        EXPECT_FALSE(gate.isVisible());
    }
    EXPECT_EQ(readBytes(path("Diary/20060315/folvex.ini")), list);
    EXPECT_EQ(setting("LastDestroy", "time"), "2006/03/01 8:00:00");
}

TEST_F(DiaryWindow, ControlsMadeAtTheFirstShowingMakeTheSameWindow)
{
    writeBytes(path("Diary/folvex.ini"), kd::cp932::encode(QStringLiteral("[ShotButton]\r\n1=おはよう\r\n")));
    {
        // At the gate: the tree as FormCreate leaves it, no controls, and a close writes nothing.
        TKdDiary_ma w(dir.path(), nullptr, TKdDiary_ma::Controls::AtFirstShow);
        EXPECT_TRUE(QFileInfo(path("Diary/20060315")).isDir());
        EXPECT_EQ(w.pos(), defaultPlace());
        // With AtFirstShow the constructor makes no controls, so code that can run before the
        // first showing has to reckon with a null Memo1. The close below takes that path and must
        // not make the controls either.
        EXPECT_EQ(w.Memo1, nullptr);
        QDialog gate;
        w.setGate(&gate);
        gate.open();
        w.close();
        EXPECT_EQ(gate.result(), QDialog::Rejected);
        EXPECT_EQ(w.Memo1, nullptr);
    }
    // The constructor has made the day folder, but no page list stands in it: that is written only
    // once the window has been shown.
    EXPECT_FALSE(QFile::exists(path("Diary/20060315/folvex.ini")));
    EXPECT_TRUE(setting("LastDestroy", "time").isEmpty());

    fakes.clock.time = QDateTime(QDate(2006, 3, 16), QTime(0, 0, 1));  // shown after midnight
    TKdDiary_ma w(dir.path(), nullptr, TKdDiary_ma::Controls::AtFirstShow);
    // The clock says the 16th while the window is made and the 17th when it is shown. The checks
    // expect the 16th in the date box and the folder, so the day is fixed by the constructor and
    // not read again at the showing.
    fakes.clock.time = QDateTime(QDate(2006, 3, 17), QTime(0, 0, 1));
    w.show();
    ASSERT_NE(w.Memo1, nullptr);
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2006, 3, 16));  // the day the window was made on
    EXPECT_EQ(w.DayFolder, "20060316");
    EXPECT_EQ(tabNames(w), QStringList({"Diary1", "Diary2", "Diary3"}));
    EXPECT_EQ(w.command("Button5")->text(), QStringLiteral("おはよう"));
    EXPECT_EQ(w.menuBar()->actions().size(), 5);
    type(w.Memo1, "made late");
    w.close();
    EXPECT_EQ(kd::IniFile(path("Diary/20060316/Diary1.ini")).readString("Memo", "0"), "made late");
}

TEST_F(DiaryWindow, PageFilesFromWindowsComeBackByteForByte)
{
    // Each line is hard to read back unchanged. The second byte of "ソ" and "表" in code page 932 is
    // 0x5C, the backslash; "①" is one of the code page's additions to Shift_JIS; "a=b" has a
    // second equals sign; ";x" could be taken for a comment.
    const QByteArray page = kd::cp932::encode(QStringLiteral(
        "[Row]\r\n1=2\r\n\r\n[Memo]\r\n0=ソ表①〜\r\n1=a=b\r\n2=;x\r\n\r\n[Picture]\r\n1=\r\n\r\n"
        "[FileName]\r\n1=C:\\a.txt\r\n\r\n"));
    writeBytes(path("Diary/20060315/folvex.ini"), "[Page]\r\n1=1\r\n\r\n[Caption]\r\n1=Diary1\r\n\r\n");
    writeBytes(path("Diary/20060315/Diary1.ini"), page);
    TKdDiary_ma w(dir.path());
    w.show();
    EXPECT_EQ(w.StatusBar1.back()->text(), QStringLiteral("原本ファイルパス: C:\\a.txt"));
    w.close();
    // The close must also keep what the editor does not show, such as the Picture and FileName
    // sections with their blank lines.
    EXPECT_EQ(readBytes(path("Diary/20060315/Diary1.ini")), page);
}

TEST_F(DiaryWindow, BrokenFilesAreShownAndSurvived)
{
    writeBytes(path("Diary/folvex.ini"),
               "[Font]\r\nColor=notacolour\r\nSize=14\r\n[Color]\r\nColor=$zz\r\n");
    writeBytes(path("Diary/20060315/folvex.ini"),
               "[Page]\r\n1=4\r\n\r\n[Caption]\r\n1=big\r\n2=..\\..\\escape\r\n4=ok\r\n");
    writeBytes(path("Diary/20060315/big.ini"),
               "[Row]\r\n1=1999999999\r\n[Memo]\r\n1000000=x\r\n[FileName]\r\n1=x.txt\r\n");
    TKdDiary_ma w(dir.path());
    w.show();
    // The list promises four pages but has no third caption. The gap becomes a tab with an empty
    // name instead of ending the list, so "ok" keeps its place as the fourth.
    EXPECT_EQ(tabNames(w), QStringList({"big", "..\\..\\escape", "", "ok"}));
    EXPECT_TRUE(messages().contains(QStringLiteral("'notacolour' は有効な色の値ではありません")));
    EXPECT_TRUE(messages().contains(QStringLiteral("'$zz' は有効な色の値ではありません")));
    EXPECT_TRUE(messages().contains(QStringLiteral("不適切なファイルのため消去しました")));
    // The size stands after the bad colour in the same section, so a colour that cannot be read
    // must not stop the rest of the settings from being applied.
    EXPECT_EQ(w.ComboBox3->currentText(), "14");
    // The load itself changes this file: the FileName entry is empty afterwards. The editor stays
    // empty too, although the file claims a line count near two thousand million and has a line
    // numbered 1000000.
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/big.ini")).readString("FileName", "1"), "");
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());

    // A page whose name would leave the day folder is neither read nor written.
    w.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(w.Memo1->isReadOnly());
    type(w.Memo1, "lost?");
    // Leaving a tab saves its page, so this is the moment when the typed text could get out of the
    // day folder. The next page is an ordinary one, and the editor must take input again.
    w.PageControl1->setCurrentIndex(3);
    EXPECT_FALSE(w.Memo1->isReadOnly());
    w.close();
    // Seen from Diary/20060315, "..\..\escape" leads two levels up, to escape.ini beside the Diary
    // folder. The next check covers a path that climbs one level only.
    EXPECT_FALSE(QFile::exists(path("escape.ini")));
    EXPECT_FALSE(QFile::exists(path("Diary/escape.ini")));
    // The page list keeps its odd entries as they were.
    const kd::IniFile list(path("Diary/20060315/folvex.ini"));
    EXPECT_EQ(list.readString("Caption", "2"), "..\\..\\escape");
    EXPECT_EQ(list.readString("Page", "1"), "4");
}

// A damaged line count, blanks at the start of lines and a shortened text, through the window:
// what the page shows is what its file holds after the next save, no more and no less.
TEST_F(DiaryWindow, APageComesBackAsItWasWrittenAndItsFileHoldsNothingElse)
{
    // Row holds the number of lines less one, so 2147483647, the largest 32-bit int, would
    // overflow if 1 were added to it as an int. The three lines really present are what must be
    // shown, without a message.
    writeBytes(path("Diary/20060315/Diary1.ini"),
               kd::cp932::encode(QStringLiteral("[Row]\r\n1=2147483647\r\n\r\n[Memo]\r\n0=一行目\r\n1=二行目\r\n"
                                                "2=消す行\r\n\r\n[FileName]\r\n1=/home/a.txt\r\n\r\n")));
    {
        TKdDiary_ma w(dir.path());
        w.show();
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("一行目\n二行目\n消す行\n"));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        w.Memo1->setPlainText(QStringLiteral("  字下げ\n\t二行目\n"));
        // Going to another tab and back saves the page and loads it from its file, so the next
        // check sees the stored text and not what was left in the editor. The blank and the tab at
        // the start of the lines must survive that.
        w.PageControl1->setCurrentIndex(1);
        w.PageControl1->setCurrentIndex(0);
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("  字下げ\n\t二行目\n"));
        w.close();
    }
    const QByteArray file = readBytes(path("Diary/20060315/Diary1.ini"));
    EXPECT_FALSE(file.contains(kd::cp932::encode(QStringLiteral("消す行"))));
    // Two lines are left, numbered 0 and 1, so Row is 2 - 1 = 1. The line break at the end of the
    // text does not count as a third line.
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("Row", "1"), "1");
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("FileName", "1"), "/home/a.txt");
}

TEST_F(DiaryWindow, EditorTakesInOnlyWhatPagesCanStore)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->clear();
    type(w.Memo1, QStringLiteral("a😀b"));
    QMimeData pasted;
    pasted.setText(QStringLiteral("c\u00e9\u0101d"));  // é is in no Japanese code page either
    w.Memo1->insertStorable(pasted.text());
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("a?bc??d"));
    EXPECT_TRUE(kd::cp932::canEncode(w.Memo1->toPlainText()));
    EXPECT_FALSE(w.statusBar()->currentMessage().isEmpty());
}

TEST_F(DiaryWindow, CloseRequestWhileADialogIsOpenClosesTheDialogThenSaves)
{
    {
        TKdDiary_ma w(dir.path());
        // The box lives on the stack and also has the window as its parent. Declared after the
        // window, it is destroyed first and leaves the parent's list of children, so the window
        // does not delete it a second time.
        QDialog about(&w);
        w.setAboutBox(&about);
        w.show();
        type(w.Memo1, "before the close");
        // About1Click blocks while the box is open, so the close request has to be queued
        // beforehand. The timer fires in the event loop that the box runs.
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        w.About1Click();  // returns once the close request has closed the box
        // The request first closes only the box. The window itself closes later from the event
        // loop, once the handler that opened the box has returned, hence the wait below.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(kd::fakes::waitFor([&] { return !w.isVisible(); }));  // the deferred close
    }
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("Memo", "0"), "before the close");
    EXPECT_EQ(setting("LastDestroy", "time"), "2006/03/15 12:00:00");
}

TEST_F(DiaryWindow, DayButtons)
{
    // 2008 is a leap year, so the day before 1 March is 29 February. Subtracting from the day
    // number, or a fixed length of 28 days for February, would give another folder.
    fakes.clock.time = QDateTime(QDate(2008, 3, 1), QTime(9, 0));
    TKdDiary_ma w(dir.path());
    w.show();
    w.ToolButton2Click();
    EXPECT_EQ(w.DayFolder, "20080229");
    w.ToolButton8Click();
    EXPECT_EQ(w.DayFolder, "20080301");
    EXPECT_EQ(setting("CurrentFolder", "1"), "20080301\\");
}

TEST_F(DiaryWindow, HidingWithoutATrayKeepsTheWindowReachable)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, "kept");
    w.T3Click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(messages(), QStringList({QStringLiteral("タスクトレイが見つからないため、しまうことができません。")}));
    // The page is saved even though the window could not be put away.
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("Memo", "0"), "kept");
}

TEST_F(DiaryWindow, HelpShowsItsFileOrSaysItIsMissing)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Help2Click();
    EXPECT_TRUE(w.helpWindow()->browser()->toPlainText().contains(QStringLiteral("見つかりません")));
    writeBytes(path("KdDiary.html"), "<html><body><h1>ヘルプ</h1></body></html>");  // beside the program
    // The file is looked for again at each call, so a help file that turns up while the program
    // runs replaces the notice without a restart.
    w.Help2Click();
    EXPECT_TRUE(w.helpWindow()->browser()->toPlainText().contains(QStringLiteral("ヘルプ")));
    EXPECT_FALSE(w.helpWindow()->browser()->toPlainText().contains(QStringLiteral("見つかりません")));
    // One in the data folder goes before it.
    writeBytes(path("Diary/KdDiary.html"), "<html><body><h1>データフォルダのヘルプ</h1></body></html>");
    w.Help2Click();
    EXPECT_TRUE(w.helpWindow()->browser()->toPlainText().contains(QStringLiteral("データフォルダのヘルプ")));
}

TEST_F(DiaryWindow, TheHelpNamesEveryCommandAndCallsNoneMissing)
{
    const QString help = QString::fromUtf8(readBytes(QStringLiteral(KD_DIARY_HELP_FILE)));
    // Without this check an unreadable help file would pass the next one, since an empty text does
    // not contain the phrase either.
    ASSERT_FALSE(help.isEmpty());
    EXPECT_FALSE(help.contains(QStringLiteral("まだ使えません")));
    TKdDiary_ma w(dir.path());
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator()) continue;
            // "メモを開く(&O)" is named in the help as "メモを開く".
            const QString name = item->text().section(QLatin1Char('('), 0, 0);
            EXPECT_TRUE(help.contains(name)) << name.toStdString();
        }
}

TEST_F(DiaryWindow, GateLetsInOnlyTheRightEntry)
{
    const QString file = path("initial.ini");
    // A null stored value means that there is no file at all. No file and an empty password are
    // the same: only the empty entry gets in. A plain password is compared with regard to case.
    struct Case { const char* stored; QString entry; bool in; } cases[] = {
        {nullptr, "", true},
        {nullptr, "x", false},
        {"[Pass]\r\n1=Plain\r\n", "Plain", true},
        {"[Pass]\r\n1=Plain\r\n", "plain", false},
        {"[Pass]\r\n1=\r\n", "", true},
    };
    for (const Case& c : cases) {
        QFile::remove(file);
        if (c.stored) writeBytes(file, c.stored);
        TKdDiary_ps gate(file, "2006/03/01 8:00:00");
        gate.show();
        EXPECT_EQ(gate.Label3->text(), "2006/03/01 8:00:00");
        gate.Edit1->setText(c.entry);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(gate.Edit1, &enter);
        EXPECT_EQ(gate.result() == QDialog::Accepted, c.in) << c.entry.toStdString();
        // The gate closes after a wrong entry as well. It asks once, and the caller learns the
        // outcome from result() alone.
        EXPECT_FALSE(gate.isVisible());
    }
    QString error;
    ASSERT_TRUE(writePassword(file, QStringLiteral("ひみつ"), &error));
    TKdDiary_ps gate(file, "");
    gate.show();
    gate.Edit1->setText(QStringLiteral("ひみつ"));
    gate.Button2->click();
    EXPECT_EQ(gate.result(), QDialog::Accepted);
    TKdDiary_ps cancelled(file, "");
    cancelled.show();
    // The entry is the right one, so the rejection can come only from the button.
    cancelled.Edit1->setText(QStringLiteral("ひみつ"));
    cancelled.Button1->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(DiaryWindow, TheGateStoresAnOldPlainPasswordHashed)
{
    const QString file = path("initial.ini");
    writeBytes(file, "[Pass]\r\n1=Plain\r\n");
    {
        TKdDiary_ps gate(file, "");
        gate.show();
        gate.Edit1->setText("plain");
        gate.Button2->click();
        EXPECT_EQ(gate.result(), QDialog::Rejected);
    }
    // A wrong entry must leave the file as it was, byte for byte: the plain password is replaced
    // only after it has been matched.
    EXPECT_EQ(readBytes(file), QByteArray("[Pass]\r\n1=Plain\r\n"));
    TKdDiary_ps gate(file, "");
    gate.show();
    gate.Edit1->setText("Plain");
    gate.Button2->click();
    EXPECT_EQ(gate.result(), QDialog::Accepted);
    EXPECT_FALSE(readBytes(file).contains("Plain"));
    EXPECT_TRUE(isProtectedPassword(readStoredPassword(file)));
}

TEST_F(DiaryWindow, ChangingThePassword)
{
    const QString file = path("initial.ini");
    writeBytes(file, "[Pass]\r\n1=Old\r\n");
    {
        TKdDiary_cp dialog(file);
        dialog.show();
        // A mismatch keeps the dialog open, empties both fields and leaves the stored password
        // alone, so the user starts over with both entries.
        dialog.Edit1->setText("new1");
        dialog.Edit2->setText("new2");
        dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Edit1->text().isEmpty());
        EXPECT_TRUE(dialog.Edit2->text().isEmpty());
        EXPECT_EQ(readStoredPassword(file), "Old");
        ASSERT_EQ(messages(), QStringList({QStringLiteral("上下のパスワードが同一でないので変更できません")}));

        dialog.Edit1->setText(QStringLiteral("新しい"));
        dialog.Edit2->setText(QStringLiteral("新しい"));
        dialog.Button1->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(messages().last(), QStringLiteral("パスワードの変更が完了しました"));
    }
    // The password is looked for in the bytes code page 932 would give it, the form in which a
    // plain one would stand in the file.
    EXPECT_FALSE(readBytes(file).contains(kd::cp932::encode(QStringLiteral("新しい"))));
    EXPECT_TRUE(passwordMatches(readStoredPassword(file), QStringLiteral("新しい")));
    {
        TKdDiary_cp dialog(file);
        dialog.show();
        // Two empty fields are equal and therefore count as a valid change. An empty password is
        // stored as an empty value and not hashed, which the gate treats like no password.
        dialog.Button1->click();  // both fields empty: no password any more
    }
    EXPECT_EQ(readStoredPassword(file), "");
}

TEST_F(DiaryWindow, EnterLeadsThroughTheChangeDialogAndPressesItsButton)
{
    const QString file = path("initial.ini");
    TKdDiary_cp dialog(file);
    dialog.show();
    // sendEvent delivers the key at once and to the widget given, whichever has the focus. The
    // focus is therefore checked separately before each further key.
    const auto enter = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // QWidget::focusWidget() names the child that last had the focus set on it, even when the
    // window is not the active one, so the check does not depend on window activation.
    ASSERT_EQ(dialog.focusWidget(), dialog.Edit1);
    dialog.Edit1->setText("abc");
    enter(dialog.Edit1);
    ASSERT_EQ(dialog.focusWidget(), dialog.Edit2);
    dialog.Edit2->setText("abc");
    enter(dialog.Edit2);
    ASSERT_EQ(dialog.focusWidget(), dialog.Button1);
    enter(dialog.Button1);  // "変更"
    EXPECT_EQ(messages(), QStringList({QStringLiteral("パスワードの変更が完了しました")}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(passwordMatches(readStoredPassword(file), "abc"));

    // Enter on the focused "キャンセル" closes without a change, as on the gate's buttons.
    TKdDiary_cp again(file);
    again.show();
    // Both fields match, so pressing the change button would store "x". The old password staying
    // valid shows that Enter pressed the focused button and not a default one.
    again.Edit1->setText("x");
    again.Edit2->setText("x");
    again.Button2->setFocus();
    enter(again.Button2);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(passwordMatches(readStoredPassword(file), "abc"));
    TKdDiary_ps gate(file, "");
    gate.show();
    gate.Edit1->setText("abc");
    gate.Button2->setFocus();
    enter(gate.Button2);  // "OK"
    EXPECT_EQ(gate.result(), QDialog::Accepted);
}

// A settings file that cannot be written and a full disk, put in the way of the saves (root, who
// runs the tests, would write a read-only file all the same).
TEST_F(DiaryWindow, APageThatWasNeverLoadedIsNeverSavedOverItsFile)
{
    const struct {
        const char* what;
        int error;
        bool onlySettings;  // the settings file alone is read-only; otherwise the disk is full
    } cases[] = {
        {"read-only settings file", EACCES, true},
        {"full disk", ENOSPC, false},
    };
    const QString settings = path("Diary/folvex.ini");
    const QByteArray page = kd::cp932::encode(QStringLiteral(
        "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=大事な日記\r\n\r\n[Picture]\r\n1=\r\n\r\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run in the same folder with the same recorder. Messages from the first would
        // otherwise satisfy the check on messages().first() in the second.
        fakes.messages.shown.clear();
        // Today shown last time, another tab active then: the load writes the settings first.
        writeBytes(settings, "[CurrentFolder]\r\n1=20060315\\\r\n\r\n[CF]\r\n1=0\r\n\r\n[LastPage]\r\n1=1\r\n\r\n");
        writeBytes(path("Diary/20060315/folvex.ini"), "[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n\r\n");
        writeBytes(path("Diary/20060315/Diary1.ini"), page);
        writeBytes(path("Diary/20060315/Diary2.ini"), "");
        // The function gets the path of a write and returns the error to report, or 0 to let the
        // write through. The condition groups as (disk full, or this is the settings file) ? error
        // : 0. It is set only after the files above are in place.
        kd::setWriteFault([&](const QString& p) { return !c.onlySettings || p == settings ? c.error : 0; });
        {
            TKdDiary_ma w(dir.path());
            w.show();
            // The user sees why the page is empty.
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().first().contains(kd::fileErrorText(c.error))) << messages().first().toStdString();
            EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
            EXPECT_TRUE(w.Memo1->isReadOnly());
            EXPECT_TRUE(w.statusBar()->currentMessage().contains("Diary1"));
            type(w.Memo1, QStringLiteral("上書き"));
            // From here on page files can be written in both cases, so a wrong save would succeed
            // and replace the diary text by the typed one. The test would prove little if the disk
            // were still full at the tab switch.
            if (!c.onlySettings) kd::setWriteFault({});  // space is free again
            w.PageControl1->setCurrentIndex(1);           // a tab switch saves the page shown
            // The answer is prepared before the close, because a question asked by the close is
            // answered from this list at once.
            fakes.messages.answers = {kd::Answer::Yes};   // leave even if the close cannot save
            w.close();
        }
        kd::setWriteFault({});
        EXPECT_EQ(readBytes(path("Diary/20060315/Diary1.ini")), page);
        // With the fault gone a new window reads the page normally, so the refusal applied to that
        // one showing and left no mark in the files.
        TKdDiary_ma again(dir.path());
        again.show();
        again.PageControl1->setCurrentIndex(0);
        EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("大事な日記\n"));
        again.close();
    }
}

TEST_F(DiaryWindow, PageNamesWithDotsAreOrdinaryAndARefusalNoticeGoesWithItsPage)
{
    writeBytes(path("Diary/20060315/folvex.ini"),
               kd::cp932::encode(QStringLiteral(
                   "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=えっと...\r\n2=..\r\n3=続き...\r\n\r\n")));
    // The name ends in three dots and the extension adds its own, hence four in the file name.
    // Dots at the end of a name must not be mistaken for a way out of the folder.
    writeBytes(path("Diary/20060315/えっと....ini"),
               kd::cp932::encode(QStringLiteral("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=考え中\r\n\r\n")));
    {
        TKdDiary_ma w(dir.path());
        w.show();
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("考え中\n"));
        EXPECT_FALSE(w.Memo1->isReadOnly());
        type(w.Memo1, QStringLiteral("まとまった"));
        w.PageControl1->setCurrentIndex(1);  // ".." would leave the day folder
        EXPECT_TRUE(w.Memo1->isReadOnly());
        EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("保存できないページ名")));
        w.PageControl1->setCurrentIndex(2);
        // The notice belongs to the refused page. If it stayed, it would seem to say that the
        // third page cannot be saved either.
        EXPECT_EQ(w.statusBar()->currentMessage(), QString());
        EXPECT_FALSE(w.Memo1->isReadOnly());
        type(w.Memo1, QStringLiteral("次の話"));
        w.close();
    }
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/えっと....ini")).readString("Memo", "0"),
              QStringLiteral("まとまった考え中"));
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/続き....ini")).readString("Memo", "0"), QStringLiteral("次の話"));
    // With its extension the page ".." would be "...ini". No such file may turn up, although the
    // tab was opened and left again.
    EXPECT_FALSE(QFile::exists(path("Diary/20060315/...ini")));
    EXPECT_FALSE(QFile::exists(path("Diary/....ini")));
}

TEST_F(DiaryWindow, BadBytesTurnedIntoQuestionMarksBySavingAnEditedPageAreReported)
{
    // The literal is split after \xFF because "b" is a hexadecimal digit and would be read as part
    // of the escape. 0x85 opens a two-byte character in code page 932, but 0xFF cannot complete
    // it, so the pair is not valid text.
    const QByteArray page("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=a\x85\xFF" "b\r\n\r\n[Picture]\r\n1=\r\n\r\n");
    writeBytes(path("Diary/20060315/Diary1.ini"), page);
    TKdDiary_ma w(dir.path());
    w.show();
    // Loading turns the bad bytes into replacement characters, so writing the editor's text back
    // would lose them. An unedited page must therefore leave its file as it is when the tab is
    // left.
    w.PageControl1->setCurrentIndex(1);  // untouched: kept byte for byte, nothing to say
    EXPECT_EQ(readBytes(path("Diary/20060315/Diary1.ini")), page);
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
    w.PageControl1->setCurrentIndex(0);
    type(w.Memo1, QStringLiteral("追記"));
    w.PageControl1->setCurrentIndex(1);
    const QString said = w.statusBar()->currentMessage();
    EXPECT_TRUE(said.contains(QStringLiteral("「?」")) && said.contains(QChar(0xFFFD))) << said.toStdString();
    // The two bad bytes are shown as two replacement characters, and each is stored as one "?".
    // The typed text stands before them, at the start of the page.
    EXPECT_EQ(kd::IniFile(path("Diary/20060315/Diary1.ini")).readString("Memo", "0"), QStringLiteral("追記a??b"));
}

TEST_F(DiaryWindow, TheFontCommandSetsTheTextColourAndASizeOfZeroShowsTheSizeInUse)
{
    writeBytes(path("Diary/folvex.ini"), "[Font]\r\nHight=-16\r\nSize=0\r\nColor=clNavy\r\n\r\n");
    TKdDiary_ma w(dir.path());
    w.show();
    // With Size=0 the height decides: 16 pixels at 96 dots per inch are 16 * 72 / 96 = 12 points.
    // The resolution is asked of the editor, so the check holds on other screens too.
    EXPECT_EQ(w.ComboBox3->currentText(), QString::number(qRound(16 * 72.0 / w.Memo1->logicalDpiY())));
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));

    QString offered;
    // Font2Click does not return until its dialog is closed, so the user's part is queued first
    // and runs inside the dialog's event loop. The ASSERT in it leaves only the lambda, not the
    // test.
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<DiaryFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->colorBox()->currentText();
        QFont f = dialog->fontChooser()->currentFont();  // the face in use, left as it is
        f.setPointSize(14);
        dialog->fontChooser()->setCurrentFont(f);
        dialog->colorBox()->setCurrentIndex(dialog->colorBox()->findText(QStringLiteral("赤")));
        dialog->accept();
    });
    w.Font2Click();
    EXPECT_EQ(offered, QStringLiteral("ネイビー"));  // the colour of the text now
    EXPECT_EQ(setting("Font", "Color"), "clRed");
    EXPECT_EQ(setting("Font", "Size"), "14");
    EXPECT_EQ(setting("Font", "Name"), QStringLiteral("ＭＳ ゴシック"));  // kept by its own name
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.ComboBox3->currentText(), "14");
}

TEST_F(DiaryWindow, TheToolbarWrapsItsRowsAndGrowsWithThemSoThatEveryButtonShows)
{
    TKdDiary_ma w(dir.path());
    w.show();
    const QStringList buttons{"ToolButton2", "ToolButton17", "Button1", "Button2", "Button4", "Button3",
                              "Button5", "Button6", "Button7", "Button8"};
    // The buttons are found by the name of the command they carry, since that name belongs to the
    // action and not to the button.
    const auto buttonOf = [&](const QString& name) -> QToolButton* {
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->objectName() == name) return b;
        return nullptr;
    };
    const auto inWindow = [&](QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    int tabsAt519 = 0;
    // The order matters: the pass at 900 compares its height with the one noted at 519. Going from
    // 450 to 900 also shows that the toolbar shrinks again after it has grown.
    for (int width : {519, 450, 900}) {
        SCOPED_TRACE(width);
        w.resize(width, 679);
        // The new size reaches the layout through events, so positions are read only after these
        // have been handled.
        QCoreApplication::processEvents();
        // Every button and box shows, within the width, above the tab strip.
        const int tabs = inWindow(w.PageControl1).top();
        // Buttons of one row share their top edge, so the number of different tops is the number
        // of rows in use.
        QSet<int> rows;
        for (const QString& name : buttons) {
            QToolButton* b = buttonOf(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            EXPECT_TRUE(b->isVisibleTo(&w)) << name.toStdString();
            const QRect at = inWindow(b);
            EXPECT_LE(at.right(), width) << name.toStdString();
            EXPECT_LT(at.bottom(), tabs) << name.toStdString();
            rows.insert(at.top());
        }
        for (QWidget* box : {static_cast<QWidget*>(w.DateTimePicker1), static_cast<QWidget*>(w.ComboBox2),
                             static_cast<QWidget*>(w.ComboBox3)})
            EXPECT_LT(inWindow(box).bottom(), tabs);
        if (width == 519) {
            // At 519 pixels the two rows of the design do not fit, so at least three must be
            // counted. Only a lower limit is set, because the widths of the buttons depend on the
            // font.
            EXPECT_GE(rows.size(), 3);  // row two goes on in a further row
            tabsAt519 = tabs;
        }
        if (width == 900) {
            EXPECT_EQ(rows.size(), 2);  // the two rows of the design
            EXPECT_LT(tabs, tabsAt519);  // the toolbar is as high as its rows
        }
    }
}
