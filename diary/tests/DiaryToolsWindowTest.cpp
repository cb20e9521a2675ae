// The main window's sub-page (related picture, month index), the two search dialogs with the jump
// to a result, and the backup command, on the offscreen platform with a fake clock (15 March
// 2006, 12:00) and recorded message boxes.
#include "DiaryMemo.h"
#include "DiaryTree.h"
#include "DiaryWindowTools.h"
#include "Error.h"
#include "IniFile.h"
#include "Metafile.h"
#include "MetafileSamples.h"
#include "SelectGrid.h"
#include "TKdDiary_ma.h"
#include "TKdDiary_sr.h"
#include "TKdDiary_st.h"
#include "Fakes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kd::diary;
using namespace kd::diary::testing;
using diarytest::type;

namespace {

void press(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void click(QAbstractItemView* view, int row, int column)
{
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &up);
}

QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QStringList gridRows(const QTableWidget* grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) cells << cell(grid, r, c);
        rows << cells.join('|');
    }
    return rows;
}

QStringList headers(const QTableWidget* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c) texts << grid->horizontalHeaderItem(c)->text();
    return texts;
}

QAction* pictureMenuItem(const TKdDiary_ma& w, const char* name)
{
    for (QAction* a : w.PopupMenu4->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

// Runs the dialog's walk to its end, tick by tick.
void walkToTheEnd(SearchForm& dialog)
{
    for (int i = 0; i < 100000 && dialog.Timer1->isActive(); ++i) dialog.Timer1Timer();
}

// Answers the next modal file dialog: chooses path, or cancels when path is empty. What the dialog
// showed is kept in *filters.
void answerChooser(const QString& path, QStringList* filters = nullptr)
{
    QTimer::singleShot(0, [path, filters] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) return;
        if (filters) *filters = chooser->nameFilters();
        if (path.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->selectFile(path);
        static_cast<QDialog*>(chooser)->accept();
    });
}

class DiaryTools : public diarytest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        data = dir.filePath("Diary");
        kd::setMetafileHelper(QStringLiteral(KD_METAFILE_HELPER));
    }
    QString page(const QString& day, const QString& name, const char* section, const char* key) const
    {
        return kd::IniFile(data + "/" + day + "/" + name + ".ini").readString(section, key);
    }
    QStringList texts() const { return messages(); }
    QString picturePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void writePicture(const char* name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(picturePath(name), "PNG"));
    }
    QSize shownPicture(const TKdDiary_ma& w) const { return w.Image1->pixmap().size(); }

    QString data;
};

}  // namespace

// --- the sub-page and the related picture ---------------------------------------------------------

TEST_F(DiaryTools, SubPageOpensAndClosesAndIsOpenAgainAtTheNextStart)
{
    {
        TKdDiary_ma w(dir.path());
        w.resize(1000, 600);
        w.show();
        EXPECT_FALSE(w.PageControl2->isVisible());
        EXPECT_EQ(w.PageControl2->tabText(0), QStringLiteral("関連画像"));
        w.command("N34")->trigger();
        EXPECT_TRUE(w.PageControl2->isVisible());
        EXPECT_EQ(w.PageControl1->width(), 700);
        EXPECT_EQ(w.command("N34")->text(), QStringLiteral("サブページを閉じる(&R)"));
        w.command("ToolButton13")->trigger();  // the toolbar button does the same
        EXPECT_FALSE(w.PageControl2->isVisible());
        EXPECT_EQ(w.PageControl1->width(), w.Splitter1->width());
        EXPECT_EQ(w.command("N34")->text(), QStringLiteral("サブページを開く(&R)"));
        w.command("N34")->trigger();
        w.close();
    }
    EXPECT_EQ(kd::IniFile(data + "/folvex.ini").readString("CF", "1"), "1");
    EXPECT_EQ(kd::IniFile(data + "/folvex.ini").readString("CF", "2"), "700");
    TKdDiary_ma again(dir.path());
    again.resize(1000, 600);
    again.show();
    EXPECT_TRUE(again.PageControl2->isVisible());
    EXPECT_EQ(again.command("N34")->text(), QStringLiteral("サブページを閉じる(&R)"));
}

