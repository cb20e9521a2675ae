// The news window on Qt's offscreen platform, with the message boxes and the browser faked and
// the news server a real HTTP server on 127.0.0.1.

#include "HttpTestServers.h"
#include "CharacterPicture.h"
#include "CharacterWindow.h"
#include "MemoryRelease.h"
#include "KdNews1.h"
#include "NewsPage.h"
#include "NewsPictures.h"
#include "TImage.h"
#include "KdNews3.h"
#include "PageReader.h"
#include "PageView.h"
#include "Picture.h"
#include "UIWebBrowser.h"
#include "testing/Fakes.h"

#include "Cp932.h"

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using namespace kd::news;
using namespace kd::news::testing;

namespace {

// Read from the environment at run time, unlike the compiled-in data folder: the pictures come
// from the suite's own folder.
QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdNews")); }
QString dataFolder() { return QDir(QStringLiteral(KD_NEWS_TEST_DATA)).filePath(QStringLiteral("news")); }

}  // namespace

// Each test writes its settings file first and then calls make(), because the window reads the
// settings and may start a download while it is being constructed.
class NewsWindowTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the faked message boxes and browser are in place for
    // as long as a window may use them.
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;     // the program's folder
    QTemporaryDir served;  // the news server's files
    std::unique_ptr<TKdNews1> form;
    // Counts only the loads that succeeded; make() connects it.
    int loads = 0;

    void SetUp() override
    {
        for (const char* picture : {kTalkingPictureFile, kQuietPictureFile, kTrayIconFile, kAboutPictureFile})
            ASSERT_TRUE(QFile::copy(QDir(suiteFolder()).filePath(QLatin1String(picture)),
                                    dir.filePath(QLatin1String(picture))));
        // society.ini is served as society.txt, the name the program asks for. The program's own
        // folder gets no news files, so a page with headlines needs a download or a test that
        // copies them there.
        for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), served.filePath(f.completeBaseName() + QStringLiteral(".txt"))));
    }
    void TearDown() override
    {
        // The window goes while its folders and the faked services still exist; the members would
        // otherwise be torn down only after this function.
        form.reset();
        // A window that was closed or exited has ended the application's event loops, which
        // would end every later dialog at once; one turn of the application's own loop clears
        // that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    QString iniPath() const { return dir.filePath(QStringLiteral("KdNews.ini")); }
    void writeIni(const QByteArray& text) { ASSERT_TRUE(writeBytes(iniPath(), text)); }
    QByteArray page() const { return readBytes(dir.filePath(QStringLiteral("temp.htm"))); }

    // The timeout is how long a download may stand still before it fails. Tests shorten it to
    // provoke a failure or lengthen it to rule one out.
    void make(int idleTimeoutMs = 5000)
    {
        TKdNews1::Setup setup;
        setup.folder = dir.path();
        setup.settingsFile = iniPath();
        setup.fetchLimits.idleTimeoutMs = idleTimeoutMs;
        form = std::make_unique<TKdNews1>(setup);
        // Connected after the constructor, so a page reported during construction would not be
        // counted. Capturing this is fine because the fixture outlives the window.
        QObject::connect(form->browser(), &TUIWebBrowser::pageLoaded, [this](bool ok) { loads += ok ? 1 : 0; });
    }
    // Waits for both the end of the download and a build. The build count never goes back, so for
    // a second download in the same test this could only tell that nothing is running.
    bool fetched() { return serveUntil([&] { return !form->http()->isRunning() && form->buildCount() > 0; }); }
    QAction* action(const char* name) { return form->action(QLatin1String(name)); }
};

