/*
 * Runs the clock window: it builds the widgets and the menu, draws the face and hands, reacts to
 * the timer and the menu, and sets the computer's clock from a time server. S holds the settings
 * that nearly every method reads. The face is kept as a finished pixmap, and painting copies it
 * and draws the hands from shownTips_, so a change to the face must go through ComposeFace, while
 * a change to the hands needs only a repaint. The constructor leaves S at its defaults; FormShow
 * loads it before anything is composed. Setting the time is asynchronous, from N3Click to
 * NMUDP1DataReceived, with settingTime_ held in between.
 */
#include "KdClock1.h"

#include "AboutBox.h"
#include "Application.h"
#include "CharacterWindow.h"
#include "ClockPictures.h"
#include "IniFile.h"
#include "KdClock2.h"
#include "Services.h"
#include "Sntp.h"
#include "SntpExchange.h"
#include "SystemClock.h"
#include "TImage.h"
#include "TrayIcon.h"
#include "Picture.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using kd::clock::ClockSettings;
using kd::clock::HandTips;
using kd::clock::PictureItem;

namespace {

constexpr int kSize = 150;                      // the window and every picture
constexpr int kCx = kSize / 2 - 2;              // centre of the hands: 73
constexpr int kCy = kSize / 2 - 2;
const QString kCancelLine = QStringLiteral("時刻合わせ作業を取り消します。");
// Built from kCancelLine, which must stay above it: constants of one file are initialised from top
// to bottom.
const QString kNoReplyText = QStringLiteral("サーバーに接続できませんでした。\n") + kCancelLine;
const QString kDoneText = QStringLiteral("時刻を合わせました");

// A function and not a constant, because applicationDirPath needs the application object, which
// does not exist yet while constants are initialised.
QString programFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace

// --- TKdClock1 ------------------------------------------------------------------------------

TKdClock1::TKdClock1(const Setup& setup, QWidget* parent)
    : kd::TForm(setup.settingsFile, parent),
      setup_(setup),
      pictureFolder_(setup.pictureFolder.isEmpty() ? programFolder() : setup.pictureFolder),
      ImageList1(pictureFolder_, QLatin1String(kd::clock::kFramePrefix), kd::clock::kFrameCount),
      ImageList2(pictureFolder_, QLatin1String(kd::clock::kNumeralPrefix), kd::clock::kNumeralCount),
      ImageList3(pictureFolder_, QLatin1String(kd::clock::kDialPrefix), kd::clock::kDialCount)
{
    setObjectName(QStringLiteral("KdClock1"));
    // Uses the three picture lists, and these take pictureFolder_. Members are initialised in the
    // order the class declares them, so pictureFolder_ must stay declared ahead of the lists.
    prefetchPictures();
    kd::makeCharacterWindow(this);
    setFixedSize(kSize, kSize);
    // Qt need not clear the window first, since Image1 covers all of it.
    setAttribute(Qt::WA_NoSystemBackground);

    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kSize, kSize);
    // Promises Qt that each paint fills its whole area. paintClock keeps the promise by first
    // copying the face, which ComposeFace has filled with white.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Image1->OnPaint = [this](QPainter& p, const QRect& area) { paintClock(p, area); };
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                                 int X, int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };

    Timer1 = new QTimer(this);
    // Four ticks a second: the second hand lags by about a quarter second at most in normal
    // running, and a slightly late tick still falls within the hh:00:00 second that the chime
    // waits for.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TKdClock1::Timer1Timer);

    NMUDP1 = new kd::clock::SntpExchange(this);
    NMUDP1->setObjectName(QStringLiteral("NMUDP1"));
    NMUDP1->setServerPort(setup.timeServerPort);
    NMUDP1->setTimeout(setup.timeServerTimeoutMs);
    // The slot is also the only place that clears settingTime_, so N3Click stays blocked until
    // this signal has been handled.
    connect(NMUDP1, &kd::clock::SntpExchange::finished, this, &TKdClock1::NMUDP1DataReceived);

    // Must come after Image1 is made, as it hangs the menu on it, and before the tray icon, which
    // is given PopupMenu1 below.
    buildMenu();

    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->SetIcon(kd::pngIcon(trayIconFile()));
    TrayIcon1->SetRBPopupMenu(PopupMenu1);
    TrayIcon1->SetVisible(true);
    // Into the notification area once the clock itself is on the screen.
    QTimer::singleShot(0, TrayIcon1, [this] { TrayIcon1->Loaded(); });

    FormCreate();
    // Ticks arrive through the event loop, so none can run before the constructor has finished.
    Timer1->start();
}

