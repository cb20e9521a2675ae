// The main window's commands on the offscreen platform, with a fake clock (15 March 2006, 12:00)
// and recorded message boxes: page tabs and the page-name dialog, text files and dropped files,
// printing to a PDF file, the editing commands and key buttons, and the shot buttons with their
// dialog. Modal dialogs are answered from the event loop once they are up.
#include "Cp932.h"
#include "DiaryMemo.h"
#include "DiaryPrinter.h"
#include "DiaryStore.h"
#include "DiaryTestFiles.h"
#include "DiaryWindowTools.h"
#include "Fakes.h"
#include "IniFile.h"
#include "TKdDiary_m2.h"
#include "TKdDiary_m5.h"
#include "TKdDiary_ma.h"
#include "TextFile.h"
#include "ToolBarRows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTextDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

using namespace kd::diary;
using namespace diarytest;

extern "C" kd::diary::DiaryPrinter* kdDiaryPrinter();

namespace {

void key(QWidget* w, int k, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void processEvents()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The file dialog answered with path (or cancelled for an empty one).
std::shared_ptr<bool> chooseFile(const QString& path, std::function<void(QFileDialog*)> look = {})
{
    return whenModal<QFileDialog>([path, look](QFileDialog* d) {
        if (look) look(d);
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        // As typed into the name field. Typing there takes back what the dialog had selected in
        // its list (a name it offered, once its folder is read); setting the text does that only
        // while the field has the keyboard, so the selection is taken back first here.
        if (auto* list = d->findChild<QListView*>("listView")) list->selectionModel()->clearSelection();
        d->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog*>(d)->done(QDialog::Accepted);
    });
}

// The number of pages of a PDF file Qt wrote.
int pdfPages(const QString& path)
{
    return int(QString::fromLatin1(readBytes(path)).count(QRegularExpression(QStringLiteral("/Type /Page[^s]"))));
}

class DiaryCommands : public WindowTest {
protected:
    // The printer is built into the tests; the program opens it from its module.
    DiaryCommands() { kd::diary::setDiaryPrinterFactory(&kdDiaryPrinter); }
    ~DiaryCommands() override { kd::diary::setDiaryPrinterFactory(nullptr); }
    QString day(const QString& file) const { return path("Diary/20060315/" + file); }
    QString pageLine(const QString& page, int i) const
    {
        return kd::IniFile(day(page + ".ini")).readString("Memo", QString::number(i));
    }
    // A day of three pages with a line of text each.
    void writeDay()
    {
        writeBytes(day("folvex.ini"),
                   "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n3=Diary3\r\n\r\n");
        for (const char* p : {"Diary1", "Diary2", "Diary3"})
            writeBytes(day(QString::fromLatin1(p) + ".ini"),
                       QByteArray("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=text of ") + p + "\r\n\r\n");
    }
};

}  // namespace

// --- page tabs ----------------------------------------------------------------------------------

TEST_F(DiaryCommands, NewPageAsksForANameAndRefusesTheDaysNames)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, "first page");

    auto came = whenModal<TKdDiary_m2>([](TKdDiary_m2* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ページ名の入力"));
        EXPECT_EQ(d->Edit1->text(), "newDiary");  // suggested
        d->Button1->click();
    });
    w.I1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(tabNames(w), QStringList({"Diary1", "Diary2", "Diary3", "newDiary"}));
    EXPECT_EQ(w.PageControl1->currentIndex(), 3);
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(pageLine("Diary1", 0), "first page");  // saved before the dialog
    EXPECT_EQ(kd::IniFile(day("folvex.ini")).readString("Caption", "4"), "newDiary");
    EXPECT_EQ(kd::IniFile(day("folvex.ini")).readString("Page", "1"), "4");
    EXPECT_EQ(setting("Flag", "1"), "1");
    EXPECT_EQ(setting("newCaption", "1"), "");
    EXPECT_EQ(setting("tmpCaption", "1"), "");
    type(w.Memo1, "on the new page");
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(pageLine("newDiary", 0), "on the new page");

    // The same name again: Enter refuses it and leaves the dialog open, "OK" refuses and closes.
    came = whenModal<TKdDiary_m2>([this](TKdDiary_m2* d) {
        key(d->Edit1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(setting("Flag", "1"), "0");
        d->Edit1->setText("NEWDIARY");
        d->Button1->click();
    });
    w.N13Click();
    ASSERT_TRUE(*came);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(messages(), QStringList({QStringLiteral("同一名がすでにありますので登録できません"),
                                       QStringLiteral("同一名がすでにありますので登録できません")}));
    EXPECT_EQ(fakes.messages.shown.back().caption, QStringLiteral("登録不可"));
    EXPECT_EQ(fakes.messages.shown.back().icon, kd::MessageIcon::Error);
    EXPECT_EQ(tabNames(w).size(), 4);

    // Cancelled: no tab.
    came = whenModal<TKdDiary_m2>([](TKdDiary_m2* d) { d->Button2->click(); });
    w.I1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(tabNames(w).size(), 4);
    EXPECT_EQ(setting("Flag", "1"), "0");
}

