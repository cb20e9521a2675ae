// The news window on Qt's offscreen platform, with the message boxes and the browser faked and
// the news server a real HTTP server on 127.0.0.1.

#include "HttpTestServers.h"
#include "KdNews1.h"
#include "NewsPage.h"
#include "NewsPictures.h"
#include "TImage.h"
#include "UIWebBrowser.h"
#include "WebEngineBrowser.h"
#include "testing/Fakes.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::news;
using namespace kd::news::testing;

namespace {

QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdNews")); }
QString dataFolder() { return QDir(QStringLiteral(KD_NEWS_TEST_DATA)).filePath(QStringLiteral("news")); }

}  // namespace

class NewsWindowTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;     // the program's folder
    QTemporaryDir served;  // the news server's files
    std::unique_ptr<TKdNews1> form;
    int loads = 0;

    void SetUp() override
    {
        setBrowserEngineMaker(&makeWebEngineBrowser);  // the engine linked in, not the module
        for (const char* picture : {kTalkingPictureFile, kQuietPictureFile, kTrayIconFile, kAboutPictureFile})
            ASSERT_TRUE(QFile::copy(QDir(suiteFolder()).filePath(QLatin1String(picture)),
                                    dir.filePath(QLatin1String(picture))));
        for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), served.filePath(f.completeBaseName() + QStringLiteral(".txt"))));
    }
    void TearDown() override
    {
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

    void make(int idleTimeoutMs = 5000)
    {
        TKdNews1::Setup setup;
        setup.folder = dir.path();
        setup.settingsFile = iniPath();
        setup.fetchLimits.idleTimeoutMs = idleTimeoutMs;
        form = std::make_unique<TKdNews1>(setup);
        QObject::connect(form->browser(), &TUIWebBrowser::pageLoaded, [this](bool ok) { loads += ok ? 1 : 0; });
    }
    bool fetched() { return serveUntil([&] { return !form->http()->isRunning() && form->buildCount() > 0; }); }
    QAction* action(const char* name) { return form->action(QLatin1String(name)); }
};

TEST_F(NewsWindowTest, FirstStartDownloadsBuildsAndShowsThePage)
{
    FileServer server(served.path());
    ASSERT_TRUE(server.isRunning());
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    make();
    EXPECT_TRUE(form->http()->isRunning());  // the download starts with the window
    form->show();
    ASSERT_TRUE(fetched());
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
    EXPECT_EQ(form->browser()->geometry(), QRect(45, 38, 245, 136));
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.texts().join(' ').toStdString();

    // The page of this build, and the browser showing it.
    EXPECT_EQ(page(), pageBytes(form->pages().Memo2));
    EXPECT_EQ(page().count("\r\n"), 282);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("temp_w.htm"))).count("\r\n"), 222);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("society.ini"))), readBytes(served.filePath(QStringLiteral("society.txt"))));
    ASSERT_TRUE(serveUntil([&] { return loads > 0; }, 20000));
    EXPECT_EQ(form->browser()->engine()->url(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("temp.htm"))));
}

