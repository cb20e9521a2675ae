/*
 * Edits font settings live: a change goes into FValues and, through form_.setFontValue, onto the
 * main window, while the settings file keeps the values from the dialog's opening until OK or the
 * reset button writes new ones. The file thus serves as the undo store, and cancelling reads it
 * back instead of keeping a second copy in memory. This relies on FormShow running before any
 * button is used, since it fills FValues and writes that snapshot.
 */
#include "KdCalendar2.h"

#include "Application.h"
#include "Calendar.h"
#include "IniFile.h"
#include "KdCalendar1.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

using kd::calapp::FontKey;

TKdCalendar2::TKdCalendar2(TKdCalendar1& form) : QDialog(&form, Qt::Tool), form_(form)
{
    setObjectName(QStringLiteral("KdCalendar2"));
    setWindowTitle(QStringLiteral("フォント設定"));
    setFont(kd::formFont());
    setFixedSize(249, 225);
    move(60, 60);

    // An invalid colour is how QColorDialog reports a cancel; it becomes an empty optional, so
    // colorClick keeps the old value.
    ChooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };

    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    auto button = [this](const char* name, const QString& caption, QRect at) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(at);
        b->setAutoDefault(false);
        return b;
    };
    // The click handler outlives this constructor, so it holds its own copy of key.
    auto colour = [this, &button](const char* name, const QString& caption, QRect at, FontKey key) {
        QPushButton* b = button(name, caption, at);
        connect(b, &QPushButton::clicked, this, [this, key] { colorClick(key); });
        return b;
    };

    Button11 = colour("Button11", QStringLiteral("年/月/時間表示のフォント色"), QRect(8, 8, 233, 24),
                      FontKey::LabelColor);

    auto* group = new QFrame(this);
    group->setFrameStyle(QFrame::Box | QFrame::Sunken);
    group->setGeometry(8, 46, 233, 140);
    group->lower();
    auto* Label2 = new QLabel(QStringLiteral("カレンダー部分のフォント設定"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    QFont bold = kd::formFont();
    bold.setBold(true);
    Label2->setFont(bold);
    // The caption straddles the frame's top edge (y 46, label from y 39); its filled background
    // hides the line behind the text.
    Label2->setAutoFillBackground(true);
    Label2->adjustSize();
    Label2->move(16, 39);

    // Two columns inside the frame: 16 + 105 ends at 121, the second starts at 128 and ends at
    // 233, where the slider (16 + 217) ends too.
    const int l = 16, r = 128, w = 105, h = 22;
    Button2 = colour("Button2", QStringLiteral("曜日部分の背景色"), QRect(l, 60, w, h), FontKey::HeaderColor);
    Button1 = colour("Button1", QStringLiteral("カレンダーの背景色"), QRect(r, 60, w, h), FontKey::CalendarColor);
    Button7 = colour("Button7", QStringLiteral("曜日のフォント色"), QRect(l, 85, w, h), FontKey::DayOfWeekColor);
    Button4 = colour("Button4", QStringLiteral("平日のフォント色"), QRect(r, 85, w, h), FontKey::WeekdayColor);
    Button5 = colour("Button5", QStringLiteral("土曜日のフォント色"), QRect(l, 110, w, h), FontKey::SaturdayColor);
    Button3 = colour("Button3", QStringLiteral("日曜日のフォント色"), QRect(r, 110, w, h), FontKey::SundayColor);
    Button6 = colour("Button6", QStringLiteral("祝祭日のフォント色"), QRect(l, 135, w, h), FontKey::HolidayColor);

    auto* Label1 = new QLabel(QStringLiteral("フォントのサイズ"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(r + 4, 140);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(kd::calapp::kMinFontSize, kd::calapp::kMaxFontSize);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    TrackBar1->setTickInterval(1);
    TrackBar1->setPageStep(1);
    // Set before the connect below, so building the dialog changes nothing on the main window.
    TrackBar1->setValue(9);
    TrackBar1->setGeometry(l, 160, 217, 22);
    connect(TrackBar1, &QSlider::valueChanged, this, &TKdCalendar2::TrackBar1Change);

    Button9 = button("Button9", QStringLiteral("OK"), QRect(8, 194, 75, 24));
    Button8 = button("Button8", QStringLiteral("キャンセル"), QRect(87, 194, 75, 24));
    Button10 = button("Button10", QStringLiteral("初期に戻す"), QRect(166, 194, 75, 24));
    connect(Button9, &QPushButton::clicked, this, &TKdCalendar2::Button9Click);
    connect(Button8, &QPushButton::clicked, this, &TKdCalendar2::Button8Click);
    connect(Button10, &QPushButton::clicked, this, &TKdCalendar2::Button10Click);
}

void TKdCalendar2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising; taking
    // the snapshot again then would overwrite it with unconfirmed changes.
    if (!e->spontaneous()) FormShow();
}

void TKdCalendar2::FormShow()
{
    FValues = form_.currentFontSettings();
    // Keeps the slider's valueChanged from reaching TrackBar1Change, which would send the size
    // straight back to the window.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(FValues.Size);
    writeFont(FValues);  // the snapshot "キャンセル" goes back to
}

void TKdCalendar2::writeFont(const kd::calapp::FontSettings& f)
{
    kd::IniFile ini(form_.settingsFile());
    kd::calapp::writeFontSettings(ini, f);
    writeBack(ini, FileKind::Settings);
}

void TKdCalendar2::colorClick(FontKey key)
{
    // Starts from the colour the window has now; after a cancel that same colour is simply set
    // again.
    FValues[key] = form_.currentFontSettings()[key];
    if (const std::optional<QColor> chosen = ChooseColor(colorOf(FValues[key]))) FValues[key] = valueOf(*chosen);
    form_.setFontValue(key, FValues[key]);
}

void TKdCalendar2::TrackBar1Change(int position)
{
    FValues.Size = position;
    form_.setFontValue(FontKey::Size, position);
}

void TKdCalendar2::Button9Click()
{
    // Must precede accept(), because the main window applies the saved section once the dialog
    // closes.
    writeFont(FValues);
    accept();
}

void TKdCalendar2::Button8Click()
{
    // FValues keeps the abandoned values; the next FormShow replaces them.
    form_.applyFontSettings(kd::calapp::readFontSnapshot(kd::IniFile(form_.settingsFile())));
    reject();
}

void TKdCalendar2::Button10Click()
{
    // The defaults reach the window only through the file, after Button9Click has saved them and
    // closed the dialog.
    FValues = kd::calapp::FontSettings{};
    Button9Click();
}
