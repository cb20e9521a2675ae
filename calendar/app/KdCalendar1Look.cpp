// TKdCalendar1's look: its controls as the form places them, their fonts and colours, the
// month's picture, the lime ground and the outline that lets the desktop show through it.

#include "KdCalendar1.h"

#include "Application.h"
#include "CalEx.h"
#include "Calendar.h"
#include "CalendarHolidays.h"
#include "CalendarPictures.h"
#include "CharacterWindow.h"
#include "Picture.h"
#include "SpinButton.h"
#include "TImage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using kd::calapp::FontKey;
using kd::calapp::FontSettings;
using kd::calendar::TMonthlyCalendar;

namespace {

const QColor kLimeColor = QColor::fromRgb(kd::kLime);

// The label font: the forms' Gothic face, bold, in pixels; drawn without smoothing, so that the
// letters on the lime ground have no fringe of near-lime pixels.
QFont labelFont(int pixels)
{
    QFont f = kd::formFace(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, int pixels)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(labelFont(pixels));
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setGeometry(at);
    b->setFocusPolicy(Qt::NoFocus);  // the arrow keys stay with the calendar
    b->setAutoFillBackground(true);  // no lime blended into its rounded edge
    b->setAutoDefault(false);
    QFont f = kd::formFont();  // the grid's face: no font of its own to load
    f.setBold(true);
    b->setFont(f);
    return b;
}

}  // namespace

// --- Controls --------------------------------------------------------------------------------

void TKdCalendar1::buildControls()
{
    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kd::calapp::kPictureRect);
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                 int Y) { FormMouseDown(Sender, Button, Shift, X, Y); };

    Label3 = makeLabel(this, "Label3", 13);
    Label4 = makeLabel(this, "Label4", 24);
    Label1 = makeLabel(this, "Label1", 16);
    Label5 = makeLabel(this, "Label5", 21);
    Label1->hide();
    Label5->hide();
    for (QLabel* l : {Label1, Label3, Label4, Label5}) l->installEventFilter(this);

    Calendar1 = new TMonthlyCalendar(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGeometry(kd::calapp::kGridRect);
    Calendar1->SetFirstDayOfWeek(kd::calendar::dowSun);
    Calendar1->SetShowNeighbor(false);
    Calendar1->SetNeighborJump(false);
    Calendar1->SetAutoResize(false);
    Calendar1->SetFirstRowFirstDay(false);
    Calendar1->SetLastRowLastDay(false);
    Calendar1->SetShowRokuyo(false);
    Calendar1->SetNeighborColor(QColor(0xC0, 0xC0, 0xC0));
    Calendar1->SetDayOfWeekBkColor(QColor(0xC0, 0xC0, 0xC0));
    Calendar1->SetColor(palette().color(QPalette::Base));
    {
        kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
        fonts.Synchronize = false;
        QFont bold = kd::formFont();
        bold.setBold(true);
        const struct {
            int index;
            QColor color;
        } faces[] = {
            {kd::calendar::cfWeekday, Qt::black},           {kd::calendar::cfSaturday, Qt::blue},
            {kd::calendar::cfSunday, Qt::red},              {kd::calendar::cfDayOfWeek, Qt::black},
            {kd::calendar::cfHoliday, Qt::red},             {kd::calendar::cfSpecialDay, kLimeColor},
        };
        for (const auto& face : faces) {
            fonts.GetFont(face.index).SetFont(bold);
            fonts.GetFont(face.index).SetColor(face.color);
        }
        QFont rokuyo = kd::formFace(QStringLiteral("ＭＳ Ｐゴシック"));
        rokuyo.setPixelSize(13);
        fonts.Rokuyo().SetFont(rokuyo);
        fonts.Rokuyo().SetColor(Qt::black);
    }
    Calendar1->SetHolidayList(kd::calapp::holidayList());
    Calendar1->SetSpecialDayList({});
    Calendar1->setToolTip(QString());  // its hint "予定表" is not shown
    Calendar1->setFocusPolicy(Qt::StrongFocus);
    Calendar1->OnDblClick = [this](QObject*) {
        // The planner opens once the press that comes with the double click has been handled;
        // that press starts no drag.
        plannerPending_ = true;
        QTimer::singleShot(0, this, [this] {
            plannerPending_ = false;
            Calendar1DblClick();
        });
    };
    Calendar1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                    int Y) { FormMouseDown(Sender, Button, Shift, X, Y); };
    Calendar1->OnKeyDown = [this](QObject*, int&, kd::TShiftState) { ShowYearMonth(); };
    Calendar1->installEventFilter(this);  // its keys stop at the first and last years

    Button3 = makeButton(this, "Button3", QStringLiteral("■"), QStringLiteral("今日へ"), kd::calapp::kTodayButtonRect);
    Button1 = makeButton(this, "Button1", QStringLiteral("▲"), QStringLiteral("１年前へ"), kd::calapp::kYearBackButtonRect);
    SpinButton1 = new TSpinButton(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SpinButton1->setToolTip(QStringLiteral("月毎の移動"));
    SpinButton1->setGeometry(kd::calapp::kMonthSpinRect);
    SpinButton1->setAutoFillBackground(true);
    Button2 = makeButton(this, "Button2", QStringLiteral("▼"), QStringLiteral("１年後へ"), kd::calapp::kYearOnButtonRect);
    connect(Button3, &QPushButton::clicked, this, &TKdCalendar1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TKdCalendar1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKdCalendar1::Button2Click);
    SpinButton1->OnUpClick = [this](QObject*) { SpinButton1UpClick(); };
    SpinButton1->OnDownClick = [this](QObject*) { SpinButton1DownClick(); };
}

