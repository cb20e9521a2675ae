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
using kd::clock::testing::withOriginate;
using kd::fakes::waitFor;

// The request is compared byte by byte: 0x0B is leap indicator 0, version 1 and mode 3 (client),
// bytes 1 to 39 stay zero, and the transmit time fills bytes 40 to 47, seconds first, high byte
// first. A reply is later matched to its request by those last eight bytes.
TEST(SntpPacket, RequestCarriesARandomTransmitTime)
{
    const QByteArray r = sntpRequest({0x01020304, 0xA0B0C0D0});
    ASSERT_EQ(r.size(), 48);
    EXPECT_EQ(quint8(r[0]), 0x0B);
    EXPECT_EQ(r.mid(1, 39), QByteArray(39, '\0'));
    EXPECT_EQ(r.mid(40).toHex(), QByteArray("01020304a0b0c0d0"));

    // A new value every time, never zero.
    const NtpTimestamp a = randomTransmitTime(), b = randomTransmitTime();
    // Both halves must agree for two values to count as equal, so a match in the seconds or the
    // fraction alone does not fail the test.
    EXPECT_FALSE(a.seconds == b.seconds && a.fraction == b.fraction);
    EXPECT_FALSE(a.seconds == 0 && a.fraction == 0);
}

namespace {
// A reply datagram whose first byte carries the given version.
QByteArray withVersion(QByteArray reply, int version)
{
    // 0xC7 keeps the leap bits (6 and 7) and the mode bits (0 to 2) and clears the three version
    // bits between them. A reply from ntpReply starts with 0x1C (version 3, mode 4); version 4
    // turns it into 0x04 | 0x20 = 0x24. The version must lie in 0 to 7, or it spills into the leap
    // bits.
    reply[0] = char((quint8(reply[0]) & 0xC7) | version << 3);
    return reply;
}
}  // namespace

// Each row spoils one property of an otherwise acceptable reply, or sits on the edge of what is
// accepted, such as stratum 15 against 16 and 47 bytes against 48. The kiss-o'-death row without
// our originate time expects NotOurRequest, which pins an order: the originate time is checked
// before the stratum, so a refusal counts only when it answers our request.
TEST(SntpPacket, RepliesThatMustNotSetTheClock)
{
    const QByteArray request = sntpRequest({0xE1000000, 0x12345678});
    const QByteArray echo = request.mid(40, 8);
    auto answer = [&](const QByteArray& reply) { return withOriginate(reply, echo); };
    QByteArray otherRequest = echo;
    // Flipping the lowest bit turns the last byte from 0x78 into 0x79, so a comparison that leaves
    // out the end of the timestamp would accept this row.
    otherRequest[7] = char(otherRequest[7] ^ 1);
    struct Row {
        const char* name;
        QByteArray reply;
        ReplyCheck expected;
    };
    const Row rows[] = {
        {"valid", answer(ntpReply(0xC7619A00, 0x80000000)), ReplyCheck::Ok},
        {"longer than 48 bytes", answer(ntpReply(0xC7619A00, 0, 4, 2, 0, 68)), ReplyCheck::Ok},
        {"leap second announced", answer(ntpReply(0xC7619A00, 0, 4, 2, 1)), ReplyCheck::Ok},
        {"version 1, as asked", answer(withVersion(ntpReply(0xC7619A00, 0), 1)), ReplyCheck::Ok},
        {"version 4", answer(withVersion(ntpReply(0xC7619A00, 0), 4)), ReplyCheck::Ok},
        {"stratum 15", answer(ntpReply(0xC7619A00, 0, 4, 15)), ReplyCheck::Ok},
        {"47 bytes", answer(ntpReply(0xC7619A00, 0, 4, 2, 0, 47)), ReplyCheck::TooShort},
        {"empty", QByteArray(), ReplyCheck::TooShort},
        {"client mode echoed", answer(ntpReply(0xC7619A00, 0, 3)), ReplyCheck::NotServer},
        {"broadcast mode", answer(ntpReply(0xC7619A00, 0, 5)), ReplyCheck::NotServer},
        {"symmetric mode", answer(ntpReply(0xC7619A00, 0, 1)), ReplyCheck::NotServer},
        {"version 0", answer(withVersion(ntpReply(0xC7619A00, 0), 0)), ReplyCheck::BadVersion},
        {"version 5", answer(withVersion(ntpReply(0xC7619A00, 0), 5)), ReplyCheck::BadVersion},
        {"no originate time", ntpReply(0xC7619A00, 0), ReplyCheck::NotOurRequest},
        {"another request's time", withOriginate(ntpReply(0xC7619A00, 0), otherRequest),
         ReplyCheck::NotOurRequest},
        {"our time as its transmit time", withOriginate(ntpReply(0xE1000000, 0x12345678), QByteArray(8, '\0')),
         ReplyCheck::NotOurRequest},
        {"kiss-o'-death not for us", ntpReply(0xC7619A00, 0, 4, 0), ReplyCheck::NotOurRequest},
        {"kiss-o'-death", answer(ntpReply(0xC7619A00, 0, 4, 0)), ReplyCheck::KissOfDeath},
        {"leap indicator 3", answer(ntpReply(0xC7619A00, 0, 4, 2, 3)), ReplyCheck::Unsynchronized},
        {"stratum 16", answer(ntpReply(0xC7619A00, 0, 4, 16)), ReplyCheck::Unsynchronized},
        {"stratum 255", answer(ntpReply(0xC7619A00, 0, 4, 255)), ReplyCheck::Unsynchronized},
        {"zero transmit time", answer(ntpReply(0, 0)), ReplyCheck::NoTransmitTime},
    };
    for (const Row& r : rows) EXPECT_EQ(checkReply(r.reply, request), r.expected) << r.name;
    // Only a zero fraction and zero seconds together mean "no time".
    EXPECT_EQ(checkReply(answer(ntpReply(0, 1)), request), ReplyCheck::Ok);
    // Without a request nothing answers it.
    EXPECT_EQ(checkReply(answer(ntpReply(0xC7619A00, 0)), QByteArray()), ReplyCheck::NotOurRequest);
}

