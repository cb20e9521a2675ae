// The calendar's main window: how it starts from its settings in each shape, what its saves
// write, the date buttons, the check on the hour through its timer, the screen positions, the
// month pictures named in the settings, its shape and its menu, and closing.

#include "CalendarHolidays.h"
#include "CalendarPictures.h"
#include "KdCalendar5.h"
#include "DateText.h"
#include "SpinButton.h"
#include "TImage.h"
#include "TrayIcon.h"
#include "WindowFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace calendar_test;

namespace {

TEST_F(CalendarWindow, StartsWithoutSettingsInTheNormalShape)
{
    show();
    EXPECT_EQ(form->pos(), QPoint(screen().width() - 250, 8));
    EXPECT_EQ(form->size(), QSize(240, 338));
    EXPECT_EQ(form->N2->text(), "コンパクト (&C)");
    EXPECT_TRUE(form->N20->isChecked());
    EXPECT_TRUE(form->N20->isEnabled());
    EXPECT_TRUE(form->N33->isEnabled());
    EXPECT_TRUE(form->N7->isChecked());
    EXPECT_FALSE(form->N19->isChecked());
    EXPECT_FALSE(form->starting());
    EXPECT_TRUE(form->Image1->isVisible());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_FALSE(form->Label5->isVisible());
    EXPECT_EQ(form->Label3->text(), "2006");
    EXPECT_EQ(form->Label4->text(), "3");
    EXPECT_EQ(form->Label3->pos(), QPoint(168, 183));
    EXPECT_EQ(form->Label4->pos(), QPoint(206, 181));
    EXPECT_EQ(form->Image1->Picture(), QImage(QDir(suiteFolder()).filePath("month3.png")).convertToFormat(form->Image1->Picture().format()));
    EXPECT_EQ(form->TrayIcon1->TipHelp(), "2006年3月3日（金）\r\nポムニカレンダー");
    EXPECT_EQ(form->TrayIcon1->RBPopupMenu(), form->PopupMenu1);
    // Black labels, a white calendar with a silver header, size 9.
    EXPECT_EQ(form->Label3->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(cal().Color(), QColor(Qt::white));
    EXPECT_EQ(cal().DayOfWeekBkColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(cal().Fonts().Weekday().Size(), 9);
    EXPECT_EQ(cal().HolidayList(), kd::calapp::holidayList());
    EXPECT_EQ(selected(), "2006-3-3");
    EXPECT_FALSE(QFile::exists(iniPath()));  // nothing is written by starting
}

TEST_F(CalendarWindow, StartsAsTheCompactStripAtItsOwnPosition)
{
    writeIni("[Compact]\r\nFlag=1\r\n[Form1]\r\nLeft=20\r\nTop=30\r\n[Form2]\r\nLeft=5000\r\nTop=50\r\n"
             "[Calendar]\r\nFlag=0\r\n");
    show();
    // The strip comes up wholly on the screen from its place stored off it.
    const int stripLeft = kd::primaryScreenSize().width() - 164;
    EXPECT_EQ(form->pos(), QPoint(stripLeft, 50));
    EXPECT_EQ(form->size(), QSize(164, 44));
    EXPECT_EQ(form->N2->text(), "元のサイズ (&C)");
    EXPECT_FALSE(form->N20->isEnabled());
    EXPECT_FALSE(form->N20->isChecked());  // from the flag, kept in the strip
    EXPECT_FALSE(form->N33->isEnabled());
    EXPECT_FALSE(form->Image1->isVisible());
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_TRUE(form->Label5->isVisible());
    EXPECT_EQ(form->Label1->text(), "2006年03月03日（金）");
    EXPECT_EQ(form->Label1->pos(), QPoint(5, 5));
    EXPECT_EQ(form->Label5->text(), "12:00:05");
    EXPECT_EQ(form->Label5->pos(), QPoint(41, 19));
    EXPECT_EQ(form->calendarVisible(), 0);

    // The clock runs with the timer.
    at(2006, 3, 3, 12, 0, 6);
    form->Timer1Timer();
    EXPECT_EQ(form->Label5->text(), "12:00:06");
    EXPECT_TRUE(form->Timer1->isActive());

    // Back to the normal shape: the picture only (the flag says so), at Form1, today selected.
    cal().SetJuliusDay(J(2010, 7, 7));
    form->N2Click();
    EXPECT_EQ(form->pos(), QPoint(20, 30));
    EXPECT_EQ(form->size(), QSize(240, 208));
    EXPECT_TRUE(form->Image1->isVisible());
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_EQ(form->Label1->pos(), QPoint(4, 4));
    EXPECT_FALSE(form->Label5->isVisible());
    EXPECT_FALSE(form->Label3->isVisible());
    EXPECT_EQ(selected(), "2006-3-3");
    EXPECT_EQ(form->N2->text(), "コンパクト (&C)");
    EXPECT_TRUE(form->N20->isEnabled());
    EXPECT_FALSE(form->N33->isEnabled());  // while the calendar is hidden
    EXPECT_EQ(ini().readInteger("Form2", "Left", 0), stripLeft);  // the strip's place, written on leaving
}

TEST_F(CalendarWindow, StartsWithThePictureOnlyAndTheFlagsOfTheFile)
{
    writeIni("[Calendar]\r\nFlag=0\r\n[予定表]\r\nFlag=0\r\n[Z_Order]\r\nFlag=1\r\n[Form1]\r\nLeft=3000\r\nTop=-9\r\n");
    show();
    EXPECT_EQ(form->size(), QSize(240, 208));
    // Pulled wholly onto the screen as it shows, in the shape it shows.
    EXPECT_EQ(form->pos(), QPoint(kd::primaryScreenSize().width() - 240, 0));
    EXPECT_FALSE(form->N20->isChecked());
    EXPECT_FALSE(form->N33->isEnabled());
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_EQ(form->Label1->text(), "2006年03月03日（金）");
    EXPECT_FALSE(form->Label3->isVisible());
    EXPECT_FALSE(form->Label4->isVisible());
    EXPECT_FALSE(form->N7->isChecked());
    EXPECT_TRUE(form->N19->isChecked());
    EXPECT_EQ(form->zOrder(), 1);

    // The grid shown again: the window comes back onto the screen, 340 rows of it.
    form->N20Click();
    EXPECT_EQ(form->size(), QSize(240, 338));
    EXPECT_EQ(form->pos(), QPoint(screen().width() - 240, 0));
    EXPECT_TRUE(form->N33->isEnabled());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_TRUE(form->Label3->isVisible());
}

// Sections a save leaves alone, in the form the file is written in.
const char* const kOthers = "[6月]\r\n=/nowhere/june.bmp\r\n\r\n[Click]\r\nYear=2006\r\nMonth=3\r\nDay=1\r\n\r\n"
                            "[家族]\r\nメモ=そのまま\r\n\r\n[Form2]\r\nLeft=11\r\nTop=22\r\n\r\n";

TEST_F(CalendarWindow, SavesWriteTheirOwnKeysAndKeepTheOtherSectionsByteForByte)
{
    writeIni(kOthers);
    show();
    form->move(300, 40);
    form->N7Click();  // the notice off
    form->N5Click();
    EXPECT_EQ(messages(), QStringList{"現設定を保存しました。"});
    EXPECT_EQ(fakes.messages.shown[0].caption, kd::Application::title());
    EXPECT_EQ(fileBytes(iniPath()),
              cp(QString::fromUtf8(kOthers)
                 + QStringLiteral("[Compact]\r\nFlag=0\r\n\r\n[予定表]\r\nFlag=0\r\n\r\n[時報]\r\nFlag=1\r\n\r\n"
                                  "[Z_Order]\r\nFlag=0\r\n\r\n[Calendar]\r\nFlag=1\r\n\r\n[透明度]\r\n数値=100\r\n\r\n"
                                  "[透明度バー]\r\nFlag=1\r\n\r\n[Form1]\r\nLeft=300\r\nTop=40\r\n\r\n")));

    // Into the strip: Form1 keeps the normal place; a save there writes Form2 alone.
    form->N2Click();
    EXPECT_EQ(form->pos(), QPoint(11, 22));
    form->move(70, 80);
    form->SaveSettings();
    const kd::IniFile saved = ini();
    EXPECT_EQ(saved.readInteger("Form1", "Left", 0), 300);
    EXPECT_EQ(saved.readInteger("Form2", "Left", 0), 70);
    EXPECT_EQ(saved.readInteger("Form2", "Top", 0), 80);
    EXPECT_EQ(saved.readInteger("Compact", "Flag", 0), 1);
    EXPECT_EQ(saved.readString("家族", "メモ"), "そのまま");
    EXPECT_EQ(saved.readString("6月", ""), "/nowhere/june.bmp");
}

TEST_F(CalendarWindow, DateButtonsAndKeys)
{
    show();
    QToolButton* up = form->SpinButton1->UpButton();
    QToolButton* down = form->SpinButton1->DownButton();
    struct Case {
        int y, m, d;
        QWidget* button;
        const char* expected;
    } cases[] = {
        {2006, 5, 31, up, "2006-4-30"},
        {2024, 3, 31, up, "2024-2-29"},
        {2023, 1, 31, down, "2023-2-28"},
        {2006, 12, 20, down, "2007-1-20"},
        {2024, 2, 29, form->Button1, "2023-2-28"},
        {2024, 2, 29, form->Button2, "2025-2-28"},
        {1, 1, 5, up, "1-12-5"},
        {3999, 7, 5, form->Button2, "3999-7-5"},
        {2010, 1, 31, form->Button3, "2006-3-3"},  // today, as a whole date
    };
    for (const Case& c : cases) {
        cal().SetJuliusDay(J(c.y, c.m, c.d));
        click(c.button);
        EXPECT_EQ(selected(), c.expected) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(form->Label3->text(), QString::number(cal().Year()));
        EXPECT_EQ(form->Label4->text(), QString::number(cal().Month()));
    }
    EXPECT_TRUE(messages().isEmpty());

    // Into the days dropped in 1582: the message, and nothing changes, the labels neither.
    cal().SetJuliusDay(J(1583, 10, 10));
    form->ShowYearMonth();
    click(form->Button1);
    EXPECT_EQ(messages(), QStringList{"1582/10/5-10/14は存在しません。"});
    EXPECT_EQ(selected(), "1583-10-10");
    EXPECT_EQ(form->Label3->text(), "1583");

    // The calendar's own keys move the labels and the picture with it.
    cal().SetJuliusDay(J(2006, 1, 31));
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&cal(), &pageDown);
    EXPECT_EQ(selected(), "2006-2-28");
    EXPECT_EQ(form->Label4->text(), "2");
    EXPECT_EQ(form->Image1->Picture(), form->monthPicture(2));

    // They stop at the first and last years, as the buttons do.
    const struct {
        int y, m, d, key;
        const char* expected;
    } keys[] = {
        {3999, 12, 31, Qt::Key_Right, "3999-12-31"}, {3999, 12, 28, Qt::Key_Down, "3999-12-28"},
        {3999, 12, 15, Qt::Key_PageDown, "3999-12-15"}, {1, 1, 1, Qt::Key_Left, "1-1-1"},
        {1, 1, 3, Qt::Key_Up, "1-1-3"}, {1, 1, 15, Qt::Key_PageUp, "1-1-15"},
        {3999, 12, 30, Qt::Key_Right, "3999-12-31"},
    };
    fakes.messages.shown.clear();
    for (const auto& k : keys) {
        cal().SetJuliusDay(J(k.y, k.m, k.d));
        form->ShowYearMonth();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(&cal(), &press);
        EXPECT_EQ(selected(), k.expected) << k.y << "-" << k.m << "-" << k.d << " key " << k.key;
        EXPECT_EQ(form->Label3->text(), QString::number(cal().Year()));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CalendarWindow, TheHourIsCheckedOnItsFirstTickAndTheNoticeDoesNotHoldTheTimer)
{
    {
        kd::IniFile plan(planPath(2006, 3));
        plan.writeString("2006年3月3日の予定表", "14:00", "歯医者");
        ASSERT_TRUE(plan.updateFile());
    }
    at(2006, 3, 3, 13, 59, 58);
    show();
    at(2006, 3, 3, 13, 59, 59);
    form->Timer1Timer();
    at(2006, 3, 3, 14, 0, 1);  // the tick of 14:00:00 never came
    form->Timer1Timer();
    at(2006, 3, 3, 14, 0, 2);
    form->Timer1Timer();
    EXPECT_EQ(sounds(), QStringList{"sound.wav"});
    EXPECT_TRUE(messages().isEmpty()) << "shown after the tick, not inside it";
    EXPECT_TRUE(form->Timer1->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), QStringList{"2006年3月3日 14:00からの予定\r\n\r\n●歯医者"});
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::None);

    // The next hour without an entry: the time signal.
    at(2006, 3, 3, 15, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(sounds(), (QStringList{"sound.wav", "ring.wav"}));

    // Notice off: nothing at all.
    form->N7Click();
    at(2006, 3, 3, 16, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(sounds().size(), 2);
}

TEST_F(CalendarWindow, TheDayAndTheTipFollowTheDateAtMidnightAndAfterASleepWithTheNoticeOnOrOff)
{
    at(2006, 3, 3, 23, 59, 59);
    show();
    cal().SetJuliusDay(J(2006, 8, 1));
    form->ShowYearMonth();
    at(2006, 3, 4, 0, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(form->TrayIcon1->TipHelp(), "2006年3月4日（土）\r\nKd Calendar 起動中");
    EXPECT_EQ(selected(), "2006-3-4");
    EXPECT_EQ(form->Label4->text(), "3");
    EXPECT_EQ(form->Label1->text(), "2006年03月04日（土）");

    // The notice off, the picture only, the computer asleep from before midnight until 03:00:
    // on waking the tip, the calendar and the date label are on the new day all the same.
    form->N7Click();
    form->N20Click();
    cal().SetJuliusDay(J(2006, 8, 1));
    fakes.sound.played.clear();
    at(2006, 3, 4, 23, 58, 0);
    form->Timer1Timer();
    at(2006, 3, 5, 3, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(form->TrayIcon1->TipHelp(), "2006年3月5日（日）\r\nKd Calendar 起動中");
    EXPECT_EQ(selected(), "2006-3-5");
    EXPECT_EQ(form->Label1->text(), "2006年03月05日（日）");
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_TRUE(messages().isEmpty());

    // The program sleeps between its ticks: the next one is due with the next minute, not the
    // next second.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_GT(form->Timer1->interval(), 50000);
}

TEST_F(CalendarWindow, TheHoursSleptThroughAreToldInOneNoticeOnWaking)
{
    {
        kd::IniFile plan(planPath(2006, 3));
        plan.writeString("2006年3月4日の予定表", "01:00", "ゴミ出し");
        plan.writeString("2006年3月4日の予定表", "03:00", "出発");
        ASSERT_TRUE(plan.updateFile());
    }
    at(2006, 3, 3, 23, 10, 0);
    show();
    at(2006, 3, 4, 3, 12, 30);  // woken
    form->Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), QStringList{"お知らせの時刻を過ぎた予定があります。\r\n\r\n"
                                      "2006年3月4日 01:00からの予定\r\n\r\n●ゴミ出し\r\n\r\n"
                                      "2006年3月4日 03:00からの予定\r\n\r\n●出発"});
    EXPECT_EQ(sounds(), QStringList{"sound.wav"});
    EXPECT_EQ(selected(), "2006-3-4");
}

TEST_F(CalendarWindow, ScreenPositionsForEachShape)
{
    show();
    const int W = screen().width();
    const int H = screen().height();
    struct Case {
        QAction* item;
        QPoint normal, hidden, compact;
    } cases[] = {
        {form->N6, {W - 250, 8}, {W - 250, 8}, {W - 170, 8}},
        {form->N14, {10, 8}, {10, 8}, {10, 8}},
        {form->N15, {W - 250, H - 365}, {W - 250, H - 240}, {W - 170, H - 80}},
        {form->N16, {10, H - 365}, {10, H - 240}, {10, H - 80}},
    };
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(form->pos(), c.normal) << c.item->text().toStdString();
        EXPECT_EQ(ini().readInteger("Form1", "Top", 0), c.normal.y());
    }
    form->N20Click();
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(form->pos(), c.hidden) << c.item->text().toStdString();
    }
    form->N2Click();
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(form->pos(), c.compact) << c.item->text().toStdString();
        EXPECT_EQ(ini().readInteger("Form2", "Left", 0), c.compact.x());
    }
}