TEST_F(DiaryCommands, EnterAnywhereInThePageNameDialogChecksTheName)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.store().offerPageName(QStringLiteral(" 旅行 "));
    TKdDiary_m2 d(w.store());
    d.show();
    EXPECT_EQ(setting("tmpCaption", "1"), "");  // taken, and emptied
    d.Button2->setFocus();
    key(d.Button2, Qt::Key_Return);  // on "キャンセル": the name is checked, not cancelled
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(setting("newCaption", "1"), QStringLiteral("旅行"));  // trimmed
    EXPECT_EQ(setting("Flag", "1"), "1");

    TKdDiary_m2 refused(w.store());
    refused.show();
    refused.Edit1->setText("a/b");
    key(refused.Edit1, Qt::Key_Return);
    EXPECT_TRUE(refused.isVisible());
    EXPECT_EQ(messages().last(), QStringLiteral("\\ / : * ? \" < > | の文字は登録できません"));
    refused.close();  // the close box: nothing accepted
    EXPECT_EQ(setting("Flag", "1"), "0");
    EXPECT_TRUE(refused.Edit1->text().isEmpty());
}

TEST_F(DiaryCommands, ANewNameIsWrittenBeforeTheOldFileGoes)
{
    writeDay();
    writeBytes(day("Diary2.ini"), "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=stored\r\n\r\n[FileName]\r\n1=/home/u/a.txt\r\n\r\n");
    TKdDiary_ma w(dir.path());
    w.show();
    w.PageControl1->setCurrentIndex(1);
    type(w.Memo1, "typed, not yet saved ");

    ASSERT_TRUE(renameShownPage(w, "Diary2", QStringLiteral("旅行")));
    EXPECT_EQ(tabNames(w), QStringList({"Diary1", QStringLiteral("旅行"), "Diary3"}));
    EXPECT_FALSE(QFile::exists(day("Diary2.ini")));
    EXPECT_EQ(pageLine(QStringLiteral("旅行"), 0), "typed, not yet saved stored");
    // The page keeps its source file.
    EXPECT_EQ(kd::IniFile(day(QStringLiteral("旅行.ini"))).readString("FileName", "1"), "/home/u/a.txt");
    EXPECT_EQ(kd::IniFile(day("folvex.ini")).readString("Caption", "2"), QStringLiteral("旅行"));

    // Its own name, in any case, is a duplicate; a cancel keeps name and file.
    auto came = whenModal<TKdDiary_m2>([](TKdDiary_m2* d) { d->Button1->click(); });
    w.R1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(messages().last(), QStringLiteral("同一名がすでにありますので登録できません"));
    came = whenModal<TKdDiary_m2>([](TKdDiary_m2* d) {
        d->Edit1->setText("other");
        d->Button2->click();
    });
    w.R1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("旅行"));
    EXPECT_TRUE(QFile::exists(day(QStringLiteral("旅行.ini"))));
}

