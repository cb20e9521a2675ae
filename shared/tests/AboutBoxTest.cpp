#include "AboutBox.h"
#include "Fakes.h"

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
    d.picture.fill(Qt::blue);
    return d;
}

// Shows the box modally and clicks one of its buttons once it is up.
int showAndClick(TAboutBox& box, QPushButton* button)
{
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
    EXPECT_EQ(TAboutBox::placementFor(d, box, screen, desktop), QPoint(895, 295));
    // The diary's box stands at its own place every time, and never walks off a small screen.
    d.placement = AboutBoxDesign::Placement::DiaryPosition;
    EXPECT_EQ(TAboutBox::placementFor(d, box, screen, desktop), QPoint(196, 156));
    EXPECT_EQ(TAboutBox::placementFor(d, box, QRect(0, 0, 400, 300), desktop), QPoint(143, 122));
}