TEST_F(DiaryTools, PictureIsChosenRemovedAndShownPerPage)
{
    writePicture("red.png", QSize(40, 30), Qt::red);
    writeFile(picturePath("clip.emf"), kd::testing::sampleEmf());
    writeFile(picturePath("note.jpg"), "not a picture at all");
    TKdDiary_ma w(dir.path());
    w.show();
    EXPECT_EQ(shownPicture(w), QSize(8, 8));  // the placeholder

    QStringList filters;
    answerChooser(picturePath("red.png"), &filters);
    w.command("N34")->trigger();
    pictureMenuItem(w, "Open3")->trigger();
    EXPECT_EQ(w.PicturePath, picturePath("red.png"));
    EXPECT_EQ(shownPicture(w), QSize(40, 30));
    ASSERT_EQ(filters.size(), 7);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("すべてのファイル (*.jpg;*.jpeg;*.bmp,*.ico;*.emf;*.wmf) (")));
    EXPECT_TRUE(filters[6].startsWith(QStringLiteral("メタファイル (*.wmf) (")));

    // Cancelling keeps the picture; a file that is no picture is refused with its error.
    answerChooser(QString());
    w.OpenRelatedPicture();
    EXPECT_EQ(w.PicturePath, picturePath("red.png"));
    EXPECT_THROW(w.SetRelatedPicture(picturePath("note.jpg")), kd::Error);
    EXPECT_EQ(w.PicturePath, picturePath("red.png"));
    EXPECT_EQ(shownPicture(w), QSize(40, 30));

    // The link reaches the page's file when the page is left, and comes back with the page.
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(page("20060315", "Diary1", "Picture", "1"), picturePath("red.png"));
    EXPECT_EQ(shownPicture(w), QSize(8, 8));
    w.SetRelatedPicture(picturePath("clip.emf"));  // a metafile, drawn by the helper
    EXPECT_NEAR(shownPicture(w).width(), 200, 2);
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(shownPicture(w), QSize(40, 30));

    // Fit and actual size change the drawing, not the picture or its link.
    pictureMenuItem(w, "W2")->trigger();
    EXPECT_TRUE(pictureMenuItem(w, "W2")->isChecked());
    EXPECT_FALSE(pictureMenuItem(w, "A2")->isChecked());
    EXPECT_EQ(shownPicture(w), QSize(40, 30));
    pictureMenuItem(w, "A2")->trigger();
    EXPECT_TRUE(pictureMenuItem(w, "A2")->isChecked());
    EXPECT_EQ(w.PicturePath, picturePath("red.png"));

    // Removing the picture, leaving the page and coming back shows the placeholder.
    pictureMenuItem(w, "N39")->trigger();
    EXPECT_TRUE(w.PicturePath.isEmpty());
    w.PageControl1->setCurrentIndex(1);
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(page("20060315", "Diary1", "Picture", "1"), "");
    EXPECT_EQ(shownPicture(w), QSize(8, 8));
    EXPECT_EQ(page("20060315", "Diary2", "Picture", "1"), picturePath("clip.emf"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

TEST_F(DiaryTools, PictureLinksThatCannotBeShown)
{
    QByteArray brokenEmf = kd::testing::sampleEmf();
    brokenEmf.chop(20);  // no end record
    writeFile(picturePath("garbage.jpg"), "hello");
    writeFile(picturePath("broken.emf"), brokenEmf);
    ASSERT_EQ(::mkfifo(QFile::encodeName(picturePath("pipe.png")).constData(), 0600), 0);
    auto linked = [&](const char* name, const QString& picture) {
        writeFile(data + "/20060315/" + name + ".ini",
                  kd::cp932::encode(QStringLiteral("[Row]\r\n1=0\r\n[Memo]\r\n0=%1\r\n[Picture]\r\n1=%2\r\n")
                                        .arg(QString::fromLatin1(name), picture)));
    };
    writePageList(data, "20060315", {"missing", "pipe", "garbage", "broken"});
    linked("missing", picturePath("gone.png"));
    linked("pipe", picturePath("pipe.png"));
    linked("garbage", picturePath("garbage.jpg"));
    linked("broken", picturePath("broken.emf"));

    TKdDiary_ma w(dir.path());
    w.show();  // the page "missing": its link goes, with the message
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown.at(0).caption, QStringLiteral("ゆらりん"));
    EXPECT_EQ(texts().value(0), QStringLiteral("関連画像ファイルが見つかりません\r\n関連付けを削除します"));
    w.PageControl1->setCurrentIndex(1);  // a pipe is never opened: the link goes as for a missing file
    EXPECT_EQ(page("20060315", "missing", "Picture", "1"), "");
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
    for (int tab : {2, 3}) {  // there, but nothing here draws it: the link stays, the placeholder shows
        w.PageControl1->setCurrentIndex(tab);
        EXPECT_EQ(fakes.messages.shown.size(), 2u);
        EXPECT_EQ(shownPicture(w), QSize(8, 8));
        EXPECT_TRUE(w.statusBar()->currentMessage().contains(w.PicturePath)) << w.statusBar()->currentMessage().toStdString();
    }
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(page("20060315", "pipe", "Picture", "1"), "");
    EXPECT_EQ(page("20060315", "garbage", "Picture", "1"), picturePath("garbage.jpg"));
    EXPECT_EQ(page("20060315", "broken", "Picture", "1"), picturePath("broken.emf"));
}

// --- the month index ----------------------------------------------------------------------------

TEST_F(DiaryTools, MonthIndexListsTheMonthAndSelectingACellShowsThatDay)
{
    writePageList(data, "20060301", {"Diary1", "旅行", "Diary3"});
    writePageList(data, "20060310", {"買い物", "Diary2"});
    writePage(data, "20060310", "買い物", {"牛乳"});
    writePageList(data, "20060210", {"二月"});

    TKdDiary_ma w(dir.path());
    w.show();
    EXPECT_EQ(w.PageControl2->tabText(1), QStringLiteral("2006年03月のIndex"));
    EXPECT_EQ(headers(w.StringGrid1), QStringList({"日", "Page1", "Page2", "Page3", "Page4", "Page5"}));
    EXPECT_EQ(w.StringGrid1->rowCount(), 31);
    EXPECT_EQ(w.StringGrid1->columnWidth(0), 24);
    EXPECT_EQ(w.StringGrid1->columnWidth(5), 96);
    EXPECT_EQ(gridRows(w.StringGrid1).mid(0, 3), QStringList({"1||旅行|||", "2|||||", "3|||||"}));
    EXPECT_EQ(gridRows(w.StringGrid1).at(9), "10|買い物||||");
    EXPECT_EQ(gridRows(w.StringGrid1).at(30), "31|||||");

    // A click on a cell of day 10: the page shown so far is saved first.
    type(w.Memo1, QStringLiteral("十五日の日記"));
    click(w.StringGrid1, 9, 2);
    EXPECT_EQ(w.DayFolder, "20060310");
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("牛乳\n"));
    EXPECT_EQ(page("20060315", "Diary1", "Memo", "0"), QStringLiteral("十五日の日記"));

    // The arrow keys move day by day.
    press(w.StringGrid1, Qt::Key_Down);
    EXPECT_EQ(w.DayFolder, "20060311");
    w.command("ToolButton3")->trigger();
    EXPECT_EQ(w.DayFolder, "20060312");
    click(w.StringGrid1, 10, 2);  // the cell already selected jumps too
    EXPECT_EQ(w.DayFolder, "20060311");

    // Another month renames the tab; a day the month lacks is an error and the day stays.
    w.DateTimePicker1->setDate(QDate(2006, 2, 10));
    EXPECT_EQ(w.DayFolder, "20060210");
    EXPECT_EQ(w.PageControl2->tabText(1), QStringLiteral("2006年02月のIndex"));
    EXPECT_EQ(gridRows(w.StringGrid1).at(9), "10|二月||||");
    EXPECT_EQ(gridRows(w.StringGrid1).at(29), "30|||||");
    EXPECT_TRUE(texts().isEmpty());
    click(w.StringGrid1, 29, 1);
    EXPECT_EQ(texts(), QStringList({"'2006/02/30' は正しい日付ではありません"}));
    EXPECT_EQ(w.DayFolder, "20060210");
    EXPECT_EQ(w.StringGrid1->currentRow(), 9);  // the selection stays on the day shown
}

