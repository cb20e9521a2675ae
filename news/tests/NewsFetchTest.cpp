// The download of the news files from real HTTP servers on 127.0.0.1: the seven paths in order,
// and every way a file can fail, each keeping the old file and ending the fetch there.

#include "HttpTestServers.h"
#include "NewsFetch.h"
#include "NewsPage.h"
#include "PictureFetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace kd::news;
using namespace kd::news::testing;

namespace {

// Runs whole downloads against local servers and then looks at three things: the outcome, the
// requests the server saw and the files left in the local folder. The fixture puts a new text on
// the server side and an old one on the local side under each name, so the content of a local file
// tells whether it was replaced. Tests with a real file server cover success and a missing file;
// scripted answers cover broken, oversized, stalled and endless ones. All of it depends on the
// event loop being served, since requests, timeouts and deferred deletions move only then. The
// last test does the same for a list of pictures, where a failure is skipped instead of ending the
// run.
const QStringList kPaths = {"/society.txt", "/politics.txt", "/market.txt", "/industry.txt",
                            "/foreign.txt", "/economy.txt", "/link.txt"};

// The name is part of the text, so a body stored under another file's name would be noticed.
// "society" gives a [society] line and a 1= line ending in society.
QByteArray bodyOf(const QString& name) { return "[" + name.toLatin1() + "]\r\n1=<A HREF=\"u\">" + name.toLatin1() + "\r\n"; }

void ensureApplication()
{
    // Both the fixture and the picture test call this, and a process may have only one application
    // object.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // both must outlast this function.
        static int argc = 1;
        static char name[] = "news_core_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// Calls onDelivery when an event of the given type is about to be delivered to target.
class DeliveryWatch : public QObject {
public:
    // Watches from outside by an event filter, which Qt removes by itself when the watch is
    // destroyed.
    DeliveryWatch(QObject* target, QEvent::Type type, std::function<void()> onDelivery)
        : type_(type), onDelivery_(std::move(onDelivery))
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The filter runs before the target sees the event. The callback is taken out of the
        // member before it is called, so it runs once at most, even if it causes further events of
        // the same type.
        if (e->type() == type_ && onDelivery_) std::exchange(onDelivery_, nullptr)();
        // Lets the event go on to the target; answering true would swallow it, and a watched
        // deletion would not take place.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> onDelivery_;
};

}  // namespace

class NewsFetchTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so the application exists by the time the NewsFetch
    // member is constructed.
    static void SetUpTestSuite() { ensureApplication(); }

    QTemporaryDir served;  // what the server has
    QTemporaryDir local;   // the program's folder
    NewsFetch fetch;
    int finished = 0;

    void SetUp() override
    {
        QObject::connect(&fetch, &NewsFetch::finished, [this] { ++finished; });
        // The server has the files as .txt and the local folder as .ini; the fetch has to change
        // the ending as well as copy the bytes.
        for (const char* name : kNewsFiles) {
            const QString n = QLatin1String(name);
            ASSERT_TRUE(writeBytes(served.filePath(n + ".txt"), bodyOf(n)));
            ASSERT_TRUE(writeBytes(local.filePath(n + ".ini"), "old " + n.toLatin1()));
        }
    }
    QByteArray localFile(const char* name) const { return readBytes(local.filePath(QLatin1String(name) + ".ini")); }
    // Starts a fetch and serves events until it ends. True means only that it ended, in success or
    // failure, so callers still check outcome(); false means that start refused or the time ran
    // out.
    bool run(const QString& server, int ms = 15000)
    {
        // Cleared before start, so that a signal sent while start is still running counts too, and
        // a second run in the same test doesn't see the first one's count.
        finished = 0;
        if (!fetch.start(server, local.path())) return false;
        return serveUntil([this] { return finished > 0; }, ms);
    }
};

TEST_F(NewsFetchTest, StoresTheSevenFilesInTheirOrder)
{
    FileServer server(served.path());
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(run(server.address()));
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Done) << fetch.errorString().toStdString();
    EXPECT_EQ(finished, 1);
    // Comparing the whole list checks the order and also that no path was asked for twice.
    EXPECT_EQ(server.requests(), kPaths);
    for (const char* name : kNewsFiles) EXPECT_EQ(localFile(name), bodyOf(QLatin1String(name))) << name;
    EXPECT_EQ(fetch.stored().size(), 7);
    EXPECT_FALSE(fetch.isRunning());
}

