// The tray icon in a real tray: trayer on the test display, xdotool as the user.
#include "TrayIcon.h"
#include "X11TestTools.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kd;

namespace {

using fakes::waitFor;

// Lets time pass that must pass (a double-click interval), serving events.
void settle(int ms) { fakes::serve(ms); }


QIcon solidIcon(QColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

// Reads what the X server displays: window 0 stands for the whole screen. The alpha byte is forced
// to opaque so that the result can be compared with QColor::rgb().
QRgb screenPixel(QPoint p)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1);
    return shot.toImage().pixel(0, 0) | 0xFF000000;
}

class TrayIconX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        form = std::make_unique<QWidget>();
        icon = new TTrayIcon(form.get());
        icon->SetIcon(solidIcon(Qt::red));
        icon->SetTipHelp(QStringLiteral("KdTray"));
        icon->SetVisible(true);
        icon->Loaded();
        // The tray is another process and takes the icon some time after SetVisible, so docking
        // and drawing are both awaited. centre() is asked again on each try, since the icon may
        // still move.
        ASSERT_TRUE(waitFor([&] { return icon->isDocked(); })) << "no tray took the icon";
        ASSERT_TRUE(waitFor([&] { return screenPixel(centre()) == QColor(Qt::red).rgb(); }))
            << "the icon is not drawn";
    }
    void TearDown() override
    {
        // Takes the pointer off the tray, so that the next test does not start with it over the
        // icon.
        ASSERT_TRUE(fakes::xdotool({"mousemove", "0", "400"}));
        // HidingAndDeletingTakeTheIconAway leaves icon null. With no icon in the tray there is no
        // pixel to wait for.
        if (!icon || !icon->isDocked()) {
            form.reset();
            return;
        }
        // The next test starts once the tray has let this icon go.
        const QPoint where = centre();
        // The colour now on screen rather than red, since a test may have changed the icon. Place
        // and colour are taken before the form goes, because the form deletes the icon.
        const QRgb shown = screenPixel(where);
        form.reset();
        EXPECT_TRUE(waitFor([&] { return screenPixel(where) != shown; }));
    }

    QPoint centre() const { return icon->geometry().center(); }
    void moveOnto()
    {
        ASSERT_TRUE(fakes::xdotool({"mousemove", QString::number(centre().x()), QString::number(centre().y())}));
    }

    std::unique_ptr<QWidget> form;
    TTrayIcon* icon = nullptr;
    std::vector<std::string> log;
};

TEST_F(TrayIconX11, TheIconDocksWithItsPicture)
{
    const QRect g = icon->geometry();
    EXPECT_GE(g.width(), 16);
    EXPECT_GE(g.height(), 16);
    EXPECT_GE(g.top(), 0);
    // QRect::bottom() is top plus height minus one, so an icon reaching the panel's last row gives
    // 29.
    EXPECT_LT(g.bottom(), 30) << "trayer stands at the top of the screen, 30 pixels high";
}

TEST_F(TrayIconX11, ClicksAndMovesBecomeEvents)
{
    icon->OnClick = [&](QObject*) { log.push_back("click"); };
    icon->OnDblClick = [&](QObject*) { log.push_back("dblclick"); };
    icon->OnMouseDown = [&](QObject*, Qt::MouseButton b, kd::TShiftState, int, int) {
        log.push_back(b == Qt::LeftButton ? "down L" : b == Qt::MiddleButton ? "down M" : "down R");
    };
    int moves = 0;
    QPoint movedAt;
    icon->OnMouseMove = [&](QObject*, kd::TShiftState, int x, int y) { ++moves, movedAt = QPoint(x, y); };
    // A single click is reported 50 ms after the double-click interval ends, so this is how long a
    // late one can take.
    const int wait = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;

    moveOnto();
    ASSERT_TRUE(waitFor([&] { return moves > 0; }));
    EXPECT_LE((movedAt - centre()).manhattanLength(), 2);

    ASSERT_TRUE(fakes::xdotool({"click", "1"}));
    // The press is logged at once and the click when the wait is over, so this lasts longer than
    // the double-click interval.
    ASSERT_TRUE(waitFor([&] { return log.size() == 2; })) << "no click";
    EXPECT_EQ(log, (std::vector<std::string>{"down L", "click"}));

    log.clear();
    settle(wait);  // the next click starts no double click with the last one
    ASSERT_TRUE(fakes::xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    // At least two, so that an extra event ends the wait as well and shows up in the comparison.
    ASSERT_TRUE(waitFor([&] { return log.size() >= 2; })) << "no double click";
    settle(wait);  // a click that came with it would come within the double-click interval
    EXPECT_EQ(log, (std::vector<std::string>{"down L", "dblclick"}));

    log.clear();
    settle(wait);  // the next click starts no double click with the last one
    ASSERT_TRUE(fakes::xdotool({"click", "2"}));
    ASSERT_TRUE(waitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"down M"}));
}