// --- the searches -------------------------------------------------------------------------------

class SearchDialogs : public DiaryTools {
protected:
    void SetUp() override
    {
        DiaryTools::SetUp();
        writePageList(data, "20060313", {"Diary1", "Diary2", "Diary3", "四", "五"});
        writePage(data, "20060313", "五", {"五枚目も晴れ"});
        writePageList(data, "20060314", {"Diary1", "旅行", "晴れの日"});
        writePage(data, "20060314", "Diary1", {"朝から晴れ"});
        writePage(data, "20060314", "旅行", {"京都へ", "晴れ晴れ"});
        writePage(data, "20060314", "晴れの日", {"三枚目", "晴れ"});
        writePageList(data, "20050301", {"去年"});
        writePage(data, "20050301", "去年", {"晴れ"});  // before the default range
    }
};

TEST_F(SearchDialogs, BodySearchDialogAsItOpens)
{
    TKdDiary_ma w(dir.path());
    w.move(120, 80);
    w.show();
    TKdDiary_sr dialog(&w);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("本文検索"));
    EXPECT_EQ(dialog.Label7->text(), QStringLiteral("検索ワード："));
    EXPECT_EQ(dialog.Label8->text(), QStringLiteral("検索期間"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("検索実行"));
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("キャンセル"));
    EXPECT_LT(dialog.Button1->x(), dialog.Button2->x());
    // From a year ago to today.
    QStringList range;
    for (QComboBox* box : {dialog.ComboBox1, dialog.ComboBox2, dialog.ComboBox3, dialog.ComboBox4, dialog.ComboBox5,
                           dialog.ComboBox6})
        range << box->currentText();
    EXPECT_EQ(range, QStringList({"2005", "03", "15", "2006", "03", "15"}));
    EXPECT_EQ(dialog.ComboBox1->itemText(0), "1901");
    EXPECT_EQ(dialog.ComboBox4->itemText(dialog.ComboBox4->count() - 1), "2100");
    EXPECT_EQ(dialog.ComboBox6->count(), 31);
    EXPECT_EQ(headers(dialog.StringGrid1), QStringList({"日付", "頁", "頁名", "前後文書"}));
    EXPECT_GE(dialog.StringGrid1->columnWidth(0), 72);
    EXPECT_EQ(dialog.StringGrid1->columnWidth(1), 24);
    EXPECT_EQ(dialog.StringGrid1->columnWidth(2), 120);
    EXPECT_EQ(dialog.StringGrid1->columnWidth(3), 484);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 9);  // ten rows with the header
    EXPECT_EQ(dialog.ProgressBar1->height(), 8);
    EXPECT_EQ(dialog.ProgressBar1->maximum(), 100);
    EXPECT_EQ(dialog.Timer1->interval(), 1);
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit7);
    // The main window's width less the dialog's, and its top plus 100.
    EXPECT_EQ(dialog.frameGeometry().left(), w.frameGeometry().width() - dialog.frameGeometry().width());
    EXPECT_EQ(dialog.frameGeometry().top(), w.frameGeometry().top() + 100);

    // An empty word starts nothing; Enter in the word field moves on to the start button.
    dialog.Button1->click();
    EXPECT_FALSE(dialog.Timer1->isActive());
    type(dialog.Edit7, QStringLiteral("晴れ"));
    press(dialog.Edit7, Qt::Key_Return);
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.focusWidget(), dialog.Button1);
    // Characters typed into a date box are dropped.
    press(dialog.ComboBox1, Qt::Key_1, "1");
    EXPECT_EQ(dialog.ComboBox1->currentText(), "2005");
    // Enter on the focused button starts the search.
    press(dialog.Button1, Qt::Key_Return);
    EXPECT_TRUE(dialog.Timer1->isActive());
}