TEST_F(NewsFetchTest, TheNetworkIsLetGoAfterAFetchAndMadeAgainForTheNext)
{
    FileServer server(served.path());
    ASSERT_TRUE(server.isRunning());
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(run(server.address())) << round;
        EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Done) << round;
        // The server's log covers both rounds, so the count is 7 after the first and 14 after the
        // second.
        EXPECT_EQ(server.requests().size(), 7 * round);
        // The network is still held for a moment after finished and goes only once more events are
        // served, hence the wait.
        EXPECT_TRUE(serveUntil([] { return !networkHeld(); })) << round;
    }
}

TEST_F(NewsFetchTest, ARequestMadeAsTheNetworkIsLetGoRunsToItsEnd)
{
    FileServer server(served.path());
    ASSERT_TRUE(run(server.address()));
    // The manager is a child of the application and at this point still waits for its deletion. It
    // must be looked up before any more events are served, or it would be gone.
    QNetworkAccessManager* old = QCoreApplication::instance()->findChild<QNetworkAccessManager*>();
    ASSERT_NE(old, nullptr);

    // The next request is made the moment the manager's deletion is delivered, as one started
    // between the deletion's being asked for and its coming.
    HttpGet get;
    int ends = 0;
    QObject::connect(&get, &HttpGet::finished, [&] { ++ends; });
    // The callback runs inside the delivery of the deletion, while the old manager still exists
    // but is certain to go right after.
    DeliveryWatch watch(old, QEvent::DeferredDelete, [&] {
        EXPECT_TRUE(get.start(QUrl(server.address() + QStringLiteral("/society.txt")), HttpLimits()));
    });
    // Serving events does both jobs here: it delivers the deletion, which starts the request, and
    // then carries that request to its end.
    ASSERT_TRUE(serveUntil([&] { return ends > 0; }, 15000));
    EXPECT_TRUE(get.ok()) << get.error().toStdString();
    EXPECT_EQ(get.body(), bodyOf(QStringLiteral("society")));
}

TEST_F(NewsFetchTest, ANotFoundFileKeepsItsOldCopyAndEndsTheFetch)
{
    // market is the third of the seven, so two files are replaced, the third fails and the last
    // four are never asked for.
    QFile::remove(served.filePath(QStringLiteral("market.txt")));
    FileServer server(served.path());
    ASSERT_TRUE(run(server.address()));
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed);
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("/market.txt"))) << fetch.errorString().toStdString();
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("404"))) << fetch.errorString().toStdString();
    // The failing path itself is in the log, hence three entries and not two.
    EXPECT_EQ(server.requests(), kPaths.mid(0, 3));
    EXPECT_EQ(localFile("society"), bodyOf(QStringLiteral("society")));
    EXPECT_EQ(localFile("politics"), bodyOf(QStringLiteral("politics")));
    EXPECT_EQ(localFile("market"), QByteArray("old market"));
    EXPECT_EQ(localFile("industry"), QByteArray("old industry"));
    EXPECT_EQ(localFile("link"), QByteArray("old link"));
}