// The timer, the menu and the colour dialog are Qt children of this window and are deleted with
// it.
TKdClock1::~TKdClock1() = default;

// Gives prefetchPictures and SetIcon the same path, so that the file decoded ahead is the one
// asked for later.
QString TKdClock1::trayIconFile() const
{
    return QDir(pictureFolder_).filePath(QLatin1String(kd::clock::kTrayIconFile));
}

void TKdClock1::prefetchPictures()
{
    // The face of the stored settings, which the first showing composes, and the tray icon:
    // decoded on worker threads while the window is made.
    ClockSettings stored;
    // Read into a local copy: S itself is filled only when FormShow runs.
    stored.load(kd::IniFile(settingsFile()));
    // Stored numbers count from 1 and list indexes from 0, so frame 9 is index 8. For numbers from
    // 1 up this agrees with the pictureIndex call in ComposeFace.
    kd::prefetchPng({trayIconFile(), ImageList1.FileName(stored.FrameIndex - 1),
                     ImageList2.FileName(stored.NumeralIndex - 1), ImageList3.FileName(stored.DialIndex - 1)});
}

void TKdClock1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    // The clock and the tray icon share this one menu, so a check mark set once shows in both.
    Image1->PopupMenu = PopupMenu1;
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // The object name is the key by which action() finds the item later. The action is returned so
    // that the caller can make it checkable.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // Fills a submenu whose items all call one handler with their own picture number.
    auto pictures = [this](const char* name, const QString& caption, const auto& items,
                           void (TKdClock1::*handler)(int)) {
        QMenu* sub = PopupMenu1->addMenu(caption);
        sub->setObjectName(QLatin1String(name));
        sub->menuAction()->setObjectName(QLatin1String(name));
        for (const PictureItem& p : items) {
            QAction* a = sub->addAction(QString::fromUtf8(p.caption));
            a->setObjectName(QLatin1String(p.name));
            // Captured by value, so each item keeps its own number: choosing "Image91" calls
            // Image31Click(9), even though it stands eighth in the menu.
            const int tag = p.tag;
            connect(a, &QAction::triggered, this, [this, handler, tag] { (this->*handler)(tag); });
        }
    };

    // Each handler bears the name of a single item but serves its whole submenu.
    pictures("N30", QStringLiteral("枠画像 (&B)"), kd::clock::kFrameItems, &TKdClock1::Image31Click);
    pictures("N6", QStringLiteral("時計文字色 (&C)"), kd::clock::kNumeralItems, &TKdClock1::Image12Click);
    pictures("gazou1", QStringLiteral("文字盤画像 (&D)"), kd::clock::kDialItems, &TKdClock1::Image13Click);
    item(PopupMenu1, "N1", QStringLiteral("針の色 (&F)"), &TKdClock1::N1Click);
    item(PopupMenu1, "N4", QStringLiteral("針の影 (&G)"), &TKdClock1::N4Click)->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    item(PopupMenu1, "A1", QStringLiteral("時報を鳴らす (&A)"), &TKdClock1::A1Click)->setCheckable(true);
    item(PopupMenu1, "N3", QStringLiteral("時刻を合わせる (&E)"), &TKdClock1::N3Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N5"));
    item(PopupMenu1, "Z1", QStringLiteral("常に手前に表示 (&Z)"), &TKdClock1::Z1Click)->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N29"));
    item(PopupMenu1, "About1", QStringLiteral("バージョン情報 (&V)"), &TKdClock1::About1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N28"));
    item(PopupMenu1, "Exit1", QStringLiteral("終了 (&Q)"), &TKdClock1::Exit1Click);
}

// Searches the submenus too, and gives null for an unknown name. The callers here use the result
// unchecked, so the names they pass must match those set in buildMenu.
QAction* TKdClock1::action(const QString& name) const
{
    return PopupMenu1->findChild<QAction*>(name);
}

// Called once from the constructor. The mask limits mouse input as well as drawing, so a click in
// a corner of the square does not reach the clock.
void TKdClock1::FormCreate()
{
    // The window's only shaping: the circle in the 150 x 150 square.
    setMask(kd::ellipseRegion(QRect(0, 0, kSize, kSize)));
}

void TKdClock1::FormShow()
{
    // Has to be first: the check marks, the face and the hands below are all taken from S.
    LoadSettings();
    kd::keepOnScreen(this, QSize(kSize, kSize));
    showStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop);
    // Checkable actions start unchecked, so only a stored 1 needs any work here.
    if (S.HandShadow == 1) action(QStringLiteral("N4"))->setChecked(true);
    if (S.ChimeOn == 1) action(QStringLiteral("A1"))->setChecked(true);
    ComposeFace();
    Timer1Timer();  // the first picture already shows the time
}

