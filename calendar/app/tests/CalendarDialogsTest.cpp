// The calendar's dialogs with its main window: the day planner and its plan files, the jump to a
// year and month, and the font dialog with its live preview and its snapshot.

#include "DateText.h"
#include "KdCalendar2.h"
#include "KdCalendar3.h"
#include "KdCalendar6.h"
#include "PlanFile.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <sys/stat.h>

using namespace calendar_test;
using kd::calapp::FontKey;

namespace {

// --- The planner ---------------------------------------------------------------------------------------

TEST_F(CalendarWindow, ThePlanFileAfterTheFirstRegisterOfADay)
{
    show();
    // The callback is handed over before N12Click, because the planner is filled in and closed
    // within that call.
    whenOpen<TKdCalendar6>([](TKdCalendar6& editor) {
        EXPECT_EQ(editor.Label1->text(), "2006年3月3日の予定表");
        EXPECT_EQ(editor.windowTitle(), "2006年3月3日の予定表");
        editor.Edit[1]->setText("ひなまつり");
        editor.Edit[2]->setText("ちらし寿司");
        // Edit counts from 1 and the two memo lines come first, so hour h is Edit[h + 3]. The wave
        // dash typed here is expected in the file as the full-width tilde, its look-alike in code
        // page 932.
        editor.Edit[14 + 3]->setText("歯医者 〜15時");
        editor.Button2Click();
    });
    form->N12Click();

    QString expected = QStringLiteral("[Caption]\r\n=2006年3月3日の予定表\r\n\r\n"
                                      "[2006年3月3日の予定表]\r\n予定１=ひなまつり\r\n予定２=ちらし寿司\r\n");
    // All 24 hour keys are expected, the unused ones with nothing after the "=".
    for (int h = 0; h < 24; ++h)
        expected += QStringLiteral("%1:00=%2\r\n").arg(h, 2, 10, QLatin1Char('0')).arg(h == 14 ? "歯医者 ～15時" : "");
    expected += QStringLiteral("\r\n");
    EXPECT_EQ(fileBytes(planPath(2006, 3)), cp(expected));
    // The mask 0777 keeps the permission bits and drops the file type that st_mode also holds.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(planPath(2006, 3)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the family's plans are the user's alone
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(messages(), QStringList{"予定を登録しました。"});
    const kd::IniFile settings = ini();
    EXPECT_EQ(settings.readString("Click", "Year"), "2006");
    EXPECT_EQ(settings.readString("Click", "Month"), "3");
    EXPECT_EQ(settings.readString("Click", "Day"), "3");
    EXPECT_EQ(settings.readString("Compact", "Flag"), "0");  // the settings were saved first
    EXPECT_EQ(form->saveCount(), 1);
}

TEST_F(CalendarWindow, TwoDaysOfAMonthDeleteAndClear)
{
    show();
    // The 20th, opened by a double click on its cell.
    whenOpen<TKdCalendar6>([](TKdCalendar6& editor) {
        EXPECT_EQ(editor.dayCaption(), "2006年3月20日の予定表");
        editor.Edit[9 + 3]->setText("墓参り");
        editor.Button2Click();
    });
    // Seven cells make a week, so the remainder is the column and the quotient the week; the 1
    // added skips the row above the first week. Were the first cell 26 February, the 20th would
    // have offset 22, which is column 1, row 4.
    const int offset = J(2006, 3, 20) - cal().FirstCellJuliusDay();
    const QRect cell = cal().CellRect(offset % 7, offset / 7 + 1);
    // CellRect counts from the calendar's contents, while mouse events count from the widget's
    // corner, so the frame's offset is added.
    const QPointF point = cell.center() + cal().contentsRect().topLeft();
    click(&cal(), Qt::LeftButton, point.toPoint());
    // A real double click arrives as a plain click followed by this event, so both are sent in
    // that order.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, point, cal().mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&cal(), &dbl);
    // Gives the event loop up to five rounds and stops once a message is there. If none comes, the
    // assert below ends the test.
    for (int i = 0; i < 5 && messages().isEmpty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(messages(), QStringList{"予定を登録しました。"});

    // Today, the 3rd: its own section beside the 20th's; "消去" empties only its field and writes
    // nothing.
    whenOpen<TKdCalendar6>([this](TKdCalendar6& editor) {
        editor.Edit[1]->setText("メモ");
        editor.Edit[14 + 3]->setText("歯医者");
        editor.Button2Click();
    });
    form->N12Click();
    // Kept as the reference for the next visit to the planner, which must not change a byte of the
    // file.
    const QByteArray afterRegister = fileBytes(planPath(2006, 3));
    whenOpen<TKdCalendar6>([this, afterRegister](TKdCalendar6& editor) {
        EXPECT_EQ(editor.Edit[1]->text(), "メモ");
        editor.Button4Click(1);
        EXPECT_EQ(editor.Edit[1]->text(), "");
        EXPECT_EQ(editor.Edit[14 + 3]->text(), "歯医者");
        // Clearing a field changes the screen; the file would change only on registering.
        EXPECT_EQ(fileBytes(planPath(2006, 3)), afterRegister);
        editor.Button3Click();
    });
    form->N12Click();
    // Opening the planner sets the caption to the 3rd, which it already was after the last visit,
    // so even that leaves the bytes as they were.
    EXPECT_EQ(fileBytes(planPath(2006, 3)), afterRegister);

    // Read anew from the disk, so the checks see what was saved and not what a window still holds.
    kd::IniFile plan(planPath(2006, 3));
    EXPECT_EQ(plan.readString("Caption", ""), "2006年3月3日の予定表");  // the day opened last
    EXPECT_EQ(plan.readString("2006年3月20日の予定表", "09:00"), "墓参り");
    EXPECT_EQ(plan.readString("2006年3月3日の予定表", "14:00"), "歯医者");

    // Delete: the 26 keys stay, all empty; the other day and the caption are untouched.
    whenOpen<TKdCalendar6>([](TKdCalendar6& editor) { editor.Button1Click(); });
    form->N12Click();
    EXPECT_EQ(messages().last(), "予定を削除しました。");
    plan = kd::IniFile(planPath(2006, 3));
    EXPECT_EQ(plan.readSection("2006年3月3日の予定表").size(), 26);
    EXPECT_EQ(kd::calapp::readDay(plan, "2006年3月3日の予定表"), kd::calapp::DayFields{});
    EXPECT_EQ(plan.readString("2006年3月20日の予定表", "09:00"), "墓参り");

    // The hourly check treats the emptied day as no entry: the time signal sounds.
    at(2006, 3, 3, 13, 59, 59);
    // This tick makes 13 the last hour dealt with, so that the next one begins a new hour.
    form->Timer1Timer();
    // Whatever sounded up to here does not count; the list is to hold the sound of the 14:00 tick
    // alone.
    fakes.sound.played.clear();
    at(2006, 3, 3, 14, 0, 0);
    // The 14:00 key is still in the file with an empty value, which HourlyCheck takes as nothing
    // planned.
    form->Timer1Timer();
    EXPECT_EQ(sounds(), QStringList{"ring.wav"});
}

TEST_F(CalendarWindow, ThePlannerWritesToTheDayItWasOpenedFor)
{
    show();
    whenOpen<TKdCalendar6>([this](TKdCalendar6& editor) {
        // Meanwhile the settings come to name another month.
        kd::IniFile settings(iniPath());
        // Another program writing the settings is played here: if the planner looked up its month
        // again on registering, the entry would land in the file for May 2007.
        settings.writeString("Click", "Year", "2007");
        settings.writeString("Click", "Month", "5");
        ASSERT_TRUE(settings.updateFile());
        editor.Edit[12 + 3]->setText("昼食会");
        editor.Button2Click();
    });
    form->N12Click();
    // The entry is under the day the planner was opened for, and no file for the other month came
    // to be.
    EXPECT_EQ(kd::IniFile(planPath(2006, 3)).readString("2006年3月3日の予定表", "12:00"), "昼食会");
    EXPECT_FALSE(QFile::exists(planPath(2007, 5)));
}

TEST_F(CalendarWindow, APlannerWithoutItsDayRefusesToRegister)
{
    // The planner needs both halves: the month from the settings to find the file, and the caption
    // in that file to find the section. Each case lacks one of them; "../.." counts as no month
    // because readClickedMonth takes plain numbers only.
    struct Case {
        const char* settings;
        const char* plan;
    } cases[] = {
        {"[Click]\r\nYear=2006\r\nMonth=3\r\n", ""},                              // no caption
        {"[Click]\r\nYear=../..\r\nMonth=3\r\n", "[Caption]\r\n=2006年3月3日の予定表\r\n"},  // no month
        {"", "[Caption]\r\n=2006年3月3日の予定表\r\n"},
    };
    for (const Case& c : cases) {
        writeIni(c.settings);
        writeBytes(planPath(2006, 3), cp(c.plan));
        QFile::remove(dir.filePath("KdCalendar ../..3plan.ini"));
        // Built directly instead of through the calendar, which would write a valid day into both
        // files first.
        TKdCalendar6 editor(program(), iniPath());
        editor.show();
        editor.Edit[3]->setText("x");
        editor.Button2Click();
        // The window stays open with one message, so the text typed is not lost, and the plan file
        // keeps its bytes.
        EXPECT_TRUE(editor.isVisible()) << c.settings;
        EXPECT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().value(0).contains("登録できません")) << messages().value(0).toStdString();
        EXPECT_EQ(fileBytes(planPath(2006, 3)), cp(c.plan));
        // The list of messages outlives the loop's turn, and the next case again expects exactly
        // one.
        fakes.messages.shown.clear();
    }
}

TEST_F(CalendarWindow, PlannerFieldsTakeOneLineOfStorableText)
{
    writeIni("[Click]\r\nYear=2006\r\nMonth=3\r\n");
    // Longer than the 255 bytes the first memo line takes when typed into, to show that loading a
    // file does not cut it.
    const QString longMemo(300, QLatin1Char('m'));
    writeBytes(planPath(2006, 3), cp("[Caption]\r\n=2006年3月3日の予定表\r\n[2006年3月3日の予定表]\r\n予定２=<b>太字</b>\r\n予定１=")
                                      + cp(longMemo) + "\r\n");
    TKdCalendar6 editor(program(), iniPath());
    editor.show();
    // Markup in an entry is shown as the characters it is made of.
    EXPECT_EQ(editor.Edit[2]->text(), "<b>太字</b>");
    EXPECT_EQ(editor.Edit[1]->text(), longMemo);  // shown as the file holds it
    // Emptied for the byte limit checks further down, which count from an empty field.
    editor.Edit[1]->clear();
    QLineEdit* e = editor.Edit[3];
    // CR and LF are one run of line breaks and give one blank; the tab gives another.
    e->insert("一行目\r\n二行目\t終わり");
    EXPECT_EQ(e->text(), "一行目 二行目 終わり");  // the lines joined by blanks
    e->insert("🎂");
    EXPECT_EQ(e->text(), "一行目 二行目 終わり");  // refused
    e->insert("〜");
    EXPECT_EQ(e->text(), "一行目 二行目 終わり〜");  // stored as its CP932 look-alike
    // Events are processed before the messages are read, so that a message the editor puts off
    // until then is in the list too.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), QStringList{"予定表に書けない文字「🎂」を省きました。"});
    fakes.messages.shown.clear();

    // The first memo line takes at most 255 bytes; a character typed into a full line is refused
    // without a word.
    QLineEdit* memo = editor.Edit[1];
    // 254 bytes leave room for one more. "あ" takes two in code page 932, making 256, and is
    // refused; "b" takes one and fills the line to 255.
    memo->insert(QString(254, QLatin1Char('a')));
    memo->insert("あ");
    EXPECT_EQ(memo->text().size(), 254);
    memo->insert("b");
    EXPECT_EQ(memo->text().size(), 255);
    // The limit belongs to the first memo line; an hour field takes all 300 bytes.
    editor.Edit[4]->insert(QString(300, QLatin1Char('c')));
    EXPECT_EQ(editor.Edit[4]->text().size(), 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages().isEmpty());

    // Pasted: what can be kept is kept, and the editor says what it left out.
    const QString memoStart = QStringLiteral("メモ") + QString(245, QLatin1Char('x'));  // 249 bytes
    // before is in the field when the paste comes, after is the whole field afterwards and said
    // the one message, empty for none. In the last case 249 bytes are taken and "abあい" adds 1 + 1
    // + 2 + 2 = 6, which makes 255; "うえお" and the 20 letters are the 23 characters left out.
    struct Case {
        int field;
        QString before, pasted, after, said;
    } cases[] = {
        {3, "", "予定A😀予定B𠮷", "予定A予定B", "予定表に書けない文字「😀𠮷」を省きました。"},
        {4, "", "朝\r\n\r\n昼\n夜\r\n", "朝 昼 夜", ""},
        {2, "", "🎂", "", "予定表に書けない文字「🎂」を省きました。"},
        // 6 bytes left: "abあい" fits, the 23 characters from "う" on do not.
        {1, memoStart, QStringLiteral("abあいうえお") + QString(20, QLatin1Char('z')), memoStart + "abあい",
         "この欄に入るのは 255 バイトまでのため、後ろの 23 文字を省きました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        QLineEdit* field = editor.Edit[std::size_t(c.field)];
        // Set before the messages are cleared, so that what is read below comes from the paste.
        field->setText(c.before);
        fakes.messages.shown.clear();
        QApplication::clipboard()->setText(c.pasted);
        // Moves the cursor to the end without selecting, so the paste adds to the text and does
        // not replace it.
        field->end(false);
        field->paste();
        EXPECT_EQ(field->text(), c.after);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages(), c.said.isEmpty() ? QStringList{} : QStringList{c.said});
    }
}

// --- The jump ----------------------------------------------------------------------------------------

TEST_F(CalendarWindow, JumpTable)
{
    show();
    // The day is held to the length of the target month: 31 January becomes 30 April. 29 February
    // 2024 to March 2023 stays the 29th, so the day must not first be cut to 28 by way of February
    // 2023. A year outside 1 to 3999 gives a message and closes without moving, and an empty year
    // means the calendar's own. October 1582 has no 5th to 14th, so the 10th is refused and the
    // dialog stays open, while the 4th and the 15th are reached.
    struct Case {
        int y, m, d;
        const char* year;  // typed into the field
        int month;
        const char* expected;
        bool message, closes;
    } cases[] = {
        {2006, 1, 31, "2006", 4, "2006-4-30", false, true},
        {2024, 2, 29, "2023", 3, "2023-3-29", false, true},
        {2024, 2, 29, "2023", 2, "2023-2-28", false, true},
        {2006, 5, 10, "0", 3, "2006-5-10", true, true},
        {2006, 5, 10, "4000", 3, "2006-5-10", true, true},
        {2006, 5, 10, "", 7, "2006-7-10", false, true},
        {2006, 5, 10, "1", 1, "1-1-10", false, true},
        {2006, 5, 10, "3999", 12, "3999-12-10", false, true},
        {1600, 5, 10, "1582", 10, "1600-5-10", true, false},  // a day dropped in 1582
        {1600, 5, 4, "1582", 10, "1582-10-4", false, true},
        {1600, 5, 15, "1582", 10, "1582-10-15", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " to " << c.year << "/" << c.month);
        fakes.messages.shown.clear();
        cal().SetJuliusDay(J(c.y, c.m, c.d));
        form->ShowYearMonth();
        TKdCalendar3 jump(*form);
        jump.show();
        EXPECT_EQ(jump.YearEdit->text(), QString::number(c.y));
        EXPECT_EQ(jump.SpinEdit1->value(), c.m);
        // Cleared first because the dialog opens with the calendar's year in the field; insert
        // then puts the text in as input to the field.
        jump.YearEdit->clear();
        jump.YearEdit->insert(QString::fromUtf8(c.year));
        jump.SpinEdit1->setValue(c.month);
        click(jump.Button1);
        // Checked in the refused cases too, where the calendar must still be on the day it started
        // from.
        EXPECT_EQ(selected(), c.expected);
        EXPECT_EQ(form->Label3->text(), QString::number(cal().Year()));
        EXPECT_EQ(form->Label4->text(), QString::number(cal().Month()));
        EXPECT_EQ(jump.isVisible(), !c.closes);
        EXPECT_EQ(messages().size(), c.message ? 1 : 0);
    }
    // The message texts: the year out of range, and the dropped days.
    cal().SetJuliusDay(J(2006, 5, 10));
    TKdCalendar3 jump(*form);
    jump.show();
    jump.YearEdit->setText("0");
    fakes.messages.shown.clear();
    click(jump.Button1);
    EXPECT_EQ(messages(), QStringList{"西暦は１から３９９９の間の数値を入力してください。"});
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::None);
    // The field as typed: "2_06" is no number, so the calendar's year.
    TKdCalendar3 again(*form);
    again.show();
    again.YearEdit->clear();
    again.YearEdit->setCursorPosition(0);
    // The right arrow steps over the second place and leaves it blank between the digits.
    const std::pair<int, const char*> keys[] = {{Qt::Key_2, "2"}, {Qt::Key_Right, ""}, {Qt::Key_0, "0"}, {Qt::Key_6, "6"}};
    for (const auto& [key, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(again.YearEdit, &press);
    }
    // displayText keeps the blank place. text() drops the blanks of an input mask and would give
    // "206", a valid year, so the difference matters for the jump.
    EXPECT_EQ(again.YearEdit->displayText(), "2_06");
    again.SpinEdit1->setValue(9);
    click(again.Button1);
    // The jump to year 0 above left the calendar on 10 May 2006, so year and day come from there
    // and only the month from this dialog.
    EXPECT_EQ(selected(), "2006-9-10");
    // Typing into the month field does nothing; its arrows step it.
    EXPECT_TRUE(again.SpinEdit1->findChild<QLineEdit*>()->isReadOnly());
}

TEST_F(CalendarWindow, TheJumpOpensWithTheYearSelectedSoTypingReplacesIt)
{
    show();
    // field is what the masked field shows, with "_" for an empty place. Were the old year not
    // replaced, typing 1 over 3999 would give 1999, and 800 over 2006 would give 8006, which is
    // out of range.
    struct Case {
        int y;
        const char* typed;
        const char* field;
        const char* expected;
    } cases[] = {
        {3999, "1", "1___", "1-3-10"},
        {2006, "800", "800_", "800-3-10"},
        {2006, "1999", "1999", "1999-3-10"},
        {35, "2026", "2026", "2026-3-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        cal().SetJuliusDay(J(c.y, 3, 10));
        fakes.messages.shown.clear();
        whenOpen<TKdCalendar3>([&c](TKdCalendar3& jump) {
            EXPECT_EQ(jump.YearEdit->text(), QString::number(c.y));
            EXPECT_EQ(jump.YearEdit->selectionStart(), 0);  // all four places
            // Four places are selected even for the year 35, which fills only two of them.
            EXPECT_EQ(jump.YearEdit->selectedText().size(), 4);
            // The digits go in as single key presses, because it is the first of them that has to
            // replace the selection.
            for (const char* k = c.typed; *k; ++k) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*k - '0'), Qt::NoModifier, QString(QLatin1Char(*k)));
                QApplication::sendEvent(jump.YearEdit, &press);
            }
            EXPECT_EQ(jump.YearEdit->displayText(), c.field);
            click(jump.Button1);
        });
        // Opens the dialog and returns once the callback's click has closed it, so the selected
        // day can be checked right after.
        form->N33Click();
        EXPECT_EQ(selected(), c.expected);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
    }
}