TEST_F(NewsWindowTest, FirstStartDownloadsBuildsAndShowsThePage)
{
    FileServer server(served.path());
    ASSERT_TRUE(server.isRunning());
    // The server's port is known only once it listens, so the address is written into the settings
    // here, before the window reads them.
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    make();
    EXPECT_TRUE(form->http()->isRunning());  // the download starts with the window
    form->show();
    ASSERT_TRUE(fetched());
    // Five category files, the link file and the market file, one request each.
    EXPECT_EQ(server.requests().size(), 7);
    EXPECT_EQ(form->pos(), QPoint(200, 200));
    EXPECT_EQ(form->size(), QSize(350, 350));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KdNews1"));
    EXPECT_TRUE(form->talkingImage()->isVisible());
    EXPECT_FALSE(form->quietImage()->isVisible());
    EXPECT_FALSE(action("N301")->isChecked());
    EXPECT_FALSE(action("Z1")->isChecked());
    EXPECT_FALSE(form->updateTimer()->isActive());
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("Black"));
    // The browser lies inside the 350 x 350 window, where the character's cloud is; the quiet look
    // shrinks it to no height.
    EXPECT_EQ(form->browser()->geometry(), QRect(45, 38, 245, 136));
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.texts().join(' ').toStdString();

    // The page of this build, and the browser showing it.
    EXPECT_EQ(page(), pageBytes(form->pages().Memo2));
    EXPECT_EQ(page().count("\r\n"), 282);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("temp_w.htm"))).count("\r\n"), 222);
    // A downloaded .txt file is kept under the .ini name the page builder reads, byte for byte.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("society.ini"))), readBytes(served.filePath(QStringLiteral("society.txt"))));
    // Loading goes on after the build has finished, so it is awaited separately.
    ASSERT_TRUE(serveUntil([&] { return loads > 0; }, 20000));
    EXPECT_EQ(form->browser()->LocationURL(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("temp.htm"))));
    EXPECT_TRUE(form->browser()->page()->document()->toPlainText().contains(QStringLiteral("新聞によると")));
}