void TKdClock1::LoadSettings() { readSettings(S); }

void TKdClock1::SaveSettings() { writeSettings(S); }

// Stacks the layers in a fixed order, with the numerals over the frame and the dial over both.
// Call it after any change to a picture number; otherwise the old face stays on the screen.
void TKdClock1::ComposeFace()
{
    QPixmap face(kSize, kSize);
    // A new pixmap has undefined contents, and the pictures may leave parts uncovered or be
    // missing altogether.
    face.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to Image3, since a pixmap
        // should not be copied while it is being painted on.
        QPainter canvas(&face);
        // A number that names no picture of its list draws nothing: that layer stays empty.
        ImageList1.Draw(canvas, kd::clock::pictureIndex(S.FrameIndex));
        ImageList2.Draw(canvas, kd::clock::pictureIndex(S.NumeralIndex));
        ImageList3.Draw(canvas, kd::clock::pictureIndex(S.DialIndex));
    }
    Image3 = face;
    Image1->update();
}

// --- Drawing --------------------------------------------------------------------------------

QColor TKdClock1::handColor() const
{
    // Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
    const int c = S.HandColor;  // 0x00BBGGRR
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Gives the rectangle that holds everything paintClock draws over the face for these tips. If a
// hand, the shadow or the cap is drawn larger there, this must grow too, or traces of old hands
// stay on the screen.
QRect TKdClock1::handsBounds(const HandTips& tips) const
{
    QRect r(kCx - 4, kCy - 4, 11, 11);  // the cap
    // Joins each tip with the 3 x 3 block at the centre, 72 to 74 both ways. A tip at (73, 33)
    // adds x 72 to 74 and y 33 to 74.
    for (const QPoint& tip : tips.tip) {
        r |= QRect(QPoint(qMin(tip.x(), kCx - 1), qMin(tip.y(), kCy - 1)),
                   QPoint(qMax(tip.x(), kCx + 1), qMax(tip.y(), kCy + 1)));
    }
    // The same offset of 3 pixels that paintClock gives the shadow.
    if (S.HandShadow == 1) r |= r.translated(3, 3);
    // One pixel to spare on each side for the edges of the drawn lines.
    return r.adjusted(-1, -1, 1, 1);
}

void TKdClock1::paintClock(QPainter& p, const QRect& area)
{
    // Source and target are the same rectangle, so only the part being repainted is restored,
    // which also wipes the old hands from it.
    p.drawPixmap(area, Image3, area);

    const QColor color = handColor();
    // Hour, minute, second: later hands lie over earlier ones, and the shadow of the minute hand
    // falls on the hour hand.
    for (int i = 0; i < 3; ++i) {
        const QPoint tip = shownTips_.tip[i];
        if (S.HandShadow == 1) {
            p.setPen(Qt::black);
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k)
                    p.drawLine(kCx + j + 3, kCy + k + 3, tip.x() + 3, tip.y() + 3);
        }
        // Nine lines from a 3 x 3 block to the tip: a hand that tapers to a point.
        p.setPen(color);
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) p.drawLine(kCx + j, kCy + k, tip.x(), tip.y());
        // The cap over the hands drawn so far: black ring, white inside.
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(kCx - 4, kCy - 4, 9, 9));
        p.setBrush(Qt::NoBrush);
    }
}