// --- Fonts -----------------------------------------------------------------------------------------

TEST_F(CalendarWindow, FontDialogPreviewsAndCancelGoesBackToItsSnapshot)
{
    show();
    whenOpen<TKdCalendar2>([this](TKdCalendar2& dialog) {
        // The snapshot is written as the dialog opens.
        EXPECT_EQ(kd::calapp::readFontSettings(ini()), kd::calapp::FontSettings{});
        EXPECT_EQ(dialog.TrackBar1->value(), 9);
        // Stands in for the colour dialog, which would wait for a user, and checks the colour it
        // is offered: red, the default for Sundays.
        dialog.ChooseColor = [](const QColor& initial) -> std::optional<QColor> {
            EXPECT_EQ(initial, QColor(255, 0, 0));
            return QColor(0, 128, 0);
        };
        // The calendar behind the dialog must take the colour at once, before anything is
        // confirmed.
        dialog.colorClick(FontKey::SundayColor);
        EXPECT_EQ(cal().Fonts().Sunday().Color(), QColor(0, 128, 0));
        // An answer without a colour stands for a cancelled colour dialog.
        dialog.ChooseColor = [](const QColor&) -> std::optional<QColor> { return std::nullopt; };
        dialog.colorClick(FontKey::HeaderColor);  // the colour dialog cancelled: nothing changes
        EXPECT_EQ(cal().DayOfWeekBkColor(), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(dialog.working().HeaderColor, 0xC0C0C0);
        dialog.TrackBar1->setValue(14);
        // The one slider sets the size of all seven fonts.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cal().Fonts().GetFont(i).Size(), 14) << i;
        EXPECT_EQ(form->Label3->font().pixelSize(), 13);  // the labels keep their sizes
        dialog.Button8Click();
    });
    form->N21Click();
    // The preview had turned Sunday green and the size to 14; cancelling brings back both values
    // of the snapshot.
    EXPECT_EQ(cal().Fonts().Sunday().Color(), QColor(255, 0, 0));
    EXPECT_EQ(cal().Fonts().Weekday().Size(), 9);
    // Colours are stored as 0x00BBGGRR, red in the lowest byte, so pure red is 255.
    EXPECT_EQ(ini().readInteger("Font", "日曜日のフォント色", -1), 255);
}

TEST_F(CalendarWindow, FontDialogOkKeepsAndTheDefaultsComeBack)
{
    // 16777215 is 0xFFFFFF, white. 8454143 is 0x80FFFF, which is blue 0x80 with green and red
    // 0xFF, a light yellow. Both differ from the defaults, so the reset further down has something
    // to undo.
    writeIni("[Font]\r\n年月時間のフォント色=16777215\r\nカレンダーの背景色=8454143\r\n");
    show();
    EXPECT_EQ(form->Label3->palette().color(QPalette::WindowText), QColor(Qt::white));
    whenOpen<TKdCalendar2>([](TKdCalendar2& dialog) {
        dialog.ChooseColor = [](const QColor&) -> std::optional<QColor> { return QColor(0, 0, 160); };
        dialog.colorClick(FontKey::SaturdayColor);
        dialog.Button9Click();
    });
    form->N21Click();
    EXPECT_EQ(cal().Fonts().Saturday().Color(), QColor(0, 0, 160));
    // Blue 160 is 0xA0 and sits in the highest of the three colour bytes, hence 0xA00000.
    EXPECT_EQ(ini().readInteger("Font", "土曜日のフォント色", -1), 0xA00000);
    // A colour not touched in the dialog is saved as it was read.
    EXPECT_EQ(ini().readInteger("Font", "カレンダーの背景色", -1), 8454143);

    // The second visit restores the defaults, which must reach the file, the labels and the
    // calendar alike.
    whenOpen<TKdCalendar2>([](TKdCalendar2& dialog) { dialog.Button10Click(); });
    form->N21Click();
    EXPECT_EQ(kd::calapp::readFontSettings(ini()), kd::calapp::FontSettings{});
    for (QLabel* l : {form->Label1, form->Label3, form->Label4, form->Label5})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(cal().Color(), QColor(Qt::white));
    EXPECT_EQ(cal().Fonts().Saturday().Color(), QColor(Qt::blue));
}

TEST_F(CalendarWindow, AFontSizeFromTheSnapshotIsHeldTo6To14)
{
    show();
    whenOpen<TKdCalendar2>([this](TKdCalendar2& dialog) {
        // The snapshot in the file damaged while the dialog is open.
        kd::IniFile settings(iniPath());
        settings.writeString("Font", "フォントのサイズ", "0");
        ASSERT_TRUE(settings.updateFile());
        // Cancelling reads the snapshot back from the file, so it meets the damaged size 0 and has
        // to raise it to 6, the smallest allowed.
        dialog.Button8Click();
        EXPECT_EQ(cal().Fonts().Weekday().Size(), 6);
    });
    form->N21Click();
    // Asked again after the dialog has closed, as the size must also hold once N21Click has
    // returned.
    EXPECT_EQ(cal().Fonts().Weekday().Size(), 6);
    EXPECT_GT(cal().Fonts().Weekday().Height(), 0);
}

}  // namespace

