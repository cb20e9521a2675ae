// The news ticker on a real X display: the character with its headlines scrolling in the cloud,
// clicks through the lime, the window's own menu on the page, a click on a headline that reaches
// the user's browser, a headline's script that does not run, a ticker that stands still while
// covered, and the built program started, fetching from a server on 127.0.0.1 and closed.

#include "Cp932.h"
#include "HttpTestServers.h"
#include "KdNews1.h"
#include "NewsPictures.h"
#include "PageView.h"
#include "UIWebBrowser.h"
#include "testing/Fakes.h"
#include "testing/ProgramUnderTest.h"
#include "testing/X11TestTools.h"
#include "x11/X11.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::news;
using namespace kd::news::testing;

namespace {

// With KD_SUITE_DIR unset this is the relative path "KdNews", and the copies in SetUp then depend
// on the current directory.
QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdNews")); }
QString dataFolder() { return QDir(QStringLiteral(KD_NEWS_TEST_DATA)).filePath(QStringLiteral("news")); }

// ASSERT_TRUE returns from this helper only: a failed xdotool marks the test failed, but the
// caller goes on to its next wait.
void xdotool(const QStringList& args)
{
    ASSERT_TRUE(kd::fakes::xdotool(args)) << args.join(' ').toStdString();
}

// Grabs the whole display, so other windows are in it and coordinates are those of the screen.
// Format_RGB32 makes every pixel opaque, which lets pixel() be compared with qRgb() directly.
QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The result of the write is ignored: a picture that can't be stored doesn't fail a test.
void save(const QImage& image, const char* name)
{
    image.save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath())).filePath(QLatin1String(name)));
}

// Must agree with the Left and Top that start() writes into KdNews.ini; the tests add these to
// window coordinates to get screen coordinates.
constexpr int kLeft = 100;
constexpr int kTop = 100;
// The page's place within the window, not on the screen; translate it before cutting it out of
// screen().
const QRect kPage(kPageLeft, kPageTop, kPageWidth, kPageHeight);

}  // namespace

// Each test gets its own fake services, a program folder (dir) and a folder for the server to
// serve (served). A test fills served, starts its FileServer there, then calls start(). Servers
// and helper windows are locals of the test body, so they are gone before TearDown destroys the
// form.
class NewsX11Test : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    QTemporaryDir served;
    std::unique_ptr<TKdNews1> form;
    // Counts successful page loads only; a failed load leaves it alone, so start() would time out.
    int loads = 0;

    // A fatal failure here keeps the test body from running. QFile::copy doesn't overwrite, which
    // is no matter in a fresh temporary folder.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        for (const char* picture : {kTalkingPictureFile, kQuietPictureFile, kTrayIconFile, kAboutPictureFile})
            ASSERT_TRUE(QFile::copy(QDir(suiteFolder()).filePath(QLatin1String(picture)),
                                    dir.filePath(QLatin1String(picture))));
    }
    // The form goes first, while the fakes and folders still exist. Then the event loop runs once,
    // so that objects left to deleteLater() are deleted too. The exit is posted by a zero timer
    // because exit() called before exec() has no effect.
    void TearDown() override
    {
        form.reset();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    // Only the last suffix is replaced by .txt, the ending under which the other tests also write
    // their news files.
    void serveNews()
    {
        for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), served.filePath(f.completeBaseName() + QStringLiteral(".txt"))));
    }
    // Starts the window at (100, 100) on news from server, and waits until its page has been
    // built, shown and has scrolled for a while.
    void start(const QString& server)
    {
        // The settings must be on disk before the window is made; the position in them is what the
        // check at the end of start() relies on.
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("KdNews.ini")),
                               "[Form1]\r\nLeft=100\r\nTop=100\r\nNewsServer=" + server.toLatin1() + "\r\n"));
        TKdNews1::Setup setup;
        setup.folder = dir.path();
        setup.settingsFile = dir.filePath(QStringLiteral("KdNews.ini"));
        form = std::make_unique<TKdNews1>(setup);
        // Connected before show(), so that the first load can't be missed.
        QObject::connect(form->browser(), &TUIWebBrowser::pageLoaded, [this](bool ok) { loads += ok ? 1 : 0; });
        form->show();
        ASSERT_TRUE(serveUntil([&] { return form->buildCount() > 0 && loads > 0; }, 30000))
            << fakes.messages.texts().join(' ').toStdString();
        serveFor(2500);
        // Every screen coordinate in the tests is reckoned from this corner, so a window placed
        // elsewhere must stop here.
        ASSERT_EQ(form->pos(), QPoint(kLeft, kTop));
    }
    // Cut from the screen rather than rendered from the widget, so what shows through around the
    // character is in the picture.
    QImage window() { return screen().copy(kLeft, kTop, kWindowSize, kWindowSize); }
};