TEST_F(DiaryCommands, DeletingAPage)
{
    writeDay();
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, "discarded ");

    fakes.messages.answers = {kd::Answer::No};
    w.D3Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("削除の確認"));
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("削除したページは戻りませんがよろしいですか？"));
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Question);
    EXPECT_EQ(tabNames(w).size(), 3);

    w.D1Click();  // yes: the first of three goes, the former second shows
    EXPECT_EQ(tabNames(w), QStringList({"Diary2", "Diary3"}));
    EXPECT_FALSE(QFile::exists(day("Diary1.ini")));
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.Memo1->toPlainText(), "text of Diary2\n");
    EXPECT_EQ(readBytes(day("folvex.ini")), "[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=Diary2\r\n2=Diary3\r\n3=\r\n\r\n");

    w.PageControl1->setCurrentIndex(1);
    w.D1Click();  // the last one goes: the one before shows
    EXPECT_EQ(tabNames(w), QStringList({"Diary2"}));
    EXPECT_EQ(w.Memo1->toPlainText(), "text of Diary2\n");
    const size_t asked = fakes.messages.shown.size();
    w.D1Click();  // a day keeps its last page, and nothing is asked
    EXPECT_EQ(fakes.messages.shown.size(), asked);
    EXPECT_EQ(tabNames(w), QStringList({"Diary2"}));
}

TEST_F(DiaryCommands, ADraggedTabGoesWhereItIsDropped)
{
    writeDay();
    TKdDiary_ma w(dir.path());
    w.show();
    QTabBar* bar = w.PageControl1->tabBar();
    const QPoint third = bar->tabRect(2).center(), first = bar->tabRect(0).center();

    mouse(bar, QEvent::MouseButtonPress, third, Qt::LeftButton, Qt::LeftButton);  // makes it active
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    mouse(bar, QEvent::MouseMove, third - QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    mouse(bar, QEvent::MouseMove, first, Qt::NoButton, Qt::LeftButton);
    mouse(bar, QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(tabNames(w), QStringList({"Diary3", "Diary1", "Diary2"}));
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(kd::IniFile(day("folvex.ini")).readString("Caption", "1"), "Diary3");
    EXPECT_EQ(w.Memo1->toPlainText(), "text of Diary3\n");

    // A drop beside every tab moves nothing; a press without a move is a click.
    mouse(bar, QEvent::MouseButtonPress, first, Qt::MiddleButton, Qt::MiddleButton);
    mouse(bar, QEvent::MouseMove, first + QPoint(0, 40), Qt::NoButton, Qt::MiddleButton);
    mouse(bar, QEvent::MouseButtonRelease, first + QPoint(0, 40), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(tabNames(w), QStringList({"Diary3", "Diary1", "Diary2"}));

    // Deleting the first tab now deletes the page that was dragged, and its file.
    w.D1Click();
    EXPECT_EQ(tabNames(w), QStringList({"Diary1", "Diary2"}));
    EXPECT_FALSE(QFile::exists(day("Diary3.ini")));
    EXPECT_TRUE(QFile::exists(day("Diary1.ini")));
}

// --- text files ---------------------------------------------------------------------------------

TEST_F(DiaryCommands, OpeningATextFileReadsItWholeAndRecordsIt)
{
    TKdDiary_ma w(dir.path());
    w.show();
    EXPECT_EQ(w.StatusBar1[6]->text(), QStringLiteral("原本ファイルパス: "));  // never from a file
    type(w.Memo1, "before");

    const QString memo = path(QStringLiteral("メモ.txt"));
    writeBytes(memo, kd::cp932::encode(QStringLiteral("一行目\r\n二行目\nソ表\r")));
    auto came = chooseFile(memo, [](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(), QStringList({QStringLiteral("テキストファイル(.txt) (*.txt)"),
                                                 QStringLiteral("すべてのファイル (*)")}));
        EXPECT_EQ(d->defaultSuffix(), "txt");
    });
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("一行目\n二行目\nソ表\n"));
    EXPECT_EQ(w.Memo1->textCursor().position(), 0);
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), memo);
    EXPECT_EQ(w.StatusBar1[6]->text(), QStringLiteral("原本ファイルパス: ") + memo);
    EXPECT_EQ(pageLine("Diary1", 0), "");  // the text reaches the page at its next save
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(pageLine("Diary1", 1), QStringLiteral("二行目"));
    w.PageControl1->setCurrentIndex(0);

    const QString empty = path("empty.txt");
    writeBytes(empty, "");
    came = chooseFile(empty);
    w.Open1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(w.Memo1->toPlainText(), "\n");  // one empty line

    // A file that is gone, and one larger than a page: the page stays as it was.
    type(w.Memo1, "kept");
    came = chooseFile(path("gone.txt"));
    w.Open2Click();
    ASSERT_TRUE(*came);
    const QString large = path("large.txt");
    writeBytes(large, QByteArray(kMaxPageLines + 1, '\n'));
    came = chooseFile(large);
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("ファイルが見つかりません"),
                                       QStringLiteral("ファイルが開けないためキャンセルしました")}));
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("ゆらりん"));
    EXPECT_EQ(w.Memo1->toPlainText(), "kept\n");
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), empty);

    came = chooseFile(QString());  // cancelled: nothing changes
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(w.Memo1->toPlainText(), "kept\n");
}