TEST_F(SearchDialogs, BodySearchListsHitsAndSaysWhenThereAreNone)
{
    TKdDiary_ma w(dir.path());
    w.show();
    TKdDiary_sr dialog(&w);
    dialog.show();
    type(dialog.Edit7, QStringLiteral("晴れ"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.ProgressBar1->maximum(), 365);
    walkToTheEnd(dialog);
    EXPECT_EQ(gridRows(dialog.StringGrid1),
              QStringList({"2006/03/13|5|五|五枚目も晴れ", "2006/03/14|1|Diary1|朝から晴れ", "2006/03/14|2|旅行|晴れ晴れ",
                           "2006/03/14|2|旅行|晴れ晴れ", "2006/03/14|3|晴れの日|晴れ"}));
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_TRUE(texts().isEmpty());

    // No hit: the message, the bar where it stopped.
    dialog.Edit7->setText(QStringLiteral("雪"));
    dialog.Button1->click();
    walkToTheEnd(dialog);
    EXPECT_EQ(texts(), QStringList({"検索ワードは見つかりませんでした"}));
    EXPECT_EQ(dialog.ProgressBar1->value(), dialog.ProgressBar1->maximum());
    EXPECT_EQ(gridRows(dialog.StringGrid1), QStringList({"|||"}));

    // A to-date before the from-date ends the walk at its first step.
    dialog.ComboBox4->setCurrentText("2004");
    dialog.Button1->click();
    dialog.Timer1Timer();
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(texts().size(), 2);

    // A from-date the calendar lacks: its error at the start, and the walk runs all the same.
    dialog.ComboBox4->setCurrentText("2006");
    dialog.ComboBox1->setCurrentText("2006");
    dialog.ComboBox2->setCurrentText("02");
    dialog.ComboBox3->setCurrentText("30");
    dialog.Edit7->setText(QStringLiteral("晴れ"));
    dialog.Button1->click();
    EXPECT_EQ(texts().last(), QStringLiteral("'2006/02/30' は正しい日付ではありません"));
    EXPECT_TRUE(dialog.Timer1->isActive());
    walkToTheEnd(dialog);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 5);
}