TEST_F(TrayIconX11, TheRightButtonOpensTheMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("終了 (&Q)"));
    icon->SetRBPopupMenu(&menu);
    int downs = 0;
    icon->OnMouseDown = [&](QObject*, Qt::MouseButton, kd::TShiftState, int, int) { ++downs; };
    moveOnto();
    ASSERT_TRUE(fakes::xdotool({"click", "3"}));
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); })) << "the menu did not open";
    // The press that opens a menu is not reported as a mouse down.
    EXPECT_EQ(downs, 0);
    // At the cursor; at the screen's right edge it opens leftwards.
    EXPECT_TRUE(menu.geometry().adjusted(-2, -2, 2, 2).contains(centre()));
    EXPECT_LE(qAbs(menu.geometry().top() - centre().y()), 2);
    menu.hide();
}

TEST_F(TrayIconX11, ANewIconAndTipShowAtOnce)
{
    icon->SetIcon(solidIcon(Qt::blue));
    EXPECT_TRUE(waitFor([&] { return screenPixel(centre()) == QColor(Qt::blue).rgb(); }));

    icon->SetTipHelp(QString::fromUtf8("現在 09：05\r\nポムニクロック"));
    moveOnto();
    ASSERT_TRUE(fakes::xdotool({"mousemove_relative", "1", "0"}));
    ASSERT_TRUE(waitFor([&] { return QToolTip::isVisible(); })) << "no tooltip";
    const QString text = QToolTip::text();
    EXPECT_TRUE(text.contains(QString::fromUtf8("現在 09：05"))) << text.toStdString();
    // The tip's line break is turned into an HTML one for the tooltip.
    EXPECT_TRUE(text.contains(QString::fromUtf8("<br>\nポムニクロック"))) << text.toStdString();

    icon->SetTipHelp(QString::fromUtf8("ぶっ！"));  // changed while shown
    // The pointer rests, so the open tooltip has to follow the new text by itself.
    EXPECT_TRUE(waitFor([&] { return QToolTip::text().contains(QString::fromUtf8("ぶっ！")); }));

    ASSERT_TRUE(fakes::xdotool({"mousemove", "0", "400"}));
    EXPECT_TRUE(waitFor([&] { return !QToolTip::isVisible(); }));
}

TEST_F(TrayIconX11, HidingAndDeletingTakeTheIconAway)
{
    const QPoint where = centre();
    icon->SetVisible(false);
    // isDocked is false as soon as SetVisible returns; the picture may go later, so its pixel is
    // awaited.
    EXPECT_FALSE(icon->isDocked());
    EXPECT_TRUE(waitFor([&] { return screenPixel(where) != QColor(Qt::red).rgb(); }));

    icon->SetVisible(true);
    ASSERT_TRUE(waitFor([&] { return icon->isDocked(); }));
    ASSERT_TRUE(waitFor([&] { return screenPixel(centre()) == QColor(Qt::red).rgb(); }));

    // Asked anew, since the icon may have docked at another place the second time.
    const QPoint again = centre();
    delete icon;
    // TearDown tests this pointer; left as it was, it would lead to a deleted icon.
    icon = nullptr;
    EXPECT_TRUE(waitFor([&] { return screenPixel(again) != QColor(Qt::red).rgb(); }));
}

}  // namespace