TEST_F(NewsWindowTest, TheStartupSkipShowsTheOldPageAndIsWrittenBackAsZero)
{
    FileServer server(served.path());
    writeIni("[Form1]\r\n0=1\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("temp.htm")), "<HTML>old page</HTML>\r\n"));
    make();
    form->show();
    // Waiting for the old page to load also gives a wrongly started download the time to show
    // itself in the checks below.
    ASSERT_TRUE(serveUntil([&] { return loads > 0; }, 20000));
    EXPECT_FALSE(form->http()->isRunning());
    EXPECT_EQ(form->buildCount(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(page(), QByteArray("<HTML>old page</HTML>\r\n"));
    form->close();
    EXPECT_EQ(form->saveCount(), 1);
    // The line ends on both sides make this match the whole line; a bare "0=0" would also be found
    // inside a longer one.
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\n0=0\r\n"));
}

TEST_F(NewsWindowTest, QuietModeSurvivesARestart)
{
    // Key 0 keeps the window off the network and key 3 starts it quiet.
    writeIni("[Form1]\r\n0=1\r\n3=1\r\n");
    make();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->quietImage()->isVisible());
    EXPECT_FALSE(form->talkingImage()->isVisible());
    // The menu names what a click will do, not the present state: talk while quiet, be quiet while
    // talking.
    EXPECT_EQ(action("N15")->text(), QStringLiteral("喋って (&S)"));
    EXPECT_EQ(form->browser()->height(), 0);
    EXPECT_FALSE(form->browser()->BrowserVisible());
    // The cloud's place lets clicks through while quiet.
    EXPECT_FALSE(form->mask().contains(QPoint(150, 100)));
    // This point lies on the character itself, which still takes clicks when the cloud is gone.
    EXPECT_TRUE(form->mask().contains(QPoint(175, 250)));

    // A toggle: the picture, the menu text, the browser's height and the window's shape all have
    // to change together, and the second call below goes back to quiet.
    form->N15Click();
    EXPECT_TRUE(form->talkingImage()->isVisible());
    EXPECT_FALSE(form->quietImage()->isVisible());
    EXPECT_EQ(action("N15")->text(), QStringLiteral("静かに (&S)"));
    EXPECT_EQ(form->browser()->height(), 136);
    EXPECT_TRUE(form->browser()->BrowserVisible());
    EXPECT_TRUE(form->mask().contains(QPoint(150, 100)));
    EXPECT_FALSE(form->mask().contains(QPoint(2, 2)));
    form->N15Click();
    EXPECT_EQ(form->settings().QuietMode, 1);
    // Leaving through the menu saves the settings just as closing the window does.
    form->Exit1Click();
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\n3=1\r\n"));
}

TEST_F(NewsWindowTest, TheCharacterIsPaintedFromItsFileAndItsDecodedPictureIsNotKept)
{
    writeIni("[Form1]\r\n0=1\r\n");
    make();
    form->show();
    struct Look {
        const char* name;
        kd::TImage* control;
        CharacterPicture* picture;
        const char* file;
    };
    // The talking look comes first because the window starts with it; the loop switches once, for
    // the quiet one.
    const Look looks[] = {{"talking", form->talkingImage(), form->talkingPicture(), kTalkingPictureFile},
                          {"quiet", form->quietImage(), form->quietPicture(), kQuietPictureFile}};
    for (const Look& look : looks) {
        if (look.control != form->talkingImage()) form->N15Click();
        // Once the control is painted the decoded picture is dropped. Waiting for that here makes
        // sure the grab below has to decode it anew.
        ASSERT_TRUE(serveUntil([&] { return look.control->isVisible() && !look.picture->decoded(); })) << look.name;
        // What the control paints (decoded again for it) is the picture of the file, and the
        // window's shape is cut from it.
        const QImage file = kd::loadPng(dir.filePath(QLatin1String(look.file)));
        ASSERT_FALSE(file.isNull()) << look.name;
        // Both sides are brought to RGB32, so a difference in format or alpha channel does not
        // count, only the colours.
        EXPECT_EQ(look.control->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  file.convertToFormat(QImage::Format_RGB32))
            << look.name;
        // The shape is computed here from the file with kLime as the key colour, independently of
        // the region the window holds.
        EXPECT_EQ(form->mask(), kd::keyColorRegion(file, kd::kLime)) << look.name;
        // The grab brought the decoded picture back, so it has to be dropped a second time.
        EXPECT_TRUE(serveUntil([&] { return !look.picture->decoded(); })) << look.name;
    }
}

TEST_F(NewsWindowTest, MemoryIsGivenBackOnceAPageIsDrawnWhenAMenuClosesAndWhenTheLookChanges)
{
    writeIni("[Form1]\r\n0=1\r\n");
    // A scrolling page, so that there is repainting going on while the menu is open.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("temp.htm")),
                           "<MARQUEE DIRECTION=\"up\" scrollamount=\"2\">old page</MARQUEE>\r\n"));
    make();
    form->show();
    MemoryRelease* memory = form->memoryRelease();
    ASSERT_TRUE(serveUntil([&] { return memory->releases() > 0; }));

    int before = memory->releases();
    // popup() returns at once, unlike exec(), so the test can go on while the menu is up.
    form->popupMenu()->popup(form->mapToGlobal(QPoint(175, 250)));
    ASSERT_TRUE(serveUntil([&] { return form->popupMenu()->isVisible(); }));
    serveFor(400);  // the page scrolls meanwhile: that gives nothing back
    EXPECT_EQ(memory->releases(), before);
    form->popupMenu()->hide();
    // Exactly one more: closing the menu releases memory once, and the scrolling still adds
    // nothing.
    EXPECT_TRUE(serveUntil([&] { return memory->releases() == before + 1; }));

    // Taken afresh, so that the release from the menu is not counted for the change of look.
    before = memory->releases();
    form->N15Click();  // quiet
    EXPECT_TRUE(serveUntil([&] { return memory->releases() == before + 1; }));
}