void TKdCalendar1::placeLabel(QLabel* label, QPoint at, const QString& text)
{
    label->setText(text);
    label->adjustSize();
    label->move(at);
}

// --- Fonts and colours ------------------------------------------------------------------------

FontSettings TKdCalendar1::currentFontSettings() const
{
    const kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
    FontSettings f;
    f.LabelColor = valueOf(Label1->palette().color(QPalette::WindowText));
    f.CalendarColor = valueOf(Calendar1->Color());
    f.HeaderColor = valueOf(Calendar1->DayOfWeekBkColor());
    f.DayOfWeekColor = valueOf(fonts.GetFont(kd::calendar::cfDayOfWeek).Color());
    f.SundayColor = valueOf(fonts.GetFont(kd::calendar::cfSunday).Color());
    f.WeekdayColor = valueOf(fonts.GetFont(kd::calendar::cfWeekday).Color());
    f.HolidayColor = valueOf(fonts.GetFont(kd::calendar::cfHoliday).Color());
    f.SaturdayColor = valueOf(fonts.GetFont(kd::calendar::cfSaturday).Color());
    f.Size = fonts.GetFont(kd::calendar::cfDayOfWeek).Size();
    return f;
}

void TKdCalendar1::applyFontSettings(const FontSettings& f)
{
    for (int k = 0; k < kd::calapp::kFontKeyCount; ++k) setFontValue(FontKey(k), f[FontKey(k)]);
}

void TKdCalendar1::setFontValue(FontKey key, int value)
{
    kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
    const QColor c = colorOf(value);
    switch (key) {
    case FontKey::LabelColor:
        for (QLabel* l : {Label1, Label3, Label4, Label5}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
        requestShape();
        break;
    case FontKey::CalendarColor: Calendar1->SetColor(c); break;
    case FontKey::HeaderColor: Calendar1->SetDayOfWeekBkColor(c); break;
    case FontKey::DayOfWeekColor: fonts.GetFont(kd::calendar::cfDayOfWeek).SetColor(c); break;
    case FontKey::SundayColor: fonts.GetFont(kd::calendar::cfSunday).SetColor(c); break;
    case FontKey::WeekdayColor: fonts.GetFont(kd::calendar::cfWeekday).SetColor(c); break;
    case FontKey::HolidayColor: fonts.GetFont(kd::calendar::cfHoliday).SetColor(c); break;
    case FontKey::SaturdayColor: fonts.GetFont(kd::calendar::cfSaturday).SetColor(c); break;
    case FontKey::Size: {
        const int points = kd::calapp::clampFontSize(value);
        for (int i = 0; i < 7; ++i) fonts.GetFont(i).SetSize(points);
        break;
    }
    }
}

// --- Month pictures -------------------------------------------------------------------------

QImage TKdCalendar1::monthPicture(int month)
{
    if (month < 1 || month > 12) return {};
    const std::size_t n = std::size_t(month);
    if (!FPictureFiles[n].isEmpty()) {
        if (!filePictures_[n]) {
            // The file's picture stretched to the picture area; a file that cannot be read as a
            // picture (by its content, whatever its name) leaves the month its own picture.
            // Only a plain file of a picture's size is read (not a device or a pipe).
            const QFileInfo file(QDir(QFileInfo(programPath_).absolutePath()).absoluteFilePath(FPictureFiles[n]));
            constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
            const kd::PictureResult loaded = file.isFile() && file.size() <= kMaxFileBytes
                                                 ? kd::loadPicture(file.absoluteFilePath())
                                                 : kd::PictureResult{};
            filePictures_[n] = loaded.image.isNull()
                                   ? QImage()
                                   : loaded.image
                                         .scaled(kd::calapp::kPictureWidth, kd::calapp::kPictureHeight,
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB32);
        }
        if (!filePictures_[n]->isNull()) return *filePictures_[n];
    }
    return ImageList1.Picture(month - 1);
}

// --- The ground and the outline ---------------------------------------------------------------------

void TKdCalendar1::paintEvent(QPaintEvent* e)
{
    // The ground of the window is lime: the desktop shows there (the controls keep their own
    // colours; the lime is not in their palette).
    QPainter p(this);
    p.fillRect(e->rect(), kLimeColor);
}

void TKdCalendar1::requestShape()
{
    if (shapePosted_ || !shownOnce_) return;  // the first shape is made as the window shows
    shapePosted_ = true;
    QTimer::singleShot(0, this, [this] { updateShape(); });
}

void TKdCalendar1::updateShape()
{
    // The window shows its controls whole and of its labels only the letters; the lime ground
    // between them is the desktop's, and clicks there go through to what lies beneath.
    shapePosted_ = false;
    QRegion shape;
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Calendar1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3), static_cast<QWidget*>(SpinButton1)})
        if (!w->isHidden()) shape += w->geometry();
    for (QLabel* l : {Label1, Label3, Label4, Label5}) {
        if (l->isHidden() || l->text().isEmpty()) continue;
        QImage letters(l->size(), QImage::Format_RGB32);
        letters.fill(kLimeColor);
        l->render(&letters, QPoint(), QRegion(), QWidget::DrawChildren);
        shape += kd::keyColorRegion(letters, kd::kLime).translated(l->pos());
    }
    setMask(shape & rect());
}