// --- Timer ----------------------------------------------------------------------------------

void TKdClock1::Timer1Timer()
{
    // Read once, so that the hands, the chime and the tray tip all speak of the same moment.
    const QTime now = kd::services().clock->now().time();
    wHour = quint16(now.hour());
    wMinute = quint16(now.minute());
    wSecond = quint16(now.second());
    wMilliseconds = quint16(now.msec());

    // Repaint only where the hands were and are, and only when a tip has moved.
    const HandTips tips = kd::clock::handTips(now, S.HandLength, kCx, kCy);
    // The first call always finds a difference. The tips start at (0, 0), about 103 pixels from
    // the centre, while the longest possible hand is 73 + 20 = 93.
    if (tips != shownTips_) {
        // Taken before shownTips_ is overwritten, because the old place has to be cleared as well.
        // update() only schedules the paint, which then reads the new tips.
        const QRect dirty = handsBounds(shownTips_) | handsBounds(tips);
        shownTips_ = tips;
        Image1->update(dirty);
    }

    // Called on every tick, even with the chime off, because HourChime counts the ticks. Switching
    // the chime on after the first tick of a full hour therefore plays nothing until the next
    // hour.
    const QString wave = chime_.tick(now, S.ChimeOn == 1);
    if (!wave.isEmpty()) kd::services().sound->play(wave);

    TrayIcon1->SetTipHelp(kd::clock::trayTip(now));
}

// --- Mouse and menu -------------------------------------------------------------------------

void TKdClock1::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) kd::dragWindow(this);
    kd::keepOnScreen(this, QSize(kSize, kSize));
}

// Choosing a frame also puts the hand length back to 40, replacing a length read from the settings
// file. The extra tick moves the hands to that length at once instead of at the next timeout.
void TKdClock1::Image31Click(int tag)
{
    S.HandLength = kd::clock::kDefaultHandLength;
    S.FrameIndex = tag;
    ComposeFace();
    Timer1Timer();
}

void TKdClock1::Image12Click(int tag)
{
    S.NumeralIndex = tag;
    ComposeFace();
}

// The "なし" item passes 15, which becomes index 14. The 14 dials end at index 13, so the layer
// stays empty.
void TKdClock1::Image13Click(int tag)
{
    S.DialIndex = tag;
    ComposeFace();
}

void TKdClock1::N1Click()
{
    // Made on first use and then kept for later calls.
    if (!ColorDialog1) {
        ColorDialog1 = new QColorDialog(this);
        ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    }
    // Set on every call, so the dialog opens on the colour in use even after an earlier choice was
    // cancelled.
    ColorDialog1->setCurrentColor(handColor());
    if (ColorDialog1->exec() != QDialog::Accepted) return;
    const QColor c = ColorDialog1->selectedColor();
    if (!c.isValid()) return;
    // The reverse of handColor: red 0x10, green 0x20 and blue 0x30 are stored as 0x302010.
    S.HandColor = c.red() | c.green() << 8 | c.blue() << 16;
    // The tips have not moved, so the timer alone would not repaint the hands yet.
    Image1->update();
}