TEST(SntpPacket, KissCodes)
{
    // Stratum 0 marks the reply as a kiss-o'-death, and its code stands in bytes 12 to 15.
    // Replacing exactly as many bytes as the code has keeps the datagram at 48 bytes.
    auto kiss = [](const QByteArray& code) {
        QByteArray reply = ntpReply(0, 0, 4, 0);
        reply.replace(12, code.size(), code);
        return reply;
    };
    EXPECT_EQ(kissCode(kiss("RATE")), QStringLiteral("RATE"));
    EXPECT_EQ(kissCode(kiss("DENY")), QStringLiteral("DENY"));
    // The length is given because the literal contains zero bytes; without it the array would end
    // after 0x7F.
    EXPECT_EQ(kissCode(kiss(QByteArray("\x7f\x00\x00\x01", 4))), QString());  // an address, not a code
    EXPECT_EQ(kissCode(kiss("ra<E")), QString());
    // The code itself is still whole here, since only byte 47 is cut off; the short datagram alone
    // makes the result empty.
    EXPECT_EQ(kissCode(kiss("RATE").left(47)), QString());
}

// The top bit of the seconds picks the era: set, they count from 1900; clear, from
// 2036-02-07T06:28:16, where the 32-bit count wraps. The range therefore runs from 1968 to 2104.
// Fractions round to the nearest millisecond: 0x0020C49C is just over half a millisecond and gives
// .001, while 0xFFFFFFFF rounds to 1000 ms and carries into the next second.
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
    // All eight bytes differ, so a swapped byte order or a wrong offset shows up.
    EXPECT_EQ(transmitTime(ntpReply(0x01020304, 0xA0B0C0D0)).seconds, 0x01020304u);
    EXPECT_EQ(transmitTime(ntpReply(0x01020304, 0xA0B0C0D0)).fraction, 0xA0B0C0D0u);
}

// The lower limit is 1970. The fraction 0xFFBE76C8 rounds to 999 ms, keeping that row in 1969; a
// fraction close to a full second would round up into 1970 and be accepted. At the upper end the
// last value rounds to 09:42:24.000, which still passes, while one second later is refused.
TEST(SntpPacket, TimesTheClockCanTake)
{
    struct Row {
        const char* name;
        quint32 seconds, fraction;
        bool settable;
    };
    const Row rows[] = {
        {"first value of the 1968 half", 0x80000000, 0, false},
        {"last millisecond of 1969", 2208988799u, 0xFFBE76C8, false},
        {"1970", 2208988800u, 0, true},
        {"2006", 0xC7619A00, 0x80000000, true},
        {"first second of era 1", 0, 0, true},
        {"the very last value, rounded up", 0x7FFFFFFF, 0xFFFFFFFF, true},
    };
    for (const Row& r : rows) EXPECT_EQ(clockCanTake(ntpToUtc({r.seconds, r.fraction})), r.settable) << r.name;
    EXPECT_FALSE(clockCanTake(QDateTime()));
    EXPECT_FALSE(clockCanTake(QDateTime(QDate(2104, 2, 26), QTime(9, 42, 25), Qt::UTC)));
}