TEST_F(DiaryCommands, ALongTextFileIsHeldInBlocksAndShowsAndSavesLineByLine)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, QStringLiteral("前の日記"));
    QByteArray bytes;
    QString expected;
    for (int i = 0; i < 10000; ++i) {
        const QString line = QStringLiteral("%1行目の日記").arg(i);
        bytes += kd::cp932::encode(line) + "\r\n";
        expected += line + "\n";
    }
    const QString memo = path("long.txt");
    writeBytes(memo, bytes);
    auto came = chooseFile(memo);
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_TRUE(w.Memo1->toPlainText() == expected);
    EXPECT_LE(w.Memo1->document()->blockCount(), 10000 / DiaryMemo::kLinesPerBlock + 2);
    EXPECT_EQ(w.Memo1->textCursor().position(), 0);

    // Down moves a line at a time, and Enter breaks the line there as in any text.
    for (int i = 0; i < 100; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w.Memo1, &down);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w.Memo1, &enter);
    EXPECT_TRUE(w.Memo1->toPlainText() == expected.left(expected.indexOf(QStringLiteral("100行目"))) + "\n"
                                              + expected.mid(expected.indexOf(QStringLiteral("100行目"))));

    // Saved line by line, in order.
    w.PageControl1->setCurrentIndex(1);
    const kd::IniFile page(day("Diary1.ini"));
    EXPECT_EQ(page.readInteger("Row", "1", 0), 10000);
    EXPECT_EQ(page.readString("Memo", "99"), QStringLiteral("99行目の日記"));
    EXPECT_EQ(page.readString("Memo", "100"), "");
    EXPECT_EQ(page.readString("Memo", "10000"), QStringLiteral("9999行目の日記"));
}

TEST_F(DiaryCommands, OpeningAFileThatIsNoTextLeavesThePage)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, "kept");
    const QString binary = path("program.bin");
    writeBytes(binary, QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00", 9));
    auto came = chooseFile(binary);
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("%1 はテキストファイルではないため、ページに読み込めません。").arg(binary)}));
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("ゆらりん"));
    EXPECT_EQ(w.Memo1->toPlainText(), "kept\n");
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), "");

    // A text file opened over the page can be taken back.
    const QString memo = path("memo.txt");
    writeBytes(memo, "from the file");
    came = chooseFile(memo);
    w.Open2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(w.Memo1->toPlainText(), "from the file\n");
    w.Undo1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "kept\n");
}