TEST_F(NewsWindowTest, AutomaticUpdateEveryThirtyMinutes)
{
    FileServer server(served.path());
    // Key 0 prevents the download at the start, so the requests counted at the end belong to the
    // timer alone.
    writeIni("[Form1]\r\n0=1\r\n2=1\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    make();
    EXPECT_TRUE(action("N301")->isChecked());
    EXPECT_TRUE(form->updateTimer()->isActive());
    // 30 minutes x 60 seconds x 1000 milliseconds.
    EXPECT_EQ(form->updateTimer()->interval(), 1800000);
    form->N301Click();
    EXPECT_FALSE(action("N301")->isChecked());
    EXPECT_FALSE(form->updateTimer()->isActive());
    form->N301Click();
    EXPECT_TRUE(form->updateTimer()->isActive());
    // Switching on again starts the full interval anew; ten seconds are allowed for a slow
    // machine.
    EXPECT_GT(form->updateTimer()->remainingTime(), 1790000);

    // Each time it runs out: the download and a new page.
    form->Timer1Timer();
    ASSERT_TRUE(fetched());
    EXPECT_EQ(server.requests().size(), 7);
    EXPECT_TRUE(form->updateTimer()->isActive());
}

TEST_F(NewsWindowTest, ChoosingAColourRebuildsThePageAtOnce)
{
    writeIni("[Form1]\r\n0=1\r\n");
    // The news files are put straight into the program's folder under their own names, so the page
    // can be built without a server.
    for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), dir.filePath(f.fileName())));
    make();
    QColorDialog* dialog = form->colorDialog();
    // C1Click() does not return before the dialog is closed, so the answer is queued beforehand
    // and runs in the dialog's own event loop. The colour is captured by value because this
    // function has returned by then.
    auto answer = [&](const QColor& c, bool accept) {
        QTimer::singleShot(0, dialog, [=] {
            EXPECT_TRUE(dialog->isVisible());
            dialog->setCurrentColor(c);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(QColor(18, 52, 86), true);
    form->C1Click();
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("#123456"));
    EXPECT_EQ(form->buildCount(), 1);
    EXPECT_TRUE(page().startsWith("<HTML>\r\n<STYLE type=\"text/css\"><!--\r\nbody {color:#123456}\r\n"));
    EXPECT_TRUE(page().contains("A:hover {text-decoration:none; color:red;}"));

    // The dialog opens with the colour chosen last; cancelling changes nothing.
    QTimer::singleShot(0, dialog, [&] {
        // Capturing by reference is possible here: the queued call runs inside C1Click(), while
        // the test's variables are still alive.
        EXPECT_EQ(dialog->currentColor(), QColor(18, 52, 86));
        dialog->reject();
    });
    form->C1Click();
    // Still the one build of the first choice; a cancelled dialog neither stores a colour nor
    // writes a page.
    EXPECT_EQ(form->buildCount(), 1);

    answer(QColor(192, 220, 192), true);
    form->C1Click();
    // The setting holds the name, and only the page gets the RGB value, since browsers do not know
    // this name.
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("MoneyGreen"));
    EXPECT_TRUE(page().contains("body {color:#C0DCC0}"));
    form->close();
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\nColor=MoneyGreen\r\n"));
}

TEST_F(NewsWindowTest, ADownloadErrorIsShownAndTheOldPageStays)
{
    // The second file asked for is missing, so the download fails after a first success.
    QFile::remove(served.filePath(QStringLiteral("politics.txt")));
    FileServer server(served.path());
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("temp.htm")), "old"));
    make();
    ASSERT_TRUE(serveUntil([&] { return !fakes.messages.shown.empty(); }));
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Error);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains(QStringLiteral("/politics.txt")));
    EXPECT_EQ(form->buildCount(), 0);
    EXPECT_EQ(page(), QByteArray("old"));
    // society.txt and politics.txt only: the first failure ends the download, and the files after
    // it are not asked for.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(NewsWindowTest, OneDownloadAtATimeAndClosingAbortsIt)
{
    ScriptedServer server;
    // The request is accepted and never answered, which holds the download open for as long as the
    // test needs.
    server.answer = [](const QString&) { return ScriptedServer::stall(); };
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("society.ini")), "old"));
    // A minute without data is allowed, far longer than the test takes, so only closing the window
    // can end this download.
    make(60000);
    ASSERT_TRUE(serveUntil([&] { return server.requests.size() == 1; }));
    // The call must return without effect: a second download beside the first would show up as a
    // second connection.
    form->Timer1Timer();  // the timer while the download still runs
    serveFor(200);
    EXPECT_EQ(server.connections, 1);

    form->close();  // no waiting for the stalled server
    EXPECT_FALSE(form->http()->isRunning());
    EXPECT_EQ(form->http()->outcome(), NewsFetch::Outcome::Aborted);
    EXPECT_EQ(form->saveCount(), 1);
    // Gives a late error box or a late write the chance to appear before the two checks below: an
    // aborted download is not reported, and it leaves the old file as it was.
    serveFor(100);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("society.ini"))), QByteArray("old"));
}

