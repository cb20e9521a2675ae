/*
 * Holds what the mascot windows share: a frameless figure drawn from image lists, its popup menu
 * and its tray icon. FrameStep is the heart of it: it composes a frame in Image2 over the white
 * Image3, repaints the changed part through Image1 and cuts the window's mask to the figure's
 * outline. A derived constructor registers its lists, adds its own menu items, then the common
 * ones, and makes the tray icon last, since that uses the finished PopupMenu1.
 */
#include "MascotWindow.h"

#include "CharacterWindow.h"
#include "Picture.h"
#include "TImage.h"
#include "TrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace kd::mascots {

MascotWindow::MascotWindow(const Setup& setup, int size, const QString& objectName, QWidget* parent)
    : kd::TForm(setup.settingsFile, parent),
      setup_(setup),
      pictureFolder_(setup.pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : setup.pictureFolder)
{
    // pictureFolder_ is set by now, which derived classes need when they build their image lists.
    setObjectName(objectName);
    kd::makeCharacterWindow(this);
    setFixedSize(size, size);
    setAttribute(Qt::WA_NoSystemBackground);

    // Image3 stays blank white and Image2 is the frame on show. Both are 32-bit, which changedArea
    // needs to read their rows as QRgb.
    Image3 = QImage(size, size, QImage::Format_RGB32);
    Image3.fill(Qt::white);
    Image2 = Image3;

    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, size, size);
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    // Only the exposed area is copied. It covers every pixel there, as WA_OpaquePaintEvent
    // promises Qt, so nothing is erased first.
    Image1->OnPaint = [this](QPainter& canvas, const QRect& area) { canvas.drawImage(area, Image2, area); };
    // All white: nothing of the window shows until its first frame.
    setMask(QRegion(-1, -1, 1, 1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Image1->PopupMenu = PopupMenu1;
}

MascotWindow::~MascotWindow() = default;

QAction* MascotWindow::action(const QString& name) const
{
    // findChild searches the whole tree below the menu, so items in submenus are found by name as
    // well; an unknown name gives null.
    return PopupMenu1->findChild<QAction*>(name);
}

// A Setup with its own pointer or screen function replaces the real cursor or screen; left empty,
// the real ones are used.
QPoint MascotWindow::pointer() const { return setup_.pointer ? setup_.pointer() : QCursor::pos(); }

QSize MascotWindow::screenSize() const
{
    return setup_.screen ? setup_.screen() : kd::primaryScreenSize();
}

QAction* MascotWindow::addItem(QMenu* menu, const char* name, const QString& caption,
                               std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // The lambda drops the checked flag that triggered passes. With this window as context, the
    // connection ends when the window is destroyed.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return a;
}

void MascotWindow::addCommonItems(const char* separatorBeforeAbout, const char* separatorBeforeExit)
{
    addItem(PopupMenu1, "Z1", QStringLiteral("常に手前に表示 (&Z)"), [this] { Z1Click(); })
        ->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QLatin1String(separatorBeforeAbout));
    addItem(PopupMenu1, "About1", QStringLiteral("バージョン情報 (&V)"), [this] { About1Click(); });
    PopupMenu1->addSeparator()->setObjectName(QLatin1String(separatorBeforeExit));
    addItem(PopupMenu1, "Exit1", QStringLiteral("終了 (&Q)"), [this] { Exit1Click(); });
}

void MascotWindow::makeTrayIcon(const QString& iconFile, const QString& tip, const Phrases& phrases)
{
    // Only the address is kept, so the phrases must outlive the window.
    phrases_ = &phrases;
    TrayIcon = new kd::TTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->SetTipHelp(tip);
    TrayIcon->SetRBPopupMenu(PopupMenu1);
    TrayIcon->OnMouseMove = [this](QObject*, kd::TShiftState, int, int) { TrayIconMouseMove(); };
    // Its picture is decoded on a worker while the figure is made, and it goes into the
    // notification area once the figure itself is on the screen.
    const QString icon = QDir(pictureFolder_).filePath(iconFile);
    kd::prefetchPng({icon});
    // A zero timer fires once control is back in the event loop. TrayIcon is its context, so
    // nothing runs if the icon is gone by then.
    QTimer::singleShot(0, TrayIcon, [this, icon] {
        TrayIcon->SetIcon(kd::pngIcon(icon));
        TrayIcon->SetVisible(true);
    });
}

void MascotWindow::TrayIconMouseMove()
{
    TrayIcon->SetTipHelp(nextTip(*phrases_));
    TrayIcon->SetEnabled(true);
}

// --- The frame step ------------------------------------------------------------------------

QRegion MascotWindow::figureRegion(const Frame& frame)
{
    // List and index make one key, for example list 2, index 3 gives 2003; keys stay distinct
    // while a list has at most 1000 frames.
    const int key = frame.list * 1000 + frame.index;
    auto it = regions_.find(key);
    if (it == regions_.end()) {
        // The outline is taken from Image2, so this frame must already be drawn there. It is
        // worked out once per frame and then reused, which spares the pixel scan at every later
        // showing.
        it = regions_.insert(key, kd::keyColorRegion(Image2, kd::kWhite));
    }
    return *it;
}

QRect MascotWindow::changedArea(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format()) return b.rect();
    // The bounds start inverted, so the first differing pixel sets all four. If only (5, 7) and
    // (9, 8) differ, the result runs from (5, 7) to (9, 8), 5 wide and 2 high; with no difference
    // bottom stays -1 and the rectangle is empty.
    int top = b.height(), bottom = -1, left = b.width(), right = -1;
    for (int y = 0; y < b.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            if (pa[x] == pb[x]) continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void MascotWindow::FrameStep(const Frame& frame)
{
    // The same frame again would copy the same pixels: the screen stays as it is.
    if (shown_ == frame) return;
    shown_ = frame;

    const QImage before = Image2;
    // QImage shares its pixels until one copy is written to. The painter below detaches Image2, so
    // Image3 stays white and before keeps the old frame.
    Image2 = Image3;
    // List numbers start at 1; a number outside the registered lists leaves the frame all white.
    if (frame.list >= 1 && frame.list <= int(lists_.size())) {
        QPainter canvas(&Image2);
        lists_[frame.list - 1]->Draw(canvas, frame.index);
    }
    // Only the pixels that changed go to the screen (a blink changes the eyes alone), and the
    // outline only when it changed.
    Image1->update(changedArea(before, Image2));
    QRegion figure = figureRegion(frame);
    // An empty mask would show the whole window: an all-white frame shows nothing instead.
    if (figure.isEmpty()) figure = QRegion(-1, -1, 1, 1);
    if (figure != mask()) setMask(figure);
}

// --- Menu items ----------------------------------------------------------------------------

void MascotWindow::applyStayOnTop(WhenOff whenOff)
{
    // Needs the Z1 item, so addCommonItems must have run before.
    showStayOnTop(action(QStringLiteral("Z1")), StayOnTop, whenOff);
}

void MascotWindow::Z1Click() { toggleStayOnTop(action(QStringLiteral("Z1")), StayOnTop); }

}  // namespace kd::mascots