TEST_F(DiaryCommands, SavingATextFileOffersItsSourceAndAsksBeforeOverwriting)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->setPlainText(QStringLiteral("日記の本文\n二行目〜"));
    const QString out = path("out/saved.txt");
    QDir().mkpath(path("out"));

    auto came = chooseFile(out, [](QFileDialog* d) {
        // A page that never came from a file offers no name.
        EXPECT_TRUE(d->findChild<QLineEdit*>("fileNameEdit")->text().isEmpty());
    });
    w.N2Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(readBytes(out), kd::cp932::encode(QStringLiteral("日記の本文\r\n二行目～\r\n")));
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), out);
    EXPECT_EQ(w.StatusBar1[6]->text(), QStringLiteral("原本ファイルパス: ") + out);
    EXPECT_TRUE(messages().isEmpty());

    // The next save offers that file; declining the question leaves file and source alone.
    w.Memo1->setPlainText("changed");
    const QString other = path("other.txt");
    writeBytes(other, "other's own text");
    fakes.messages.answers = {kd::Answer::No};
    came = chooseFile(other, [&out](QFileDialog* d) {
        EXPECT_EQ(QDir(d->directory()).absolutePath(), QFileInfo(out).absolutePath());
        EXPECT_EQ(d->findChild<QLineEdit*>("fileNameEdit")->text(), "saved.txt");
    });
    w.Save1Click();
    ASSERT_TRUE(*came);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, "Daduz Udir");
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("ファイルが存在します、上書きしますか？"));
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::None);
    EXPECT_EQ(readBytes(other), "other's own text");
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), out);

    fakes.messages.answers = {kd::Answer::Yes};
    came = chooseFile(out);
    w.Save1Click();
    ASSERT_TRUE(*came);
    EXPECT_EQ(readBytes(out), "changed\r\n");

    // A file that cannot be written: the error, and the page's source stays.
    came = chooseFile(path("out/saved.txt/inside.txt"));
    EXPECT_THROW(w.Save1Click(), kd::Error);
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), out);
}

TEST_F(DiaryCommands, DroppedFiles)
{
    writeBytes(path("Diary/folvex.ini"), "[CF]\r\n1=0\r\n");
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString jpg = path("photo.JPG");
    ASSERT_TRUE(picture.save(jpg, "JPG"));
    {
        TKdDiary_ma w(dir.path());
        w.show();
        type(w.Memo1, QStringLiteral("今日の日記"));
        // With the sub-page closed, a picture is refused: it is no text, and the page keeps its
        // own. Of several files only the first is taken.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(jpg), QUrl::fromLocalFile(path("Default.bmp"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.Memo1->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.Memo1->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("今日の日記\n"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("画像ファイルはページの本文には読み込めません。")))
            << messages()[0].toStdString();
        EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), "");
        EXPECT_TRUE(w.PicturePath.isEmpty());
        // So is a file holding NUL bytes under any name.
        const QString binary = path("data.txt");
        writeBytes(binary, QByteArray("text\0more", 9));
        w.WMDropFiles({binary});
        EXPECT_EQ(messages().last(), QStringLiteral("%1 はテキストファイルではないため、ページに読み込めません。").arg(binary));
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("今日の日記\n"));

        // A text file replaces the page's text; the undo key brings the page's text back, and the
        // Edit menu's undo puts the file's text back again.
        const QString text = path("dropped.txt");
        writeBytes(text, "a\r\nb");
        w.WMDropFiles({text, jpg});
        EXPECT_EQ(w.Memo1->toPlainText(), "a\nb\n");
        EXPECT_EQ(w.StatusBar1[6]->text(), QStringLiteral("原本ファイルパス: ") + text);
        EXPECT_TRUE(w.command("Undo1")->isEnabled());
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(w.Memo1, &undo);
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("今日の日記\n"));
        w.command("Undo1")->trigger();
        EXPECT_EQ(w.Memo1->toPlainText(), "a\nb\n");

        // A UTF-8 file, as Linux writes them.
        const QString utf8 = path("utf8.txt");
        writeBytes(utf8, QStringLiteral("ユニコードの日記\n2行目").toUtf8());
        w.WMDropFiles({utf8});
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("ユニコードの日記\n2行目\n"));
        EXPECT_THROW(w.WMDropFiles({path("missing.txt")}), kd::Error);
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("ユニコードの日記\n2行目\n"));
        w.close();
    }
    // With the sub-page open, the picture becomes the page's related picture.
    writeBytes(path("Diary/folvex.ini"), "[CF]\r\n1=1\r\n2=300\r\n");
    TKdDiary_ma w(dir.path());
    w.show();
    const QString before = w.Memo1->toPlainText();
    w.WMDropFiles({jpg});
    EXPECT_EQ(w.PicturePath, jpg);
    EXPECT_EQ(w.Image1->pixmap().size(), QSize(16, 8));
    EXPECT_EQ(w.Memo1->toPlainText(), before);
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("FileName", "1"), jpg);
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(kd::IniFile(day("Diary1.ini")).readString("Picture", "1"), jpg);
}

// --- printing -----------------------------------------------------------------------------------

