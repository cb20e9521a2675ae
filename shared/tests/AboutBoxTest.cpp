/*
 * Checks the about box through its public face: which page a button opens, whether the box closes
 * and can be shown again, where it is placed, and how its picture and text lines are drawn. The
 * tests start from one shared design and change just the fields they are about. Those that click
 * run the box's real modal loop with fake services in place, so a page request is recorded in a
 * list the test can read. Placement is checked as plain arithmetic on rectangles, without showing
 * a box.
 */
#include "AboutBox.h"
#include "Fakes.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kd;

namespace {

AboutBoxDesign clockDesign()
{
    AboutBoxDesign d;
    d.title = QString::fromUtf8("ポムニクロック");
    d.picture = QImage(64, 64, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    d.picture.fill(Qt::blue);
    return d;
}

// Shows the box modally and clicks one of its buttons once it is up.
int showAndClick(TAboutBox& box, QPushButton* button)
{
    // The click must be queued before exec(), which blocks: the timer fires inside the box's own
    // event loop. If the click did not close the box, exec() would not return and the test would
    // hang.
    QTimer::singleShot(0, button, [button] { button->click(); });
    return box.exec();
}

}  // namespace

TEST(AboutBox, EachPageButtonOpensItsPageAndClosesTheBox)
{
    struct Case { const char* name; QPushButton* (TAboutBox::*button)() const; const char* url; };
    const Case cases[] = {
        {"series", &TAboutBox::seriesButton, SeriesPageUrl},
        {"goods", &TAboutBox::goodsButton, GoodsPageUrl},
        {"maker", &TAboutBox::makerButton, MakerPageUrl},
    };
    for (const Case& c : cases) {
        fakes::ScopedServices fakes;
        TAboutBox box(clockDesign());
        showAndClick(box, (box.*c.button)());
        EXPECT_FALSE(box.isVisible()) << c.name;
        // Stops the test here on a wrong count, since the next line reads element 0.
        ASSERT_EQ(fakes.urls.opened.size(), 1u) << c.name;
        EXPECT_EQ(fakes.urls.opened[0], QUrl(QString::fromLatin1(c.url))) << c.name;
    }
}

TEST(AboutBox, OkOpensNothingAndTheBoxCanBeShownAgain)
{
    fakes::ScopedServices fakes;
    TAboutBox box(clockDesign());
    showAndClick(box, box.OK());
    EXPECT_FALSE(box.isVisible());
    showAndClick(box, box.OK());
    EXPECT_TRUE(fakes.urls.opened.empty());
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(257, 178));
}

TEST(AboutBox, StandsWhereEachProgramWantsIt)
{
    const QRect screen(0, 0, 1024, 768);
    const QRect desktop(0, 0, 2048, 768);  // two monitors side by side
    const QSize box(257, 178);
    AboutBoxDesign d = clockDesign();
    EXPECT_EQ(TAboutBox::placementFor(d, box, screen, desktop), QPoint(383, 295));
    d.placement = AboutBoxDesign::Placement::CentreOnDesktop;
    // Centred over both monitors: (2048 - 257) / 2 gives 895 after rounding down, and (768 - 178)
    // / 2 gives 295.
    EXPECT_EQ(TAboutBox::placementFor(d, box, screen, desktop), QPoint(895, 295));
    // The diary's box stands at its own place every time, and never walks off a small screen.
    d.placement = AboutBoxDesign::Placement::DiaryPosition;
    EXPECT_EQ(TAboutBox::placementFor(d, box, screen, desktop), QPoint(196, 156));
    // On 400x300 the usual (196, 156) would run over the edge, so the box is pushed back to 400 -
    // 257 = 143 and 300 - 178 = 122.
    EXPECT_EQ(TAboutBox::placementFor(d, box, QRect(0, 0, 400, 300), desktop), QPoint(143, 122));
}

TEST(AboutBox, TheKeyColourOfAPictureIsSeeThroughAndTheDrawingShows)
{
    // A grey square on the key colour (the colour of the bottom-left pixel).
    AboutBoxDesign d = clockDesign();
    d.picture.fill(QColor(255, 0, 255));
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) d.picture.setPixel(x, y, qRgb(128, 128, 128));
    const QPoint picture(176, 16);

    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "see-through key colour" : "picture as it is");
        d.transparentPicture = transparent;
        TAboutBox box(d);
        const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb face = box.palette().color(QPalette::Window).rgb();
        // If the window colour equalled the key colour, the two passes could not be told apart.
        ASSERT_NE(face, qRgb(255, 0, 255));
        for (QPoint edge : {QPoint(2, 2), QPoint(61, 2), QPoint(2, 61), QPoint(61, 61), QPoint(8, 32)})
            EXPECT_EQ(shot.pixel(picture + edge), transparent ? face : qRgb(255, 0, 255))
                << edge.x() << "," << edge.y();
        // The square covers 16 to 47, so 16 and 47 are its outermost pixels.
        for (QPoint inside : {QPoint(16, 16), QPoint(32, 32), QPoint(47, 47)})
            EXPECT_EQ(shot.pixel(picture + inside), qRgb(128, 128, 128)) << inside.x() << "," << inside.y();
    }
}

TEST(AboutBox, EveryLineStandsClearOfThePicture)
{
    for (AboutBoxDesign::Variant variant : {AboutBoxDesign::Variant::Standard, AboutBoxDesign::Variant::Diary}) {
        AboutBoxDesign d = clockDesign();
        d.variant = variant;
        if (variant == AboutBoxDesign::Variant::Diary) {
            d.title = QString::fromUtf8("ポムニ日記");
            d.topLine = QString::fromUtf8("日記ソフト");
            d.topLinePos = QPoint(64, 8);
        }
        TAboutBox box(d);
        const QRect picture(176, 16, 64, 64);
        int lines = 0;
        for (const QLabel* l : box.findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;  // the picture itself
            ++lines;
            EXPECT_FALSE(l->geometry().intersects(picture)) << l->text().toStdString();
            EXPECT_LE(l->geometry().right(), 257) << l->text().toStdString();
        }
        // Also proves that the loop above really checked some labels.
        EXPECT_EQ(lines, 5);
    }
}