TEST_F(CalendarWindow, KeepOnScreenUsesTheSizeOfTheShape)
{
    writeIni("[透明度バー]\r\nFlag=0\r\n");
    show();
    const int W = screen().width();
    const int H = screen().height();
    form->move(W, H);
    form->KeepOnScreen();
    EXPECT_EQ(form->pos(), QPoint(W - 240, H - 323));  // the band below the grid may leave
    form->move(-30, -30);
    form->KeepOnScreen();
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    form->N20Click();
    form->move(W, H);
    form->KeepOnScreen();
    EXPECT_EQ(form->pos(), QPoint(W - 240, H - 210));
    form->N2Click();
    form->move(W, H);
    form->KeepOnScreen();
    EXPECT_EQ(form->pos(), QPoint(W - 164, H - 44));
}

QImage solid(QSize size, QColor c)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST_F(CalendarWindow, MonthPicturesFromTheSettingsByTheirContent)
{
    ASSERT_TRUE(solid({320, 240}, QColor(200, 30, 30)).save(dir.filePath("may.bmp"), "BMP"));
    ASSERT_TRUE(solid({100, 50}, QColor(30, 30, 200)).save(dir.filePath("june.bmp"), "JPEG"));  // a JPEG
    writeBytes(dir.filePath("august.bmp"), "BM this is no picture");
    writeIni("[5月]\r\n=may.bmp\r\n[6月]\r\n=june.bmp\r\n[7月]\r\n=missing.bmp\r\n[8月]\r\n=august.bmp\r\n"
             "[9月]\r\n=/dev/zero\r\n[10月]\r\n=.\r\n");
    show();
    const QImage may = form->monthPicture(5);
    EXPECT_EQ(may.size(), QSize(240, 180));
    EXPECT_EQ(may.pixelColor(120, 90), QColor(200, 30, 30));
    const QImage june = form->monthPicture(6);
    EXPECT_EQ(june.size(), QSize(240, 180));
    EXPECT_LT(june.pixelColor(120, 90).red(), 60);
    EXPECT_GT(june.pixelColor(120, 90).blue(), 170);
    for (int month : {4, 7, 8, 9, 10}) {  // none, missing, no picture, a device, a folder
        const QImage own(QDir(suiteFolder()).filePath(QStringLiteral("month%1.png").arg(month)));
        EXPECT_EQ(form->monthPicture(month), own) << month;
    }
    cal().SetJuliusDay(J(2006, 5, 5));
    form->ShowYearMonth();
    EXPECT_EQ(form->Image1->Picture().pixelColor(10, 10), QColor(200, 30, 30));
}