class SntpExchangeTest : public ::testing::Test {
protected:
    // Sockets and timers need an application object, and this runs before the first fixture
    // creates its members. QCoreApplication keeps references to argc and argv, so they are static
    // and outlive this function.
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
    // Connecting before the start catches a finish signalled early. True means only that the
    // exchange ended, not that it succeeded, so callers check outcome() themselves. The 10 seconds
    // exceed the longest timeout set in these tests, 8 seconds, so the exchange's own timeout
    // comes first.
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
    const QByteArray request = exchange.request();
    EXPECT_EQ(server.requests[0], request);
    // Only the first 40 bytes can be compared with a fixed request, as the rest is random.
    EXPECT_EQ(request.left(40), sntpRequest({0, 0}).left(40));
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply);
    EXPECT_EQ(exchange.reply(), withOriginate(ntpReply(0xC7619A00, 0x80000000), request.mid(40)));
    EXPECT_FALSE(exchange.isWaiting());
    EXPECT_EQ(finished, 1);

    // The next exchange asks with a transmit time of its own.
    ASSERT_TRUE(run());
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_NE(server.requests[1].mid(40), server.requests[0].mid(40));
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply);
}

// Each unwanted reply goes out first and the good one follows. The unwanted ones carry 0xC7619B00,
// 256 seconds later than the good reply, or a zero time, so reply() tells which one was taken. The
// flags after the data are fromOtherPort and echo: the first row still echoes our time, leaving
// the port as its only flaw.
TEST_F(SntpExchangeTest, IgnoredRepliesDoNotEndTheWait)
{
    const QByteArray good = ntpReply(0xC7619A00, 0);
    struct Row {
        const char* name;
        FakeTimeServer::Answer bad;
    };
    const Row rows[] = {
        {"from another port", {ntpReply(0xC7619B00, 0), true}},
        {"without the request's time", {ntpReply(0xC7619B00, 0), false, false}},
        {"with another request's time",
         {withOriginate(ntpReply(0xC7619B00, 0), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)), false, false}},
        {"kiss-o'-death without the request's time", {ntpReply(0xC7619B00, 0, 4, 0), false, false}},
        {"short", {ntpReply(0xC7619B00, 0, 4, 2, 0, 47)}},
        {"zero transmit time", {ntpReply(0, 0)}},
        {"client mode", {ntpReply(0xC7619B00, 0, 3)}},
        {"unsynchronized", {ntpReply(0xC7619B00, 0, 4, 2, 3)}},
    };
    for (const Row& r : rows) {
        server.answers = {r.bad, {good}};
        ASSERT_TRUE(run()) << r.name;
        EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Reply) << r.name;
        EXPECT_EQ(exchange.reply(), withOriginate(good, exchange.request().mid(40))) << r.name;
    }
}

TEST_F(SntpExchangeTest, AForgedReplyAloneNeverSetsTheClock)
{
    // Right address, right port, a plausible time: but not an answer to what was asked.
    server.answers = {{ntpReply(0xC7619A00, 0), false, false}};
    // This test has to sit out the whole timeout, so it is kept short.
    exchange.setTimeout(300);
    ASSERT_TRUE(run());
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::NoReply);
    EXPECT_TRUE(exchange.reply().isEmpty());
}

TEST_F(SntpExchangeTest, AKissOfDeathEndsTheWaitAsARefusal)
{
    QByteArray kiss = ntpReply(0, 0, 4, 0);
    kiss.replace(12, 4, "RATE");
    server.answers = {{kiss}, {ntpReply(0xC7619A00, 0)}};  // the refusal counts, what follows not
    // The long timeout makes the elapsed time meaningful: ending sooner shows that the refusal,
    // not the timer, ended the wait.
    exchange.setTimeout(8000);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run());
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::Refused);
    EXPECT_EQ(exchange.kissCode(), QStringLiteral("RATE"));
    EXPECT_TRUE(exchange.reply().isEmpty());
}

TEST_F(SntpExchangeTest, NoAcceptableReplyGivesUpAfterTheTimeout)
{
    server.answers = {{ntpReply(0xC7619B00, 0, 4, 2, 3)}, {ntpReply(0xC7619B00, 0), true}};
    exchange.setTimeout(300);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run());
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::NoReply);
    // The lower bound leaves 50 ms of slack for a timer that fires a little early; the upper one
    // is the fixture's default timeout, which the 300 ms must have replaced.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(exchange.reply().isEmpty());
}

TEST_F(SntpExchangeTest, ASecondStartWhileWaitingIsRefused)
{
    // The server has no answers yet, so the first exchange stays waiting until its timeout, and
    // the second start surely meets it.
    exchange.setTimeout(200);
    ASSERT_TRUE(exchange.start(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(exchange.start(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(waitFor([this] { return !exchange.isWaiting(); }, 3000));
    // A single request shows that the refused start sent nothing.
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
    // The start itself succeeds; the bad name is reported through finished and the outcome.
    ASSERT_TRUE(run(QStringLiteral("no such host")));  // refused without asking a name server
    EXPECT_EQ(exchange.outcome(), SntpExchange::Outcome::HostNotFound);
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_TRUE(server.requests.empty());
}