namespace {

// "本日の予定 (&S)" where the month's plan file cannot be used: answers the error it raised ("" for
// none) and whether the planner opened all the same (it is closed again at once). The watch for
// the planner ends with the call.
std::pair<QString, bool> openTodaysPlanner(TKdCalendar1& form)
{
    bool opened = false;
    QTimer watch;
    // A planner that opens keeps N12Click from returning, so the look for it has to come from a
    // timer that runs meanwhile.
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* editor = dynamic_cast<TKdCalendar6*>(QApplication::activeModalWidget()); editor && editor->isVisible()) {
            opened = true;
            // Closing the planner lets N12Click return; without this a planner that opened against
            // expectation would hang the test.
            editor->reject();
        }
    });
    watch.start(10);
    QString error;
    try {
        form.N12Click();
    } catch (const kd::Error& e) {
        // Kept as text, so that the caller can check the wording and whether the planner opened
        // side by side.
        error = e.message();
    }
    return {error, opened};
}

TEST_F(CalendarWindow, APlanFileThatCannotBeWrittenIsReported)
{
    show();
    // Opening: the caption cannot be written, the planner does not open.
    ASSERT_TRUE(QDir().mkpath(planPath(2006, 3)));  // a folder where the file should be
    const auto [error, opened] = openTodaysPlanner(*form);
    // openPlanFile lets a folder pass, so the failure comes with the saving of the caption, and
    // the message is the one about saving.
    EXPECT_TRUE(error.startsWith("予定表を保存できませんでした。")) << error.toStdString();
    EXPECT_FALSE(opened);

    // Registering: the editor stays open and confirms nothing.
    ASSERT_TRUE(QDir(planPath(2006, 3)).removeRecursively());
    // The folder is gone, so this time the planner opens; it is put back while the planner is
    // open, and registering is what fails.
    whenOpen<TKdCalendar6>([this](TKdCalendar6& editor) {
        // Opening has already written the caption and so made the file, which must go before a
        // folder can take its name.
        QFile::remove(planPath(2006, 3));
        ASSERT_TRUE(QDir().mkpath(planPath(2006, 3)));
        editor.Edit[3]->setText("x");
        // The error is caught here, inside the callback, and does not have to pass through the
        // event loop that runs it.
        EXPECT_THROW(editor.Button2Click(), kd::Error);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(messages().isEmpty());
        // A failed registration leaves the planner open, so it is closed by hand for N12Click to
        // return.
        editor.reject();
    });
    form->N12Click();
}

TEST_F(CalendarWindow, APlanFileThatIsNoPlainFileIsNotRead)
{
    show();
    // /dev/zero has no end, so an attempt to read it whole would not finish. The link leads to
    // something that exists and is neither a folder nor a regular file, which openPlanFile turns
    // down by its kind.
    ASSERT_TRUE(QFile::link("/dev/zero", planPath(2006, 3)));
    const auto [error, opened] = openTodaysPlanner(*form);
    // This is the message about opening, not the one about saving: the refusal comes before
    // anything is read or written.
    EXPECT_TRUE(error.startsWith("予定表のファイルを開けませんでした。")) << error.toStdString();
    EXPECT_TRUE(error.contains(planPath(2006, 3))) << error.toStdString();
    EXPECT_FALSE(opened);
    EXPECT_EQ(QFileInfo(planPath(2006, 3)).symLinkTarget(), "/dev/zero");  // left as it was
}

}  // namespace