TEST_F(CalendarWindow, TheShapeIsAllButTheLime)
{
    show();
    QCoreApplication::processEvents();
    const QRegion shape = form->mask();
    EXPECT_TRUE(shape.contains(QPoint(5, 5)));      // the picture
    EXPECT_TRUE(shape.contains(QPoint(239, 179)));
    EXPECT_TRUE(shape.contains(QPoint(100, 260)));  // the grid
    EXPECT_TRUE(shape.contains(QPoint(230, 260)));  // the month arrows
    EXPECT_FALSE(shape.contains(QPoint(60, 195)));  // the lime left of the year
    EXPECT_FALSE(shape.contains(QPoint(120, 330))); // below the grid
    // Some of the year's digits and none of the ground around them.
    const QRegion year = shape & QRegion(form->Label3->geometry());
    EXPECT_FALSE(year.isEmpty());
    EXPECT_LT(year.boundingRect().width() * year.boundingRect().height(), 0.9 * form->Label3->width() * form->Label3->height() + 1);

    form->N2Click();
    QCoreApplication::processEvents();
    const QRegion strip = form->mask();
    EXPECT_FALSE(strip.isEmpty());
    EXPECT_FALSE(strip.contains(QPoint(1, 40)));
    EXPECT_TRUE(form->rect().contains(strip.boundingRect()));
}