TEST_F(SearchDialogs, JumpingToAHitShowsItsPageAndNeverSavesOnePageIntoAnother)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, QStringLiteral("まだ保存していない"));  // page 1 of the 15th, not saved yet
    const QStringList before = treeListing(data + "/20060314");
    const QStringList before13 = treeListing(data + "/20060313");

    TKdDiary_sr dialog(&w);
    dialog.show();
    type(dialog.Edit7, QStringLiteral("晴れ"));
    dialog.Button1->click();
    walkToTheEnd(dialog);

    click(dialog.StringGrid1, 4, 3);  // 2006/03/14, page 3
    EXPECT_EQ(w.DayFolder, "20060314");
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("三枚目\n晴れ\n"));
    EXPECT_EQ(page("20060315", "Diary1", "Memo", "0"), QStringLiteral("まだ保存していない"));
    EXPECT_EQ(treeListing(data + "/20060314"), before);  // nothing of the 14th was written over

    click(dialog.StringGrid1, 0, 0);  // 2006/03/13, page 5: more pages than the 14th has tabs
    EXPECT_EQ(w.DayFolder, "20060313");
    EXPECT_EQ(w.PageControl1->count(), 5);
    EXPECT_EQ(w.PageControl1->currentIndex(), 4);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("五枚目も晴れ\n"));
    EXPECT_EQ(treeListing(data + "/20060314"), before);
    // Of the 13th only the pages the day switch loads are made (as any day switch makes them).
    for (const QString& line : before13) EXPECT_TRUE(treeListing(data + "/20060313").contains(line)) << line.toStdString();

    click(dialog.StringGrid1, 1, 2);  // back to the 14th, page 1, from page 5 of the 13th
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("朝から晴れ\n"));
    EXPECT_EQ(page("20060313", "五", "Memo", "0"), QStringLiteral("五枚目も晴れ"));
    EXPECT_TRUE(dialog.isVisible());  // the dialog stays for further jumps
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

