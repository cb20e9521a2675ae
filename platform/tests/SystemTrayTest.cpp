// The parts of the notification-area client that need no tray: presses and releases turned into
// mouse messages, tip texts turned into tooltips, and an area without an X server.
#include "NotificationArea.h"

#include <QPixmap>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <vector>

using namespace kd;
using namespace kd::tray;

namespace {

// The expected value is the message for this press, or 0 when the press gives none.
struct Press {
    int button;
    quint32 time;
    QPoint pos;
    quint32 expected;
};

// The presses of a case go to one translator in order, because the answer to a press depends on
// those before it.
struct ClickCase {
    const char* name;
    std::vector<Press> presses;
};

TEST(TrayClickTranslator, PressesBecomeDownOrDoubleClickMessages)
{
    const QPoint p(10, 10);
    // Both limits are inclusive: 400 ms and 4 pixels still make a double click, 401 ms and 5
    // pixels do not. A press of another button in between breaks the pair. In the wrapping case
    // the unsigned difference 0x40 - 0xFFFFFF00 is 0x140, or 320 ms, so the pair still counts.
    const ClickCase cases[] = {
        {"second left press in time", {{1, 1000, p, WM_LBUTTONDOWN}, {1, 1300, p, WM_LBUTTONDBLCLK}}},
        {"at the double-click time", {{1, 1000, p, WM_LBUTTONDOWN}, {1, 1400, p, WM_LBUTTONDBLCLK}}},
        {"too late", {{1, 1000, p, WM_LBUTTONDOWN}, {1, 1401, p, WM_LBUTTONDOWN}}},
        {"third press starts afresh",
         {{1, 0, p, WM_LBUTTONDOWN}, {1, 100, p, WM_LBUTTONDBLCLK}, {1, 200, p, WM_LBUTTONDOWN},
          {1, 300, p, WM_LBUTTONDBLCLK}}},
        {"moved too far", {{1, 0, p, WM_LBUTTONDOWN}, {1, 100, p + QPoint(5, 0), WM_LBUTTONDOWN}}},
        {"moved a little", {{1, 0, p, WM_LBUTTONDOWN}, {1, 100, p + QPoint(4, -4), WM_LBUTTONDBLCLK}}},
        {"other button", {{1, 0, p, WM_LBUTTONDOWN}, {3, 100, p, WM_RBUTTONDOWN}, {1, 200, p, WM_LBUTTONDOWN}}},
        {"right double", {{3, 0, p, WM_RBUTTONDOWN}, {3, 100, p, WM_RBUTTONDBLCLK}}},
        {"middle double", {{2, 0, p, WM_MBUTTONDOWN}, {2, 100, p, WM_MBUTTONDBLCLK}}},
        {"wheel gives nothing", {{4, 0, p, 0}, {5, 10, p, 0}, {1, 20, p, WM_LBUTTONDOWN}}},
        {"server time wraps", {{1, 0xFFFFFF00u, p, WM_LBUTTONDOWN}, {1, 0x40, p, WM_LBUTTONDBLCLK}}},
    };
    for (const auto& c : cases) {
        // A fresh translator for each case keeps the last press of one case from pairing with the
        // first of the next. The times above are chosen around its limit of 400 ms.
        TrayClickTranslator clicks(400);
        for (const Press& press : c.presses)
            EXPECT_EQ(clicks.press(press.button, press.time, press.pos), press.expected)
                << c.name << " at " << press.time;
    }
}

TEST(TrayClickTranslator, ReleasesByButton)
{
    // Const, since a release is translated from its button number alone and needs no earlier
    // press.
    const TrayClickTranslator clicks;
    EXPECT_EQ(clicks.release(1), WM_LBUTTONUP);
    EXPECT_EQ(clicks.release(2), WM_MBUTTONUP);
    EXPECT_EQ(clicks.release(3), WM_RBUTTONUP);
    EXPECT_EQ(clicks.release(4), 0u);
}

// Compares what the user would see rather than the exact markup: the tooltip must be recognised by
// Qt as rich text, and a text document then turns it back into plain text.
QString shownText(const QString& tip)
{
    const QString html = trayToolTipText(tip);
    EXPECT_TRUE(Qt::mightBeRichText(html)) << html.toStdString();
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

TEST(TrayToolTipText, LinesAndMarkupCharactersShowAsWritten)
{
    EXPECT_EQ(shownText(QString::fromUtf8("現在 09：05\r\nポムニクロック")),
              QString::fromUtf8("現在 09：05\nポムニクロック"));
    // A lone LF and a lone CR each make one line break, just as the CR LF pair above does.
    EXPECT_EQ(shownText("one\ntwo\rthree"), "one\ntwo\nthree");
    EXPECT_EQ(shownText("<b>a</b> & b"), "<b>a</b> & b");
}

TEST(NotificationArea, WithoutAnXServerIconsAreKeptButNeverDock)
{
    NotificationArea& area = notificationArea();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    TrayIconData data{nullptr, 4711, NIF_MESSAGE | NIF_ICON | NIF_TIP, QIcon(red), "tip"};
    EXPECT_TRUE(area.add(data));
    EXPECT_FALSE(area.add(data)) << "the same number twice";
    EXPECT_TRUE(area.modify(data));
    // Accepting an icon and docking it are separate: the add above succeeded, yet there is no
    // place on screen to report.
    EXPECT_FALSE(area.isDocked(4711));
    EXPECT_TRUE(area.geometry(4711).isEmpty());
    EXPECT_TRUE(area.remove(4711));
    EXPECT_FALSE(area.remove(4711));
    EXPECT_FALSE(area.modify(data));
}

}  // namespace