TEST_F(NewsWindowTest, TheStartupSkipShowsTheOldPageAndIsWrittenBackAsZero)
{
    FileServer server(served.path());
    writeIni("[Form1]\r\n0=1\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("temp.htm")), "<HTML>old page</HTML>\r\n"));
    make();
    form->show();
    ASSERT_TRUE(serveUntil([&] { return loads > 0; }, 20000));
    EXPECT_FALSE(form->http()->isRunning());
    EXPECT_EQ(form->buildCount(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(page(), QByteArray("<HTML>old page</HTML>\r\n"));
    form->close();
    EXPECT_EQ(form->saveCount(), 1);
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\n0=0\r\n"));
}

TEST_F(NewsWindowTest, QuietModeSurvivesARestart)
{
    writeIni("[Form1]\r\n0=1\r\n3=1\r\n");
    make();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->quietImage()->isVisible());
    EXPECT_FALSE(form->talkingImage()->isVisible());
    EXPECT_EQ(action("N15")->text(), QStringLiteral("喋って (&S)"));
    EXPECT_EQ(form->browser()->height(), 0);
    EXPECT_FALSE(form->browser()->BrowserVisible());
    // The cloud's place lets clicks through while quiet.
    EXPECT_FALSE(form->mask().contains(QPoint(150, 100)));
    EXPECT_TRUE(form->mask().contains(QPoint(175, 250)));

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
    form->Exit1Click();
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\n3=1\r\n"));
}

TEST_F(NewsWindowTest, AutomaticUpdateEveryThirtyMinutes)
{
    FileServer server(served.path());
    writeIni("[Form1]\r\n0=1\r\n2=1\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    make();
    EXPECT_TRUE(action("N301")->isChecked());
    EXPECT_TRUE(form->updateTimer()->isActive());
    EXPECT_EQ(form->updateTimer()->interval(), 1800000);
    form->N301Click();
    EXPECT_FALSE(action("N301")->isChecked());
    EXPECT_FALSE(form->updateTimer()->isActive());
    form->N301Click();
    EXPECT_TRUE(form->updateTimer()->isActive());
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
    for (const QFileInfo& f : QDir(dataFolder()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), dir.filePath(f.fileName())));
    make();
    QColorDialog* dialog = form->colorDialog();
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
        EXPECT_EQ(dialog->currentColor(), QColor(18, 52, 86));
        dialog->reject();
    });
    form->C1Click();
    EXPECT_EQ(form->buildCount(), 1);

    answer(QColor(192, 220, 192), true);
    form->C1Click();
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("MoneyGreen"));
    EXPECT_TRUE(page().contains("body {color:#C0DCC0}"));
    form->close();
    EXPECT_TRUE(readBytes(iniPath()).contains("\r\nColor=MoneyGreen\r\n"));
}

TEST_F(NewsWindowTest, ADownloadErrorIsShownAndTheOldPageStays)
{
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
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(NewsWindowTest, OneDownloadAtATimeAndClosingAbortsIt)
{
    ScriptedServer server;
    server.answer = [](const QString&) { return ScriptedServer::stall(); };
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("society.ini")), "old"));
    make(60000);
    ASSERT_TRUE(serveUntil([&] { return server.requests.size() == 1; }));
    form->Timer1Timer();  // the timer while the download still runs
    serveFor(200);
    EXPECT_EQ(server.connections, 1);

    form->close();  // no waiting for the stalled server
    EXPECT_FALSE(form->http()->isRunning());
    EXPECT_EQ(form->http()->outcome(), NewsFetch::Outcome::Aborted);
    EXPECT_EQ(form->saveCount(), 1);
    serveFor(100);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("society.ini"))), QByteArray("old"));
}

TEST_F(NewsWindowTest, AColourChosenDuringADownloadIsBuiltWhenItEnds)
{
    ScriptedServer server;
    bool release = false;
    server.answer = [&](const QString& path) {
        return path == QLatin1String("/society.txt") && !release ? ScriptedServer::stall()
                                                                 : ScriptedServer::ok("[x]\r\n");
    };
    writeIni("[Form1]\r\nNewsServer=" + server.address().toLatin1() + "\r\n");
    make(800);
    QColorDialog* dialog = form->colorDialog();
    QTimer::singleShot(0, dialog, [=] {
        dialog->setCurrentColor(QColor(255, 0, 0));
        dialog->accept();
    });
    form->C1Click();
    EXPECT_EQ(form->settings().TextColor, QStringLiteral("Red"));
    EXPECT_TRUE(form->http()->isRunning());
    EXPECT_EQ(form->buildCount(), 0);  // not while the files are on their way
    // The stalled download fails; the colour still gets its page.
    ASSERT_TRUE(serveUntil([&] { return form->buildCount() == 1; }))
        << int(form->http()->outcome()) << form->http()->isRunning() << fakes.messages.texts().join(' ').toStdString();
    EXPECT_TRUE(page().contains("body {color:Red}"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
}
