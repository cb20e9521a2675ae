// The about box on a real X display: the caption the window manager shows, and what the box looks
// like (a screenshot is kept in KD_SCREENSHOT_DIR, or the temporary folder).
#include "AboutBox.h"
#include "Application.h"
#include "X11TestTools.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace kd;

namespace {

// The caption of a window as the X server holds it for the window manager.
QString caption(const QWidget& w)
{
    return fakes::runTool(QStringLiteral("xdotool"), {"getwindowname", QString::number(w.winId())});
}

}  // namespace

TEST(AboutBoxX11, CaptionsAreExactlyTheirOwnWhateverTheApplicationTitle)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    Application::setTitle(QString::fromUtf8("ポムニクロック"));

    AboutBoxDesign d;
    d.title = QString::fromUtf8("ポムニクロック");
    d.picture = QImage(64, 64, QImage::Format_RGB32);
    d.picture.fill(QColor(255, 0, 255));
    for (int y = 12; y < 52; ++y)
        for (int x = 12; x < 52; ++x) d.picture.setPixel(x, y, qRgb(70, 130, 180));
    d.transparentPicture = true;
    TAboutBox box(d);
    box.show();
    ASSERT_TRUE(fakes::waitFor([&] { return caption(box) == QString::fromUtf8("バージョン情報"); }, fakes::kLongWait))
        << caption(box).toStdString();
    ASSERT_TRUE(fakes::settled(box));  // drawn
    fakes::keepScreenShot(fakes::screenShot().copy(box.frameGeometry().adjusted(-8, -8, 8, 8)),
                          QStringLiteral("aboutbox-x11.png"));

    // The standard dialogs keep theirs too.
    QColorDialog colours;
    colours.setWindowTitle(QString::fromUtf8("背景色"));
    colours.show();
    EXPECT_TRUE(fakes::waitFor([&] { return caption(colours) == QString::fromUtf8("背景色"); }, fakes::kLongWait))
        << caption(colours).toStdString();
}