TEST_F(NewsWindowTest, AColourChosenDuringADownloadIsBuiltWhenItEnds)
{
    ScriptedServer server;
    bool release = false;
    // Only society.txt is held back; the other files would be answered with an empty section.
    server.answer = [&](const QString& path) {
        return path == QLatin1String("/society.txt") && !release ? ScriptedServer::stall()
                                                                 : ScriptedServer::ok("[x]\r\n");
    };
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    // After 800 ms without data the download fails by itself, which is the end this test waits
    // for.
    make(800);
    QColorDialog* dialog = form->colorDialog();
    QTimer::singleShot(0, dialog, [=] {
        dialog->setCurrentColor(QColor(255, 0, 0));
        dialog->accept();
    });
    form->C1Click();
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("Red"));
    // The dialog was answered at once, well within the timeout, so the choice really fell into the
    // running download.
    EXPECT_TRUE(form->http()->isRunning());
    EXPECT_EQ(form->buildCount(), 0);  // not while the files are on their way
    // The stalled download fails; the colour still gets its page.
    ASSERT_TRUE(serveUntil([&] { return form->buildCount() == 1; }))
        << int(form->http()->outcome()) << form->http()->isRunning() << fakes.messages.texts().join(' ').toStdString();
    EXPECT_TRUE(page().contains("body {color:Red}"));
    // One box for the failed download and none for the delayed build.
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
}

namespace {

// CPU time of this thread in milliseconds: what the work itself took, whatever the machine's load.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are both turned into milliseconds: 1 s and 500,000,000 ns give 1500.
    // Work done in other threads is not included.
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// Port 0 lets the system choose a free port. The probe stops listening when the function returns,
// so nothing answers on that port and a connection is refused.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

TEST_F(NewsWindowTest, WithoutAServerTheFirstTrySaysSoAndNothingIsFetched)
{
    // No server at all, and the stand-in that earlier versions stored.
    for (const QByteArray& ini : {QByteArray("[Form1]\r\n2=1\r\n"),
                                  QByteArray("[Form1]\r\n2=1\r\nNewsServer=http://news.example.org\r\n")}) {
        // Key 0 is absent, so the window tries to fetch at its start, and that first try brings up
        // the box.
        writeIni(ini);
        make();
        form->show();
        ASSERT_TRUE(serveUntil([&] { return !fakes.messages.shown.empty(); })) << ini.constData();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        const kd::fakes::ShownMessage& box = fakes.messages.shown[0];
        EXPECT_EQ(box.caption, QStringLiteral("ヨミトル"));
        EXPECT_EQ(box.icon, kd::MessageIcon::Information);
        EXPECT_TRUE(box.text.contains(QStringLiteral("「ニュースサーバーの設定」"))) << box.text.toStdString();
        EXPECT_FALSE(form->http()->isRunning());
        // The cloud says so as well, where the page would be.
        EXPECT_FALSE(form->browser()->page()->hasPage());
        // The note takes the page's place, so the reason can still be read after the box is
        // closed.
        EXPECT_TRUE(form->browser()->page()->note().contains(QStringLiteral("ニュースサーバーの設定")));

        // The timer's tries say nothing more.
        form->Timer1Timer();
        QCoreApplication::processEvents();
        EXPECT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_FALSE(form->http()->isRunning());
        // The window goes before the list is cleared; the next round then begins without boxes
        // from this one.
        form.reset();
        fakes.messages.shown.clear();
    }
}

TEST_F(NewsWindowTest, TheServerDialogChecksTheAddressAndTheNewsComeAtOnce)
{
    FileServer server(served.path());
    ASSERT_TRUE(server.isRunning());
    writeIni("[Form1]\r\n0=1\r\n");
    make();
    form->show();
    // In the menu after automatic update.
    const QList<QAction*> items = form->popupMenu()->actions();
    // At least 1, as the next line looks at the entry before it; it also fails if the entry is
    // missing, where indexOf() gives -1.
    ASSERT_GE(items.indexOf(action("N20")), 1);
    EXPECT_EQ(items[items.indexOf(action("N20")) - 1], action("N301"));
    EXPECT_EQ(action("N20")->text(), QStringLiteral("ニュースサーバーの設定 (&N)"));

    TKdNews3* dialog = form->serverDialog();
    // Queued before N20Click(), which waits in the dialog. Everything up to the second click on OK
    // happens while that call is running.
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_TRUE(dialog->isVisible());
        // No server has been set, so the field is empty instead of showing the default address.
        EXPECT_TRUE(dialog->Edit1->text().isEmpty());
        dialog->Edit1->setText(QStringLiteral("ftp://127.0.0.1"));
        dialog->Buttons->button(QDialogButtonBox::Ok)->click();
        // A wrong address keeps the dialog open and says why.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->Label2->isVisible());
        EXPECT_TRUE(dialog->Label2->text().contains(QStringLiteral("http://")));
        // Typed with outer blanks and a closing slash, to show that the dialog stores the tidied
        // address, which is compared below.
        dialog->Edit1->setText(QStringLiteral(" ") + server.address() + QStringLiteral("/ "));
        dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    form->N20Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form->settings().NewsServer, server.address());
    // The settings skip the download at the start, so this one can only come from accepting the
    // dialog.
    ASSERT_TRUE(fetched());
    EXPECT_EQ(server.requests().size(), 7);
    EXPECT_TRUE(form->browser()->page()->hasPage());
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.texts().join(' ').toStdString();