TEST_F(DiaryCommands, PrintingLaysTheTextOutOnSheets)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->setPlainText(QStringLiteral("一枚目の日記\n") + QString(400, QChar(0x3042)) + "\n\n\tafter a tab\f"
                          + QStringLiteral("二枚目"));
    const QString pdf = path("page.pdf");
    bool hiddenWhilePrinting = false;
    w.PrintDialog1 = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    w.ToolButton9Click();
    EXPECT_EQ(pdfPages(pdf), 2);  // the form feed began the second sheet
    EXPECT_TRUE(w.PageControl1->isVisible());
    EXPECT_TRUE(w.DateTimePicker1->isVisible());

    // The pages as pictures, where the tools to make them are installed (scripts/deps.sh).
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (!pdftoppm.isEmpty()) {
        ASSERT_EQ(QProcess::execute(pdftoppm, {"-png", "-r", "50", pdf, path("sheet")}), 0);
        for (const char* sheet : {"sheet-1.png", "sheet-2.png"}) {
            const QImage image(path(sheet));
            ASSERT_FALSE(image.isNull()) << sheet;
            // Ink at the top left of the printable area, none at the bottom right.
            auto ink = [&image](QRect r) {
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if (qGray(image.pixel(x, y)) < 128) return true;
                return false;
            };
            EXPECT_TRUE(ink(QRect(0, 0, image.width() / 4, image.height() / 20))) << sheet;
            EXPECT_FALSE(ink(QRect(image.width() / 2, image.height() / 2, image.width() / 2 - 1,
                                   image.height() / 2 - 1)))
                << sheet;
        }
    }

    // A cancelled print dialog prints nothing and leaves everything shown.
    QFile::remove(pdf);
    w.PrintDialog1 = [&](QPrinter&) {
        hiddenWhilePrinting = !w.PageControl1->isVisible();
        return false;
    };
    w.Print1Click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(hiddenWhilePrinting);
    EXPECT_TRUE(w.PageControl1->isVisible());
    EXPECT_TRUE(w.DateTimePicker1->isVisible());
}

TEST_F(DiaryCommands, PrintingKeepsTheTabStripsWidthBesideTheSubPage)
{
    writeBytes(path("Diary/folvex.ini"), "[CF]\r\n1=1\r\n2=250\r\n");
    TKdDiary_ma w(dir.path());
    w.resize(700, 500);
    w.show();
    processEvents();
    const int width = w.PageControl1->width();
    const QRect editor = w.Memo1->geometry();
    w.PrintDialog1 = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("sub.pdf"));
        return true;
    };
    w.Print1Click();
    processEvents();
    EXPECT_EQ(w.PageControl1->width(), width);
    EXPECT_EQ(w.Memo1->geometry(), editor);
}

TEST_F(DiaryCommands, WithoutItsPrintingModuleThePrintSaysWhyAndPrintsNothing)
{
    TKdDiary_ma w(dir.path());
    w.show();
    // No factory and no module beside the tests' program: the module cannot be opened.
    kd::diary::setDiaryPrinterFactory(nullptr);
    bool asked = false;
    w.PrintDialog1 = [&](QPrinter&) { return asked = true; };
    try {
        w.Print1Click();
        ADD_FAILURE() << "the print went on without its module";
    } catch (const kd::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("印刷の部品を読み込めませんでした。"))) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(QLatin1String(kd::diary::kDiaryPrinterModule))) << qPrintable(e.message());
    }
    EXPECT_FALSE(asked);
    EXPECT_TRUE(w.PageControl1->isVisible());
    EXPECT_TRUE(w.DateTimePicker1->isVisible());
}

// --- editing ------------------------------------------------------------------------------------

TEST_F(DiaryCommands, UndoTakesBackTheLastEditAndASecondUndoPutsItBack)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->clear();
    EXPECT_FALSE(w.command("Undo1")->isEnabled());
    type(w.Memo1, "abc");
    EXPECT_TRUE(w.command("Undo1")->isEnabled());
    w.Undo1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "");
    EXPECT_TRUE(w.command("ToolButton18")->isEnabled());  // it can put it back
    w.command("U1")->trigger();
    EXPECT_EQ(w.Memo1->toPlainText(), "abc");
    w.Undo1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "");
    w.Undo1Click();
    type(w.Memo1, "d");
    w.Undo1Click();  // an edit after the pair: the undo takes that edit back
    EXPECT_EQ(w.Memo1->toPlainText(), "abc");
    // The undo key does the same.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "\x1a");
    QApplication::sendEvent(w.Memo1, &undo);
    EXPECT_EQ(w.Memo1->toPlainText(), "abcd");
}