TEST_F(CalendarWindow, TheRightButtonOpensTheMenuOnThePictureAndLabelsButNotOnTheGrid)
{
    show();
    click(form->Image1, Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    form->PopupMenu1->hide();
    click(form->Label3, Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    form->PopupMenu1->hide();

    // On the grid: no menu, but the pressed day is selected.
    const int offset = J(2006, 3, 20) - cal().FirstCellJuliusDay();
    const QRect cell = cal().CellRect(offset % 7, offset / 7 + 1);
    click(&cal(), Qt::RightButton, cell.center() + cal().contentsRect().topLeft());
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    EXPECT_EQ(selected(), "2006-3-20");
}

TEST_F(CalendarWindow, ACloseRequestSavesOnceAndSoDoesExit)
{
    show();
    form->move(123, 45);
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(form->saveCount(), 1);
    EXPECT_EQ(ini().readInteger("Form1", "Left", 0), 123);
    form.reset();  // before the end it asked for comes round

    make();
    show();
    form->Exit1Click();
    EXPECT_EQ(form->saveCount(), 1);
    form.reset();
}

}  // namespace

namespace {

// Message boxes that stay open for a while, as the user's would, serving events meanwhile.
class LingeringMessages : public kd::Messages {
public:
    std::function<void()> whileOpen;
    QStringList texts;
    kd::Answer show(const QString&, const QString& text, kd::MessageIcon, kd::MessageButtons,
                    kd::Answer answer) override
    {
        texts << text;
        if (whileOpen) whileOpen();
        return answer;
    }
};

TEST_F(CalendarWindow, TheStripsClockGoesOnWhileANoticeIsOpen)
{
    {
        kd::IniFile plan(planPath(2006, 3));
        plan.writeString("2006年3月3日の予定表", "14:00", "歯医者");
        ASSERT_TRUE(plan.updateFile());
    }
    writeIni("[Compact]\r\nFlag=1\r\n");
    at(2006, 3, 3, 13, 59, 59);
    show();
    LingeringMessages boxes;
    QStringList clock;
    boxes.whileOpen = [&] {
        // A second of the fake clock passes every 200 ms while the box is open.
        QTimer seconds;
        QObject::connect(&seconds, &QTimer::timeout, [&] {
            fakes.clock.time = fakes.clock.time.addSecs(1);
            clock << form->Label5->text();
        });
        seconds.start(200);
        QEventLoop open;
        QTimer::singleShot(2600, &open, &QEventLoop::quit);
        open.exec();
    };
    // The timer's own tick at 14:00:00 finds the entry; the notice opens and stays a while.
    fakes.clock.time = QDateTime(QDate(2006, 3, 3), QTime(14, 0, 0));
    kd::services().messages = &boxes;
    bool closed = false;
    const auto whileOpen = boxes.whileOpen;
    boxes.whileOpen = [&] {
        whileOpen();
        closed = true;
    };
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 8000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    kd::services().messages = &fakes.messages;
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], "2006年3月3日 14:00からの予定\r\n\r\n●歯医者");
    clock.removeDuplicates();
    EXPECT_GE(clock.size(), 2) << clock.join(' ').toStdString();  // the strip's clock kept going
}

TEST_F(CalendarWindow, TheMenusCommandsWaitWhileADialogIsOpen)
{
    show();
    whenOpen<TKdCalendar5>([this](TKdCalendar5& about) {
        EXPECT_EQ(about.windowTitle(), "バージョン情報");
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains("ポムニカレンダー"));
        EXPECT_TRUE(texts.contains("デスクトップカレンダー"));
        // The tray's menu, opened meanwhile: every command greyed.
        form->PopupMenu1->popup(QPoint(10, 10));
        for (QAction* a : form->PopupMenu1->actions()) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        form->PopupMenu1->hide();
        about.accept();
    });
    form->About3Click();
    // Closed again, the menu's items are as the shape has them.
    EXPECT_TRUE(form->N2->isEnabled());
    EXPECT_TRUE(form->N33->isEnabled());
    EXPECT_TRUE(form->Exit1->isEnabled());
}

}  // namespace
