#pragma once
// What the two mascots' main windows share beyond the suite's form (TForm): a borderless window
// cut to its figure (white is the key colour), the three-picture frame step, the tray icon that
// chatters, and the always-on-top, about and exit items at the end of the menu.
//
//   a state machine (core/) answers a Frame ──FrameStep──> Image2 := Image3 (white), the frame of
//       the image list drawn over it ──> Image1 shows Image2, the window is cut to its non-white
//       pixels. The same frame again changes nothing on the screen and costs nothing.
//   mouse over the tray icon ──TrayIconMouseMove──> a phrase drawn by the suite's generator
//   FormClose and Exit1Click ──SaveSettings (the program's own)──> <program>.ini (TForm)
//
// The figures' pictures are read from the program's folder when first drawn (TImageList).

#include "Events.h"
#include "MascotChatter.h"
#include "MascotFrame.h"
#include "TForm.h"
#include "TImageList.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace kd {
class TImage;
class TTrayIcon;
}  // namespace kd

namespace kd::mascots {

class MascotWindow : public kd::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString settingsFile;              // empty: the executable's path + ".ini"
        QString pictureFolder;             // empty: the executable's folder
        std::function<QPoint()> pointer;   // empty: where the mouse pointer is
        std::function<QSize()> screen;     // empty: the primary screen's size
    };

    ~MascotWindow() override;

    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* action(const QString& name) const;
    kd::TTrayIcon* trayIcon() const { return TrayIcon; }
    // What the window shows, and which frame it is (none before the first).
    const QImage& shownPicture() const { return Image2; }
    std::optional<Frame> shownFrame() const { return shown_; }
    int StayOnTop = 0;

    void TrayIconMouseMove();
    void Z1Click();

    // The smallest rectangle holding every pixel in which two pictures of one size differ.
    static QRect changedArea(const QImage& a, const QImage& b);

protected:
    MascotWindow(const Setup& setup, int size, const QString& objectName, QWidget* parent);

    const QString& pictureFolder() const { return pictureFolder_; }
    QPoint pointer() const;
    QSize screenSize() const;

    // The image lists, ImageList1 first, as the frames number them.
    void setImageLists(std::vector<kd::TImageList*> lists) { lists_ = std::move(lists); }
    void FrameStep(const Frame& frame);

    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     std::function<void()> handler);
    // The items every mascot ends its menu with: always on top, about, exit, with separators.
    void addCommonItems(const char* separatorBeforeAbout, const char* separatorBeforeExit);
    // The tray icon (after the menu): its picture, first tip and phrases.
    void makeTrayIcon(const QString& iconFile, const QString& tip, const Phrases& phrases);
    // Z1 checked and the window on top as StayOnTop says: when it is 1, or also when it is not.
    void applyStayOnTop(WhenOff whenOff);

    kd::TImage* Image1;  // what the user sees
    QImage Image2;       // the work picture
    QImage Image3;       // white, the template of every frame
    QMenu* PopupMenu1;
    kd::TTrayIcon* TrayIcon = nullptr;

private:
    QRegion figureRegion(const Frame& frame);

    Setup setup_;
    QString pictureFolder_;
    const Phrases* phrases_ = nullptr;
    std::vector<kd::TImageList*> lists_;
    std::optional<Frame> shown_;
    QHash<int, QRegion> regions_;  // the figure's outline of each frame drawn so far
};

}  // namespace kd::mascots