    // Cancelled, nothing changes.
    QTimer::singleShot(0, dialog, [&] {
        // Opened again, the dialog starts with the stored address.
        EXPECT_EQ(dialog->Edit1->text(), server.address());
        dialog->Edit1->setText(QStringLiteral("http://127.0.0.1:9"));
        dialog->reject();
    });
    form->N20Click();
    EXPECT_EQ(form->settings().NewsServer, server.address());
    EXPECT_FALSE(form->http()->isRunning());
    form->close();
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\nNewsServer=" + server.address().toLatin1() + "\r\n"));
}

TEST_F(NewsWindowTest, OneErrorBoxAtATimeCaptionedAndAsWideAsItsMessage)
{
    // A server that is not there, named by a long address.
    const QString server = QStringLiteral("http://127.0.0.1:%1/").arg(freePort()) + QString(300, QLatin1Char('a'));
    writeIni("[Form1]\r\n2=1\r\nNewsServer=" + server.toLatin1() + "\r\n");
    make();
    int finished = 0;  // after the window has heard of each end (queued behind its own handler)
    QObject::connect(form->http(), &NewsFetch::finished, form.get(), [&] { ++finished; }, Qt::QueuedConnection);
    // The fake runs this while a box counts as open, in place of a user who leaves it standing.
    fakes.messages.whileShown = [&] {
        // Only the first box starts another download. Its own end has not been counted yet,
        // because the count is queued behind the handler that is showing the box; for later boxes
        // the count is above zero.
        if (finished > 0) return;
        // While the first box is up, the timer runs out again and that download fails too.
        form->Timer1Timer();
        // Runs a nested event loop until both ends are counted, that of the first download and
        // that of the one just started.
        EXPECT_TRUE(serveUntil([&] { return finished == 2; }));
    };
    ASSERT_TRUE(serveUntil([&] { return finished == 2; }));
    // Two downloads failed but only one box came up: a failure during an open box is not shown.
    ASSERT_EQ(fakes.messages.shown.size(), 1u) << fakes.messages.texts().join(QLatin1Char('\n')).toStdString();

    // Once it is closed, the next failure has a box of its own.
    form->Timer1Timer();
    ASSERT_TRUE(serveUntil([&] { return fakes.messages.shown.size() == 2; }));
    for (const kd::fakes::ShownMessage& box : fakes.messages.shown) {
        EXPECT_EQ(box.caption, QStringLiteral("ヨミトル"));
        EXPECT_EQ(box.icon, kd::MessageIcon::Error);
        EXPECT_TRUE(box.text.contains(QStringLiteral("/society.txt"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("aaa…aaa"))) << box.text.toStdString();
        // Split at blanks and line breaks, no word of the message may be longer than 60
        // characters, the limit that keeps the box narrow.
        for (const QString& word : box.text.split(QRegularExpression(QStringLiteral("\\s"))))
            EXPECT_LE(word.size(), 60) << word.toStdString();
    }
}

TEST_F(NewsWindowTest, HostileHeadlinesReachNothingButTheirPictures)
{
    // A second listener on this computer that a hostile page names for every kind of resource a
    // browser would fetch; it answers each with a move to a third.
    ScriptedServer elsewhere;
    ScriptedServer listener;
    const QByteArray to = listener.address().toLatin1();
    // Only redirect.png is sent on, to the other server. A request arriving there would mean that
    // the redirect was followed.
    listener.answer = [&](const QString& path) -> ScriptedServer::Answer {
        if (path == QLatin1String("/redirect.png"))
            return {"HTTP/1.1 302 Found\r\nLocation: " + elsewhere.address().toLatin1() + "/moved.png\r\nContent-Length: 0\r\n\r\n",
                    true};
        return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true};
    };
    // One path for each way a page can name a resource, so that the list of requests tells which
    // of them were used. The @ before a path stands for the listener's address, whose port is
    // known only at run time.
    QByteArray page =
        "<IMG SRC=\"@/img.png\"><img src=@/img2.png srcset=\"@/srcset.png 2x\">"
        "<picture><source srcset=\"@/source.png\"><img src=\"@/img3.png\"></picture>"
        "<IMG SRC=\"@/redirect.png\">"
        "<div style=\"background:url(@/cssbg.png)\">x</div><body background=\"@/body.png\">"
        "<table background=\"@/table.png\"><tr><td background=\"@/td.png\">t</td></tr></table>"
        "<link rel=stylesheet href=\"@/style.css\">"
        "<style>@import url(@/import.css); @font-face{font-family:f;src:url(@/font.woff)} body{background:url(@/stylebg.png)}</style>"
        "<video src=\"@/video.mp4\" autoplay></video><audio src=\"@/audio.mp3\" autoplay></audio><bgsound src=\"@/bgsound.wav\">"
        "<embed src=\"@/embed.swf\"><object data=\"@/object.bin\"></object><applet code=x codebase=\"@/applet\"></applet>"
        "<link rel=prefetch href=\"@/prefetch\"><link rel=preload href=\"@/preload.png\" as=image>"
        "<link rel=dns-prefetch href=\"@/dns\"><link rel=icon href=\"@/favicon.ico\">"
        "<input type=image src=\"@/input.png\">"
        "<svg><image href=\"@/svg.png\"/><image xlink:href=\"@/svg2.png\"/></svg>"
        "<noscript><img src=\"@/noscript.png\"></noscript>"
        "<base href=\"@/base/\"><img src=\"relative.png\">"
        "<iframe src=\"@/iframe.htm\"></iframe><frameset><frame src=\"@/frame.htm\"></frameset>"
        "<meta http-equiv=refresh content=\"0;url=@/refresh\"><script src=\"@/script.js\"></script>"
        "<a href=\"@/link\" ping=\"@/ping\">link</a>";
    page.replace("@", to);
    // The link file carries the page whole; every headline adds a picture in small letters,
    // which the page builder does not cut.
    ASSERT_TRUE(writeBytes(served.filePath(QStringLiteral("link.txt")),
                           kd::cp932::encode(QStringLiteral("[テキスト]\r\n0=1\r\n1=")) + page + "\r\n"));
    // All six keys of each category carry the extra picture, so it is in the page whatever the
    // draws.
    for (int c = 1; c <= 5; ++c) {
        QByteArray text = QByteArray("[") + kCategoryNames[c] + "]\r\n";
        for (int k = 1; k <= 6; ++k) text += QByteArray::number(k) + "=<A HREF=\"http://127.0.0.1:9/\">H<img src=" + to + "/headline.png>\r\n";
        ASSERT_TRUE(writeBytes(served.filePath(QLatin1String(kCategoryNames[c]) + ".txt"), text));
    }
    FileServer news(served.path());
    writeIni("[Form1]\r\nNewsServer=" + news.address().toLatin1() + "\r\n");
    make();
    form->show();
    ASSERT_TRUE(fetched());
    // Only the src of img tags is fetched. The srcset entries, backgrounds, styles, media, frames,
    // scripts and the relative address after the base tag are absent from the set.
    const QSet<QString> pictures = {"/img.png", "/img2.png", "/img3.png", "/redirect.png", "/headline.png"};
    ASSERT_TRUE(serveUntil([&] {
        // First all the expected pictures must have been asked for, then the fetching must have
        // ended; stopping earlier could miss an unwanted request.
        return QSet<QString>(listener.requests.begin(), listener.requests.end()).contains(pictures)
               && !form->browser()->pictureFetch()->isRunning();
    })) << listener.requests.join(' ').toStdString();
    // As sets, so that headline.png may be asked for more than once; equality also rules out a
    // request for anything else.
    EXPECT_EQ(QSet<QString>(listener.requests.begin(), listener.requests.end()), pictures)
        << listener.requests.join(' ').toStdString();
    EXPECT_TRUE(elsewhere.requests.isEmpty()) << elsewhere.requests.join(' ').toStdString();
    // No address was handed to the system's browser either, since nobody clicked a link.
    EXPECT_TRUE(fakes.urls.opened.empty());
}

