#pragma once
// KdClock's main window: a round analogue clock on the desktop.
//
// How data flows through the program:
//   KdClock.ini ──LoadSettings──> S (ClockSettings: position, pictures, hands, chime, server)
//   S.FrameIndex/NumeralIndex/DialIndex ──ComposeFace──> Image3, the face pixmap, composed once
//       from ImageList1..3 (PNG files beside the program) whenever a picture changes
//   Timer1, every 250 ms ──Timer1Timer──> services().clock ──> handTips() ──> Image1 repaints only
//       the part where the hands were and are (Image3 + hands), and only when a tip has moved;
//       HourChime ──> services().sound plays "01.wav".."12.wav"; trayTip() ──> TrayIcon1
//   PopupMenu1 (also the tray icon's menu) ──> the menu handlers change S, recompose, redraw
//   N3 "時刻を合わせる" ──> NMUDP1 (SntpExchange, UDP) ──> NMUDP1DataReceived ──> a time the
//       clock can take (clockCanTake) ──> the system clock setter ──> a message box with the
//       outcome; a server's refusal (kiss-o'-death) and a time out of range are said as such
//   FormClose and Exit1Click ──SaveSettings──> S back to KdClock.ini

#include "ClockSettings.h"
#include "ClockTick.h"
#include "Events.h"
#include "TForm.h"
#include "TImageList.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTimer>

class QAction;
class QColorDialog;
class QMenu;

namespace kd {
class SystemClock;
class TImage;
class TTrayIcon;
namespace clock {
class SntpExchange;
}
}  // namespace kd

class TKdClock1 : public kd::TForm {
    Q_OBJECT
public:
    struct Setup {
        kd::SystemClock* systemClock = nullptr;  // sets the computer's clock
        QString settingsFile;    // empty: the executable's path + ".ini"
        QString pictureFolder;   // empty: the executable's folder
        quint16 timeServerPort = 123;
        int timeServerTimeoutMs = 5000;
    };

    explicit TKdClock1(const Setup& setup, QWidget* parent = nullptr);
    ~TKdClock1() override;

    // Menu and timer handlers.
    void Timer1Timer();
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                         int Y);
    void Image31Click(int tag);  // frame
    void Image12Click(int tag);  // numeral colour
    void Image13Click(int tag);  // dial
    void N1Click();              // hand colour
    void N4Click();              // hand shadow
    void A1Click();              // chime
    void N3Click();              // set the computer's clock
    void Z1Click();              // always on top

    void LoadSettings() override;
    void SaveSettings() override;
    void ComposeFace();

    const kd::clock::ClockSettings& settings() const { return S; }
    const QPixmap& face() const { return Image3; }
    const kd::clock::HandTips& shownHands() const { return shownTips_; }
    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* action(const QString& name) const;
    kd::TTrayIcon* trayIcon() const { return TrayIcon1; }
    const QByteArray& replyData() const { return ReplyData; }

protected:
    void FormShow() override;
    kd::TAboutBox* makeAboutBox() override;

private:
    void FormCreate();
    void NMUDP1DataReceived();
    void prefetchPictures();
    QString trayIconFile() const;
    void buildMenu();
    void paintClock(QPainter& p, const QRect& area);
    QRect handsBounds(const kd::clock::HandTips& tips) const;
    QColor handColor() const;

    Setup setup_;
    QString pictureFolder_;

    // Components.
    kd::TImage* Image1;            // what the user sees: Image3 with the hands over it
    QPixmap Image3;            // the composed face
    QTimer* Timer1;
    QMenu* PopupMenu1;
    kd::TImageList ImageList1;   // frame rings
    kd::TImageList ImageList2;   // numerals
    kd::TImageList ImageList3;   // dials
    kd::TTrayIcon* TrayIcon1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;
    kd::clock::SntpExchange* NMUDP1;

    // State of the current tick.
    quint16 wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
    kd::clock::ClockSettings S;
    kd::clock::HourChime chime_;
    QByteArray ReplyData;

    kd::clock::HandTips shownTips_;
    bool settingTime_ = false;  // an exchange or the setting of the clock is under way
};