TEST_F(NewsFetchTest, FailuresKeepTheOldFile)
{
    // Each row is one complete raw answer, sent for whatever path is asked for and followed by
    // closing the connection.
    struct Row {
        const char* name;
        ScriptedServer::Answer answer;
        const char* error;  // a part of the message
    };
    // Five times the limit of 1000 set below. In the chunked row its size appears in hex: 1388 is
    // 5000. The rows without a Content-Length can be caught only by counting the bytes as they
    // arrive. The cut rows promise more than they send: 100 bytes against 11, and hex 10, or 16,
    // against 9.
    const QByteArray big(5000, 'x');
    const Row rows[] = {
        {"server error", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nfail", true}, "500"},
        {"answer cut short", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[society]\r\n", true}, ""},
        {"announced too large", {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + big, true}, "大きすぎます"},
        {"too large without a length", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, true}, "大きすぎます"},
        {"chunked and too large",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1388\r\n" + big + "\r\n0\r\n\r\n", true}, "大きすぎます"},
        {"chunked and cut", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n[society]", true}, ""},
        {"no HTTP at all", {"garbage\r\n\r\n", true}, ""},
        {"redirected to another server",
         {"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/society.txt\r\nContent-Length: 0\r\n\r\n", true}, ""},
    };
    for (const Row& r : rows) {
        // A new server for each row starts with an empty request list, so the checks below see
        // this row's requests alone.
        ScriptedServer server;
        server.answer = [&](const QString&) { return r.answer; };
        NewsFetch::Limits limits;
        limits.maxBytes = 1000;
        limits.idleTimeoutMs = 3000;
        fetch.setLimits(limits);
        ASSERT_TRUE(run(server.address())) << r.name;
        EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed) << r.name;
        EXPECT_TRUE(fetch.errorString().contains(QString::fromUtf8(r.error))) << r.name << ": "
                                                                               << fetch.errorString().toStdString();
        // Every row fails on the first file, so the old text must survive all the rows, including
        // those where part of a body had already arrived.
        EXPECT_EQ(localFile("society"), QByteArray("old society")) << r.name;
        // No file after the failing one is asked for (Qt may ask for that one again after a
        // connection that closed without an answer).
        EXPECT_GE(server.requests.size(), 1) << r.name;
        // Holds only if every request was for the first file, however often it was repeated.
        EXPECT_EQ(server.requests.filter(QStringLiteral("/society.txt")).size(), server.requests.size()) << r.name;
        EXPECT_EQ(finished, 1) << r.name;
    }
}

TEST_F(NewsFetchTest, AStalledServerTimesOut)
{
    ScriptedServer server;
    // The first file succeeds and the second never gets an answer, so the timeout strikes in the
    // middle of a fetch.
    server.answer = [](const QString& path) {
        return path == QLatin1String("/society.txt") ? ScriptedServer::ok("[society]\r\n") : ScriptedServer::stall();
    };
    NewsFetch::Limits limits;
    limits.idleTimeoutMs = 400;
    fetch.setLimits(limits);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run(server.address(), 5000));
    // Far above the idle limit of 400 ms but below the 5000 ms that run would wait, so it is the
    // fetch that gave up and not the test.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed);
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("/politics.txt")));
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("時間内"))) << fetch.errorString().toStdString();
    // Files are stored one by one: what arrived before the failure stays, and is not rolled back.
    EXPECT_EQ(localFile("society"), QByteArray("[society]\r\n"));
    EXPECT_EQ(localFile("politics"), QByteArray("old politics"));
}

TEST_F(NewsFetchTest, ATrickleThatNeverEndsHitsTheFileTime)
{
    // A byte now and then keeps the idle time from running out; the file's whole time does not.
    ScriptedServer server;
    // Sends the headers alone and keeps the connection open; the loop below supplies the body.
    server.answer = [](const QString&) {
        return ScriptedServer::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", false};
    };
    NewsFetch::Limits limits;
    // With a byte about every 100 ms the idle limit of 500 is never reached, and some 12 bytes of
    // the 1000 arrive in 1200 ms, so the file can't complete either. Only the limit for the whole
    // file is left to end it.
    limits.idleTimeoutMs = 500;
    limits.fileTimeoutMs = 1200;
    fetch.setLimits(limits);
    // Not through run(), because the test has to send bytes while the fetch is going on.
    ASSERT_TRUE(fetch.start(server.address(), local.path()));
    QElapsedTimer t;
    t.start();
    // The server notes a request and writes its headers in the same handler, so once the list is
    // filled the headers have gone out. Bytes sent earlier would land in front of the status line.
    ASSERT_TRUE(serveUntil([&] { return !server.requests.isEmpty(); }, 5000));
    while (finished == 0 && t.elapsed() < 5000) {
        server.sendToAll("x");
        serveFor(100);
    }
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed);
    // The clock starts a little after the fetch does, so the lower bound lies under the 1200 ms
    // limit.
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("時間内"))) << fetch.errorString().toStdString();
    EXPECT_EQ(localFile("society"), QByteArray("old society"));
}

TEST_F(NewsFetchTest, AbortEndsTheFetchAndKeepsTheFile)
{
    ScriptedServer server;
    server.answer = [](const QString&) { return ScriptedServer::stall(); };
    ASSERT_TRUE(fetch.start(server.address(), local.path()));
    // Waits until the request has reached the server, so that the abort hits a transfer under way.
    ASSERT_TRUE(serveUntil([&] { return !server.requests.isEmpty(); }, 5000));
    EXPECT_TRUE(fetch.isRunning());
    // The refused start leaves the running fetch alone: the server still counts one request at the
    // end.
    EXPECT_FALSE(fetch.start(server.address(), local.path()));  // one fetch at a time
    fetch.abort();
    EXPECT_FALSE(fetch.isRunning());
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Aborted);
    // No events are served between abort() and this check, so finished is sent from within abort()
    // itself.
    EXPECT_EQ(finished, 1);
    // Gives a late second signal or a request for the next file the chance to show up.
    serveFor(200);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(localFile("society"), QByteArray("old society"));
}