TEST_F(SearchDialogs, TitleSearchExactAndPartial)
{
    TKdDiary_ma w(dir.path());
    w.show();
    TKdDiary_st dialog(&w);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("タイトル検索"));
    EXPECT_EQ(dialog.Label7->text(), QStringLiteral("検索タイトル："));
    EXPECT_EQ(headers(dialog.StringGrid1).last(), QStringLiteral("本文冒頭"));
    // From left to right: cancel, partial, exact, each 91 wide.
    EXPECT_LT(dialog.Button2->x(), dialog.Button3->x());
    EXPECT_LT(dialog.Button3->x(), dialog.Button1->x());
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog.Button3->text(), QStringLiteral("部分一致検索"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("完全一致検索"));
    for (QPushButton* b : {dialog.Button1, dialog.Button2, dialog.Button3}) EXPECT_EQ(b->width(), 91);

    type(dialog.Edit7, QStringLiteral("晴れ"));
    press(dialog.Edit7, Qt::Key_Enter);
    EXPECT_EQ(dialog.focusWidget(), dialog.Button1);
    dialog.Button1->click();
    walkToTheEnd(dialog);
    EXPECT_EQ(texts(), QStringList({"検索タイトルは見つかりませんでした"}));
    dialog.Button3->click();
    walkToTheEnd(dialog);
    EXPECT_EQ(gridRows(dialog.StringGrid1), QStringList({"2006/03/14|3|晴れの日|三枚目"}));
    dialog.Edit7->setText(QStringLiteral("Diary3"));
    dialog.Button1->click();
    walkToTheEnd(dialog);
    EXPECT_EQ(gridRows(dialog.StringGrid1), QStringList({"2006/03/13|3|Diary3|", "2006/03/15|3|Diary3|"}));
    click(dialog.StringGrid1, 0, 2);
    EXPECT_EQ(w.DayFolder, "20060313");
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
}

TEST_F(SearchDialogs, MenuCommandsOpenANewModalDialogEachTime)
{
    TKdDiary_ma w(dir.path());
    w.show();
    for (const char* name : {"M1", "T2", "M1"}) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SearchForm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            EXPECT_TRUE(dialog->Edit7->text().isEmpty());  // nothing of an earlier search
            dialog->Edit7->setText("x");
            dialog->Button2->click();
        });
        w.command(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(title, QString::fromLatin1(name) == "M1" ? QStringLiteral("本文検索") : QStringLiteral("タイトル検索"));
    }
}

// --- the backup ---------------------------------------------------------------------------------

TEST_F(DiaryTools, BackupCopiesTheDiaryWithThePageShownAndReportsAFailure)
{
    TKdDiary_ma w(dir.path());
    w.show();
    type(w.Memo1, QStringLiteral("バックアップ前に書いた"));
    w.command("B1")->trigger();
    const QString backup = dir.filePath("Backup060315");
    EXPECT_EQ(texts(), QStringList({backup + QStringLiteral("/\r\nにテキストデータをバックアップしました\r\n"
                                                            "※画像データはこのソフトのバックアップ対象ではありません")}));
    EXPECT_EQ(fakes.messages.shown.at(0).icon, kd::MessageIcon::None);
    EXPECT_EQ(kd::IniFile(backup + "/20060315/Diary1.ini").readString("Memo", "0"), QStringLiteral("バックアップ前に書いた"));
    EXPECT_EQ(treeListing(backup), treeListing(data));

    // A link in the backup where a folder belongs: nothing is written through it.
    QTemporaryDir outside;
    QDir(backup + "/20060315").removeRecursively();
    ASSERT_TRUE(QFile::link(outside.path(), backup + "/20060315"));
    w.command("B1")->trigger();
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts().at(1).startsWith(QStringLiteral("バックアップできませんでした。\r\n"))) << texts().at(1).toStdString();
    EXPECT_EQ(fakes.messages.shown.at(1).icon, kd::MessageIcon::Error);
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}