TEST_F(NewsX11Test, TheCharacterReadsScrollingHeadlinesAndTheLimeLetsClicksThrough)
{
    serveNews();
    FileServer server(served.path());
    // Shown before the ticker starts, so that it lies below. Its magenta is also the colour
    // expected wherever the ticker is see-through.
    kd::fakes::PressCounter beneath(QRect(80, 80, 390, 390), QColor(255, 0, 255));  // under the character
    ASSERT_TRUE(beneath.showAndWait());
    start(server.address());

    const QImage first = window();
    serveFor(1000);
    const QImage second = window();
    save(first, "kdnews-x11-1.png");
    save(second, "kdnews-x11-2.png");

    // The headlines move in the cloud; the character keeps still.
    EXPECT_NE(first.copy(kPage), second.copy(kPage));
    EXPECT_EQ(first.copy(0, 200, 350, 150), second.copy(0, 200, 350, 150));
    // Magenta from beneath can't pass for text: qGray(255, 0, 255) is (11*255 + 5*255) / 32 = 127,
    // above the limit of 100.
    int dark = 0;
    for (int y = kPage.top(); y <= kPage.bottom(); ++y)
        for (int x = kPage.left(); x <= kPage.right(); ++x)
            if (qGray(first.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 200) << "no headline text in the cloud";

    // The lime around him shows the window beneath and lets its clicks through.
    EXPECT_EQ(first.pixel(4, 4), qRgb(255, 0, 255));
    EXPECT_EQ(first.pixel(340, 250), qRgb(255, 0, 255));
    ASSERT_TRUE(kd::fakes::click(QPoint(kLeft + 4, kTop + 4)));
    ASSERT_TRUE(kd::fakes::settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    // Screen point (275, 430) is still inside the window beneath, which spans 80 to 469. A click
    // falling through would make its count 2; staying at 1 shows that the character took it.
    ASSERT_TRUE(kd::fakes::click(QPoint(kLeft + 175, kTop + 330)));
    ASSERT_TRUE(kd::fakes::settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->pos(), QPoint(kLeft, kTop));
}

TEST_F(NewsX11Test, ARightClickOnThePageOpensTheWindowsMenu)
{
    serveNews();
    FileServer server(served.path());
    start(server.address());

    for (QPoint at : {kPage.center(), QPoint(175, 300)}) {  // the page, then the character
        xdotool({"mousemove", QString::number(kLeft + at.x()), QString::number(kTop + at.y()), "click", "3"});
        ASSERT_TRUE(serveUntil([&] { return QApplication::activePopupWidget() != nullptr; }, 5000))
            << at.x() << "," << at.y();
        EXPECT_EQ(QApplication::activePopupWidget(), form->popupMenu()) << at.x() << "," << at.y();
        save(screen().copy(kLeft, kTop, 500, 450), "kdnews-x11-menu.png");
        xdotool({"key", "Escape"});
        // The menu must be gone before the next round, or the old popup would satisfy that round's
        // wait at once.
        ASSERT_TRUE(serveUntil([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    }
}

TEST_F(NewsX11Test, AScriptInAHeadlineDoesNotRun)
{
    // The script would turn the background red, which the pixel count below would see. The anchor
    // is left open, as in the other headlines here.
    const QByteArray value =
        "<A HREF=\"http://127.0.0.1:9/x\">SCRIPTED"
        "<script>document.body.style.background='red';document.title='ran'</script>";
    for (int c = 1; c <= 5; ++c) {
        QByteArray text = QByteArray("[") + kCategoryNames[c] + "]\r\n";
        for (int k = 1; k <= 6; ++k) text += QByteArray::number(k) + "=" + value + "\r\n";
        ASSERT_TRUE(writeBytes(served.filePath(QLatin1String(kCategoryNames[c]) + ".txt"), text));
    }
    // These two files hold a section name and no entries, so all headlines come from the five
    // category files.
    for (const char* name : {"market", "link"})
        ASSERT_TRUE(writeBytes(served.filePath(QLatin1String(name) + ".txt"), "[x]\r\n"));
    FileServer server(served.path());
    start(server.address());
    // The script did reach the page file, so its absence from the display is the page control's
    // doing and not the builder's.
    ASSERT_TRUE(readBytes(dir.filePath(QStringLiteral("temp.htm"))).contains("<script>document.body.style.background='red'"));

    const QImage shot = window();
    save(shot, "kdnews-x11-script.png");
    int red = 0;
    for (int y = kPage.top(); y <= kPage.bottom(); ++y)
        for (int x = kPage.left(); x <= kPage.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++red;
        }
    EXPECT_EQ(red, 0);
    // The script must neither run nor appear as text, while the words before it stay.
    const QString text = form->browser()->page()->document()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("SCRIPTED")));
    EXPECT_FALSE(text.contains(QStringLiteral("document.body"))) << text.toStdString();
}

TEST_F(NewsX11Test, AClickOnAHeadlineOpensItInTheUsersBrowser)
{
    // Every headline the same link, so that whichever is in the cloud is the one.
    for (int c = 1; c <= 5; ++c) {
        QByteArray text = QByteArray("[") + kCategoryNames[c] + "]\r\n";
        for (int k = 1; k <= 6; ++k)
            text += QByteArray::number(k) + "=<A HREF=\"http://127.0.0.1:9/news/" + QByteArray::number(c) + "\">"
                    + kd::cp932::encode(QStringLiteral("見出しの記事はこちら")) + "\r\n";
        ASSERT_TRUE(writeBytes(served.filePath(QLatin1String(kCategoryNames[c]) + ".txt"), text));
    }
    for (const char* name : {"market", "link"})
        ASSERT_TRUE(writeBytes(served.filePath(QLatin1String(name) + ".txt"), "[x]\r\n"));
    FileServer server(served.path());
    start(server.address());

    // A point on a headline, and on the same headline for the rows below it: the text moves up
    // while the pointer gets there.
    PageView* page = form->browser()->page();
    QPoint on;
    // Searched again on each try, since the text keeps moving. The rows stop 10 short of the
    // bottom so that y + 10 is still on the page. At 2 pixels every 85 ms, the golden page's
    // marquee, those 10 pixels give the pointer about 425 ms to arrive. A null point means nothing
    // found yet.
    ASSERT_TRUE(serveUntil([&] {
        for (int y = page->box().top(); y < page->box().bottom() - 10 && on.isNull(); ++y)
            for (int x = page->box().left(); x < page->box().right() && on.isNull(); x += 4) {
                const int link = page->linkAt(QPoint(x, y));
                if (link >= 0 && page->linkAt(QPoint(x, y + 10)) == link) on = QPoint(x, y);
            }
        return !on.isNull();
    }, 15000));
    // From page to window coordinates, then to the screen, where xdotool works.
    const QPoint at = page->mapTo(form.get(), on) + QPoint(kLeft, kTop);
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(serveUntil([&] { return !fakes.urls.opened.empty(); }, 5000));
    // Only the start is compared: the links end in their category's number, and any of the five
    // may be in the cloud.
    EXPECT_TRUE(fakes.urls.opened[0].toString().startsWith(QStringLiteral("http://127.0.0.1:9/news/")))
        << fakes.urls.opened[0].toString().toStdString();
    // The control itself must stay on its own page and not follow the link.
    EXPECT_EQ(form->browser()->LocationURL(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("temp.htm"))));
    save(window(), "kdnews-x11-hover.png");
}

TEST_F(NewsX11Test, ACoveredTickerStandsStill)
{
    serveNews();
    FileServer server(served.path());
    start(server.address());
    PageView* page = form->browser()->page();
    // Without this, a ticker that never moved would pass the standstill check.
    ASSERT_TRUE(page->scrolling());

    // A window over the whole character.
    kd::fakes::PressCounter cover(QRect(kLeft - 20, kTop - 20, kWindowSize + 40, kWindowSize + 40), QColor(0, 0, 128));
    cover.show();
    cover.raise();
    ASSERT_TRUE(serveUntil([&] { return !page->scrolling(); }, 10000));
    // Read only after scrolling has stopped; a step taken in between would make the comparison
    // fail.
    const int at = page->offset();
    serveFor(500);
    EXPECT_EQ(page->offset(), at);

    // Out from under it, it moves on.
    cover.hide();
    // Both are asked for: scrolling() alone could be true before the first step has changed the
    // offset.
    ASSERT_TRUE(serveUntil([&] { return page->scrolling() && page->offset() != at; }, 10000));
}

TEST_F(NewsX11Test, TheProgramFetchesShowsItsPageAndSavesWhenAskedToClose)
{
    serveNews();
    FileServer server(served.path());
    kd::testing::ProgramUnderTest program(QStringLiteral("KdNews"));
    ASSERT_TRUE(program.isValid());
    // No Left or Color is given, so the values checked at the end must come from the program,
    // while 2=1 must survive the round trip.
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdNews.ini"),
                                  "[Form1]\r\n0=0\r\n2=1\r\nNewsServer=" + server.address().toLatin1() + "\r\n"));
    // A ticker already running would make the one started here end at once, as the second start
    // below does.
    ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdNews1"))) << "a news ticker runs already";

    QProcess& news = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdNews1"), 10000));
    ASSERT_TRUE(serveUntil([&] { return QFile::exists(program.path(QStringLiteral("temp_w.htm"))); }, 20000));
    // As many as the files the tests above write: five categories, market and link.
    EXPECT_EQ(server.requests().size(), 7);
    // Tied to the files in the test data folder; other news there changes the number of lines.
    EXPECT_EQ(readBytes(program.path(QStringLiteral("temp.htm"))).count("\r\n"), 282);
    // The headlines in the cloud, moving (what the cloud says before the first page stands still).
    const QRect page = kPage.translated(200, 200);
    QImage last;
    ASSERT_TRUE(serveUntil([&] {
        const QImage shot = screen().copy(page);
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) ++dark;
        // The first shot has nothing to be compared with, so at least two rounds are needed.
        const bool moved = !last.isNull() && shot != last;
        last = shot;
        return dark > 200 && moved;
    }, 15000));
    save(screen().copy(200, 200, kWindowSize, kWindowSize), "kdnews-x11-program.png");

    // A second start ends at once.
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));
    EXPECT_EQ(second.exitCode(), 0);

    const unsigned long w = kd::x11::findClass(QStringLiteral("TKdNews1"));
    ASSERT_NE(w, 0u);
    // An ordinary close request, not a kill, so that the program gets to save its settings; they
    // are read only once the process has ended.
    EXPECT_TRUE(kd::x11::sendCloseRequest(w));
    ASSERT_TRUE(kd::fakes::processEnds(news, 8000));
    EXPECT_EQ(news.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(news.exitCode(), 0);
    const kd::IniFile ini = program.settings();
    // The default of -1 tells a missing key from a saved one.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 200);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("2"), -1), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("Form1"), QStringLiteral("Color")), QStringLiteral("Black"));
}
