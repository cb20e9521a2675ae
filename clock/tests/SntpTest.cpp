// SNTP datagrams and the exchange against a time server on 127.0.0.1.

#include "FakeTimeServer.h"
#include "Sntp.h"
#include "SntpExchange.h"
#include "Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kd::clock;
using kd::clock::testing::FakeTimeServer;
using kd::clock::testing::ntpReply;
using kd::fakes::waitFor;

TEST(SntpPacket, RequestIsClientModeVersionOne)
{
    const QByteArray r = sntpRequest();
    ASSERT_EQ(r.size(), 48);
    EXPECT_EQ(quint8(r[0]), 0x0B);
    EXPECT_EQ(r.mid(1), QByteArray(47, '\0'));
}

TEST(SntpPacket, RepliesThatMustNotSetTheClock)
{
    struct Row {
        const char* name;
        QByteArray reply;
        ReplyCheck expected;
    };
    const Row rows[] = {
        {"valid", ntpReply(0xC7619A00, 0x80000000), ReplyCheck::Ok},
        {"longer than 48 bytes", ntpReply(0xC7619A00, 0, 4, 2, 0, 68), ReplyCheck::Ok},
        {"leap second announced", ntpReply(0xC7619A00, 0, 4, 2, 1), ReplyCheck::Ok},
        {"47 bytes", ntpReply(0xC7619A00, 0, 4, 2, 0, 47), ReplyCheck::TooShort},
        {"empty", QByteArray(), ReplyCheck::TooShort},
        {"client mode echoed", ntpReply(0xC7619A00, 0, 3), ReplyCheck::NotServer},
        {"broadcast mode", ntpReply(0xC7619A00, 0, 5), ReplyCheck::NotServer},
        {"symmetric mode", ntpReply(0xC7619A00, 0, 1), ReplyCheck::NotServer},
        {"leap indicator 3", ntpReply(0xC7619A00, 0, 4, 2, 3), ReplyCheck::Unsynchronized},
        {"kiss-o'-death", ntpReply(0xC7619A00, 0, 4, 0), ReplyCheck::KissOfDeath},
        {"zero transmit time", ntpReply(0, 0), ReplyCheck::NoTransmitTime},
    };
    for (const Row& r : rows) EXPECT_EQ(checkReply(r.reply), r.expected) << r.name;
    // Only a zero fraction and zero seconds together mean "no time".
    EXPECT_EQ(checkReply(ntpReply(0, 1)), ReplyCheck::Ok);
}

TEST(SntpPacket, TransmitTimeToUtc)
{
    struct Row {
        const char* name;
        quint32 seconds, fraction;
        const char* utc;  // ISO 8601 with milliseconds
    };
    const Row rows[] = {
        {"2006 with half a second", 0xC7619A00, 0x80000000, "2006-01-01T00:00:00.500Z"},
        {"whole second", 0xC7619A00, 0, "2006-01-01T00:00:00.000Z"},
        {"fraction rounds to the nearest ms", 0xC7619A00, 0x0020C49C, "2006-01-01T00:00:00.001Z"},
        {"fraction just below a second", 0xC7619A00, 0xFFFFFFFF, "2006-01-01T00:00:01.000Z"},
        {"1970", 2208988800u, 0, "1970-01-01T00:00:00.000Z"},
        {"last second of era 0", 0xFFFFFFFF, 0, "2036-02-07T06:28:15.000Z"},
        {"first second of era 1", 0, 0x80000000, "2036-02-07T06:28:16.500Z"},
        {"2040 in era 1", 0x0754FD00, 0, "2040-01-01T00:00:00.000Z"},
        {"last second before 2104 wraps back", 0x7FFFFFFF, 0, "2104-02-26T09:42:23.000Z"},
        {"first value of the 1968 half", 0x80000000, 0, "1968-01-20T03:14:08.000Z"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ntpToUtc({r.seconds, r.fraction}).toString(Qt::ISODateWithMs).toStdString(), r.utc)
            << r.name;
    EXPECT_EQ(transmitTime(ntpReply(0x01020304, 0xA0B0C0D0)).seconds, 0x01020304u);
    EXPECT_EQ(transmitTime(ntpReply(0x01020304, 0xA0B0C0D0)).fraction, 0xA0B0C0D0u);
}

class SntpExchangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "clock_core_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    FakeTimeServer server;
    SntpExchange exchange;

    void SetUp() override
    {
        exchange.setServerPort(server.port());
        exchange.setTimeout(3000);
    }
    bool run(const QString& host = QStringLiteral("127.0.0.1"))
    {
        finished = 0;
        QObject::connect(&exchange, &SntpExchange::finished, [this] { ++finished; });
        if (!exchange.start(host)) return false;
        return waitFor([this] { return finished > 0; }, 10000);
    }
    int finished = 0;
};

TEST_F(SntpExchangeTest, AValidReplyEndsTheWait)
{
    server.answers.push_back({ntpReply(0xC7619A00, 0x80000000)});
    ASSERT_TRUE(run());
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0], sntpRequest());
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply);
    EXPECT_EQ(exchange.reply(), ntpReply(0xC7619A00, 0x80000000));
    EXPECT_FALSE(exchange.isWaiting());
    EXPECT_EQ(finished, 1);
}

TEST_F(SntpExchangeTest, IgnoredRepliesDoNotEndTheWait)
{
    const QByteArray good = ntpReply(0xC7619A00, 0);
    struct Row {
        const char* name;
        FakeTimeServer::Answer bad;
    };
    const Row rows[] = {
        {"from another port", {ntpReply(0xC7619B00, 0), true}},
        {"short", {ntpReply(0xC7619B00, 0, 4, 2, 0, 47)}},
        {"kiss-o'-death", {ntpReply(0xC7619B00, 0, 4, 0)}},
        {"zero transmit time", {ntpReply(0, 0)}},
        {"client mode", {ntpReply(0xC7619B00, 0, 3)}},
        {"unsynchronized", {ntpReply(0xC7619B00, 0, 4, 2, 3)}},
    };
    for (const Row& r : rows) {
        server.answers = {r.bad, {good}};
        ASSERT_TRUE(run()) << r.name;
        EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply) << r.name;
        EXPECT_EQ(exchange.reply(), good) << r.name;
    }
}

TEST_F(SntpExchangeTest, NoAcceptableReplyGivesUpAfterTheTimeout)
{
    server.answers = {{ntpReply(0xC7619B00, 0, 4, 0)}, {ntpReply(0xC7619B00, 0), true}};
    exchange.setTimeout(300);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run());
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::NoReply);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(exchange.reply().isEmpty());
}

TEST_F(SntpExchangeTest, ASecondStartWhileWaitingIsRefused)
{
    exchange.setTimeout(200);
    ASSERT_TRUE(exchange.start(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(exchange.start(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(waitFor([this] { return !exchange.isWaiting(); }, 3000));
    EXPECT_EQ(server.requests.size(), 1u);
    // Once it is over, the next one may start.
    server.answers.push_back({ntpReply(0xC7619A00, 0)});
    ASSERT_TRUE(run());
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply);
}

TEST_F(SntpExchangeTest, AnUnknownHostFailsWithoutWaiting)
{
    exchange.setTimeout(8000);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run(QStringLiteral("no such host")));  // refused without asking a name server
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::HostNotFound);
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_TRUE(server.requests.empty());
}