TEST_F(NewsFetchTest, AnAddressThatIsNotAWebAddressFailsAtOnce)
{
    for (const char* address : {"ftp://127.0.0.1", "", "127.0.0.1:80", "file:///tmp"}) {
        // start doesn't refuse such an address: it answers true, and the failure comes through
        // finished and outcome() like any other. A host and port without a scheme count as wrong
        // too.
        ASSERT_TRUE(run(QString::fromLatin1(address), 3000)) << address;
        EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed) << address;
        EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("http または https"))) << address;
        EXPECT_EQ(localFile("society"), QByteArray("old society"));
    }
}

TEST_F(NewsFetchTest, NothingListensThere)
{
    quint16 freePort;
    {
        // Port 0 lets the system choose a free port; the probe closes at the end of the block,
        // which leaves a port number with no listener behind it.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        freePort = probe.serverPort();
    }
    ASSERT_TRUE(run(QStringLiteral("http://127.0.0.1:%1").arg(freePort)));
    EXPECT_EQ(fetch.outcome(), NewsFetch::Outcome::Failed);
    EXPECT_TRUE(fetch.errorString().contains(QStringLiteral("/society.txt")));
    EXPECT_EQ(localFile("society"), QByteArray("old society"));
}

// The pictures of a page: their addresses in order, each through the same bounded request.
TEST(PictureFetch, FetchesInOrderAndPassesOverWhatFails)
{
    // This test has no fixture to create the application, and the servers below need one.
    ensureApplication();
    ScriptedServer elsewhere;
    ScriptedServer server;
    // One byte over the limit, the smallest size that must be refused.
    const QByteArray big(kMaxPictureBytes + 1, 'x');
    server.answer = [&](const QString& path) -> ScriptedServer::Answer {
        if (path == QLatin1String("/a.png")) return ScriptedServer::ok("A");
        if (path == QLatin1String("/b.png")) return ScriptedServer::ok("B");
        if (path == QLatin1String("/big.png")) return ScriptedServer::ok(big);
        if (path == QLatin1String("/away.png"))
            return {"HTTP/1.1 302 Found\r\nLocation: " + elsewhere.address().toLatin1()
                        + "/away.png\r\nContent-Length: 0\r\n\r\n",
                    true};
        return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true};
    };
    const QString at = server.address();
    // The position in this list is the number reported with each picture. The ftp and file
    // addresses stand between good ones, to show that they are passed over without a request.
    const QList<QUrl> addresses = {QUrl(at + "/a.png"),       QUrl("ftp://127.0.0.1/x.png"), QUrl(at + "/missing.png"),
                                   QUrl(at + "/big.png"),     QUrl(at + "/away.png"),        QUrl("file:///etc/hostname"),
                                   QUrl(at + "/b.png")};
    PictureFetch fetch;
    std::vector<std::pair<int, QByteArray>> fetched;
    int idle = 0;
    QObject::connect(&fetch, &PictureFetch::fetched, [&](int i, const QByteArray& b) { fetched.emplace_back(i, b); });
    QObject::connect(&fetch, &PictureFetch::idle, [&] { ++idle; });
    fetch.start(addresses);
    ASSERT_TRUE(serveUntil([&] { return idle == 1; }));
    // Skipped pictures don't shift the numbers: /b.png keeps its place 6 although it is only the
    // second to arrive.
    EXPECT_EQ(fetched, (std::vector<std::pair<int, QByteArray>>{{0, "A"}, {6, "B"}}));
    // Five requests for seven addresses, with the failed ones asked for once and not repeated.
    EXPECT_EQ(server.requests, (QStringList{"/a.png", "/missing.png", "/big.png", "/away.png", "/b.png"}));
    EXPECT_TRUE(elsewhere.requests.isEmpty());  // no redirect to another server

    // Stopped, nothing more comes.
    server.answer = [](const QString&) { return ScriptedServer::stall(); };
    fetched.clear();
    fetch.start({QUrl(at + "/a.png"), QUrl(at + "/b.png")});
    // Five requests from before plus /a.png make six. /b.png is not asked for while /a.png is
    // unanswered, as pictures are fetched one at a time.
    ASSERT_TRUE(serveUntil([&] { return server.requests.size() == 6; }));
    EXPECT_TRUE(fetch.isRunning());
    fetch.stop();
    EXPECT_FALSE(fetch.isRunning());
    serveFor(200);
    EXPECT_TRUE(fetched.empty());
    // Still the 1 from the first list: stop() ends the work without sending idle.
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(server.requests.size(), 6);
}