TEST_F(DiaryCommands, ClipboardCommandsAndTheDateStamp)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->setPlainText("one two");
    w.SelectAll1Click();
    EXPECT_EQ(w.Memo1->textCursor().selectedText(), "one two");
    EXPECT_TRUE(w.command("Cut1")->isEnabled());
    w.Copy1Click();
    QApplication::clipboard()->setText("clip");
    w.Delete1Click();  // the selection goes; the clipboard keeps what it held
    EXPECT_EQ(w.Memo1->toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
    EXPECT_FALSE(w.command("Copy1")->isEnabled());
    w.P1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "clip");
    w.Memo1->selectAll();
    w.Cut1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");

    // The date stamp replaces the selection.
    fakes.clock.time = QDateTime(QDate(2006, 3, 15), QTime(9, 5, 30));
    w.Memo1->setPlainText("on XX:");
    QTextCursor c = w.Memo1->textCursor();
    c.setPosition(3);
    c.setPosition(5, QTextCursor::KeepAnchor);
    w.Memo1->setTextCursor(c);
    w.D5Click();
    EXPECT_EQ(w.Memo1->toPlainText(), "on 2006/03/15 9:05:");
    w.command("D4")->trigger();  // at the caret
    EXPECT_EQ(w.Memo1->toPlainText(), "on 2006/03/15 9:052006/03/15 9:05:");
}

TEST_F(DiaryCommands, KeyButtonsTypeTheirKeysIntoTheEditor)
{
    TKdDiary_ma w(dir.path());
    w.show();
    w.Memo1->setPlainText("ab");
    w.Memo1->moveCursor(QTextCursor::Start);
    w.Button2Click();  // BackSpace at the start: nothing
    processEvents();
    EXPECT_EQ(w.Memo1->toPlainText(), "ab");
    w.Button4Click();  // Delete: the character after the caret
    processEvents();
    EXPECT_EQ(w.Memo1->toPlainText(), "b");
    w.Memo1->moveCursor(QTextCursor::End);
    w.Button4Click();  // Delete at the end: nothing
    w.Button1Click();  // Space
    w.Button3Click();  // Enter
    processEvents();
    EXPECT_EQ(w.Memo1->toPlainText(), "b \n");
    w.Button2Click();
    processEvents();
    EXPECT_EQ(w.Memo1->toPlainText(), "b ");
    w.Memo1->selectAll();
    w.command("Button1")->trigger();  // a blank in place of the selection
    processEvents();
    EXPECT_EQ(w.Memo1->toPlainText(), " ");
    EXPECT_EQ(w.StatusBar1[4]->text(), "---");  // the keys refreshed the state panels
    EXPECT_EQ(w.StatusBar1[5]->text(), "---");
    EXPECT_EQ(w.StatusBar1[3]->text(), "---");
    EXPECT_EQ(w.StatusBar1[0]->text(), " ");
}

// --- shot buttons -------------------------------------------------------------------------------