void TKdClock1::N4Click()
{
    S.HandShadow = S.HandShadow == 0 ? 1 : 0;
    // Qt has already flipped the mark when triggered arrives; setting it from S keeps the mark and
    // the setting in step.
    action(QStringLiteral("N4"))->setChecked(S.HandShadow == 1);
    // Repaints everything, because handsBounds already goes by the new flag and would leave out a
    // shadow that has just been switched off.
    Image1->update();
}

void TKdClock1::A1Click()
{
    S.ChimeOn = S.ChimeOn == 0 ? 1 : 0;
    action(QStringLiteral("A1"))->setChecked(S.ChimeOn == 1);
}

void TKdClock1::Z1Click() { toggleStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop); }

// Passes on the resolved folder, so the about box finds its picture where the clock finds its own.
kd::TAboutBox* TKdClock1::makeAboutBox() { return new TKdClock2(this, pictureFolder_); }

// --- Time setting ---------------------------------------------------------------------------

void TKdClock1::N3Click()
{
    // One exchange at a time: a second request while one waits is ignored.
    if (settingTime_) return;
    // Set before start, so that an exchange ending within that call would still have its flag
    // cleared by NMUDP1DataReceived.
    settingTime_ = true;
    // replyData() is empty from here until a new reply is taken.
    ReplyData.clear();
    NMUDP1->start(S.TimeServer);
}

// Ends one exchange and reports its outcome. Each case must leave by break and not by return,
// since the line after the switch is what lets N3Click start again.
void TKdClock1::NMUDP1DataReceived()
{
    using Outcome = kd::clock::SntpExchange::Outcome;
    const QString title = kd::Application::title();
    switch (NMUDP1->outcome()) {
    case Outcome::Reply: {
        ReplyData = NMUDP1->reply();
        const QDateTime utc = kd::clock::ntpToUtc(kd::clock::transmitTime(ReplyData));
        // Checked before the setter is called, so a time out of range never reaches the system
        // clock.
        if (!kd::clock::clockCanTake(utc)) {
            kd::showMessage(title,
                            QStringLiteral("時刻サーバーから届いた時刻（%1）には合わせられません。\n%2")
                                .arg(utc.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                                     kCancelLine),
                            kd::MessageIcon::Error);
            break;
        }
        // With no setter supplied, the result counts as a failure with an empty error text, and
        // the error box below is shown.
        const kd::SetTimeResult result = setup_.systemClock
                                             ? setup_.systemClock->setUtc(utc)
                                             : kd::SetTimeResult{false, QString()};
        if (result.ok)
            kd::showMessage(title, kDoneText, kd::MessageIcon::None);
        else
            kd::showMessage(title,
                            QStringLiteral("時刻を合わせられませんでした。\n%1").arg(result.error),
                            kd::MessageIcon::Error);
        break;
    }
    case Outcome::Refused: {
        // The server answered, but asks us to stay away for now ("RATE", "DENY"...).
        const QString code = NMUDP1->kissCode();
        kd::showMessage(title,
                        QStringLiteral("時刻サーバー %1 に時刻合わせを断られました%2。\n"
                                       "しばらくたってからもう一度お試しください。")
                            .arg(S.TimeServer, code.isEmpty() ? QString() : QStringLiteral("（%1）").arg(code)),
                        kd::MessageIcon::Warning);
        break;
    }
    case Outcome::HostNotFound:
        kd::Application::showError(
            QStringLiteral("時刻サーバー %1 が見つかりません。").arg(S.TimeServer));
        break;
    case Outcome::SendFailed:
        // Passing both strings to one arg call fills the markers in a single pass, so a "%2"
        // inside the server name would stay plain text.
        kd::Application::showError(
            QStringLiteral("時刻サーバー %1 に問い合わせできませんでした。\n%2")
                .arg(S.TimeServer, NMUDP1->errorString()));
        break;
    case Outcome::NoReply:
    case Outcome::None:
        kd::showMessage(title, kNoReplyText, kd::MessageIcon::None);
        break;
    }
    // Cleared only after the message call has returned, so requests made before that are still
    // ignored.
    settingTime_ = false;
}