TEST_F(NewsWindowTest, APageFromMegabyteNewsFilesShowsWithinASecond)
{
    // Every news file just under the download limit: six headlines of some 160 KB each in every
    // category file, and a link of as much markup as a file holds.
    writeIni("[Form1]\r\n0=1\r\n");
    // Two bytes a character in code page 932 make 160,000 bytes a headline, and six of them
    // 960,000, just below the 1,048,576 checked further down.
    const QByteArray headline = kd::cp932::encode(QString(80000, QChar(0x898B)));  // 見 ×80,000
    for (int c = 1; c <= 5; ++c) {
        QByteArray text = QByteArray("[") + kCategoryNames[c] + "]\r\n";
        for (int k = 1; k <= 6; ++k) text += QByteArray::number(k) + "=<A HREF=\"http://127.0.0.1:9/\">" + headline + "\r\n";
        ASSERT_LT(text.size(), 1024 * 1024);
        ASSERT_TRUE(writeBytes(dir.filePath(QLatin1String(kCategoryNames[c]) + ".ini"), text));
    }
    // The markup is 12 bytes long, so 80,000 repeats give 960,000 bytes: many short tags instead
    // of one long run of text.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("link.ini")),
                           kd::cp932::encode(QStringLiteral("[テキスト]\r\n0=1\r\n1=")) + QByteArray("<B>x</B><BR>").repeated(80000) + "\r\n"));
    make();
    form->show();

    // Taken after the window is up, so that only building, loading and drawing the page are
    // measured.
    const double before = threadCpuMs();
    form->BuildNewsPage();
    // Grabbing the widget forces layout and painting now; without it that work would wait for the
    // event loop and escape the measurement.
    const QImage shown = form->browser()->page()->grab().toImage();  // laid out and drawn
    const double took = threadCpuMs() - before;
    // Each headline and link is the page's at its first kMaxValueChars characters.
    EXPECT_LT(QFileInfo(dir.filePath(QStringLiteral("temp.htm"))).size(), 55 * 2 * kMaxValueChars + 20000);
    EXPECT_FALSE(shown.isNull());
    EXPECT_LT(took, 1000) << took << " ms";
}