TEST_F(DiaryCommands, AShotButtonShowsTheStartOfItsText)
{
    writeBytes(path("Diary/folvex.ini"),
               kd::cp932::encode(QStringLiteral("[ShotButton]\r\n1=今日のひとこと：\r\n2=OK\r\n")));
    TKdDiary_ma w(dir.path());
    w.show();
    const auto button = [&](const char* name) {
        for (CaptionButton* b : w.ToolBar1->findChildren<CaptionButton*>())
            if (b->defaultAction() == w.command(name)) return b;
        return static_cast<CaptionButton*>(nullptr);
    };
    CaptionButton* first = button("Button5");
    ASSERT_NE(first, nullptr);
    const QString shown = first->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(QStringLiteral("今日のひとこと：").startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GE(shown.size(), 3);
    EXPECT_LT(first->fontMetrics().horizontalAdvance(shown), first->width());
    EXPECT_EQ(w.command("Button5")->toolTip(), QStringLiteral("[今日のひとこと：]を挿入します"));  // the whole text
    EXPECT_EQ(button("Button6")->shownText(), "OK");
    EXPECT_EQ(button("Button1")->shownText(), "Space");  // the key buttons too
}

TEST_F(DiaryCommands, RegisteringAndInsertingShotTexts)
{
    writeBytes(path("Diary/folvex.ini"), kd::cp932::encode(QStringLiteral("[ShotButton]\r\n3=よろしく\r\n")));
    TKdDiary_ma w(dir.path());
    w.show();
    EXPECT_EQ(w.command("Button5")->toolTip(), "ShotButton1");
    EXPECT_EQ(w.command("Button7")->toolTip(), QStringLiteral("[よろしく]を挿入します"));

    // A right click on the first button: the dialog for button 1.
    auto came = whenModal<TKdDiary_m5>([this](TKdDiary_m5* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ShotButton1 登録"));
        EXPECT_EQ(d->Edit1->text(), "");
        EXPECT_EQ(setting("SBFlag", "1"), "0");
        d->Edit1->setText(QStringLiteral("おはよう\r\n二行目"));
        d->Button1->click();
    });
    QToolButton* first = nullptr;
    for (QToolButton* b : w.ToolBar1->findChildren<QToolButton*>())
        if (b->defaultAction() == w.command("Button5")) first = b;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(50, 24));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), first->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(first, &menu);
    ASSERT_TRUE(*came);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("ShotButton1に登録しました")}));
    EXPECT_EQ(w.command("Button5")->text(), QStringLiteral("おはよう"));
    EXPECT_EQ(w.command("Button5")->toolTip(), QStringLiteral("[おはよう]を挿入します"));
    EXPECT_EQ(setting("ShotButton", "1"), QStringLiteral("おはよう"));  // its first line
    EXPECT_EQ(setting("SBNum", "1"), "1");

    // Opened again, it shows the text; "OK" on a blank refuses and closes.
    came = whenModal<TKdDiary_m5>([](TKdDiary_m5* d) {
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("おはよう"));
        d->Edit1->setText("   ");
        d->Button1->click();
    });
    w.Button5ContextPopup();
    ASSERT_TRUE(*came);
    EXPECT_EQ(messages().last(), QStringLiteral("空白は登録できません"));
    EXPECT_EQ(fakes.messages.shown.back().caption, QStringLiteral("登録不可"));
    EXPECT_EQ(fakes.messages.shown.back().icon, kd::MessageIcon::Error);
    EXPECT_EQ(setting("ShotButton", "1"), QStringLiteral("おはよう"));

    // Enter on a blank refuses and stays open; cancelled, button 2 keeps "SB-2" and no message.
    const size_t shown = fakes.messages.shown.size();
    came = whenModal<TKdDiary_m5>([this](TKdDiary_m5* d) {
        key(d->Edit1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages().last(), QStringLiteral("空白は登録できません"));
        d->Edit1->setText(QStringLiteral("😀"));  // a character the settings file cannot hold
        key(d->Edit1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        d->Button2->click();
    });
    EXPECT_EQ(w.command("Button6")->toolTip(), "ShotButton2");
    w.Button6ContextPopup();
    ASSERT_TRUE(*came);
    EXPECT_EQ(fakes.messages.shown.size(), shown + 2);
    EXPECT_EQ(w.command("Button6")->text(), "SB-2");
    EXPECT_EQ(w.command("Button6")->toolTip(), QStringLiteral("[SB-2]を挿入します"));
    EXPECT_EQ(setting("SBFlag", "1"), "0");

    // Inserting: over the selection, from a click or from F1 to F4; F2 without a text: nothing.
    w.Memo1->setPlainText("x [sel] y");
    QTextCursor c = w.Memo1->textCursor();
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);
    w.Memo1->setTextCursor(c);
    w.command("Button5")->trigger();
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("x おはよう y"));
    key(w.Memo1, Qt::Key_F3);
    key(w.Memo1, Qt::Key_F2);
    w.Button7Click();
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("x おはようよろしくよろしく y"));
    EXPECT_EQ(w.ShotInsertIndex, 0);
}
