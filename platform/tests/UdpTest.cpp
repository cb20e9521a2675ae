// Addresses and datagrams on the system's sockets: numeric addresses, the IPv4-mapped form, a
// datagram to ourselves on 127.0.0.1, and a name looked up without blocking.

#include "Udp.h"
#include "Waiting.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(NetAddress, NumericAddressesAndTheirHosts)
{
    const kd::NetAddress v4 = kd::NetAddress::fromText(" 127.0.0.1 ", 123);
    ASSERT_FALSE(v4.isNull());
    EXPECT_TRUE(v4.isIPv4());
    EXPECT_EQ(v4.port(), 123);
    EXPECT_EQ(v4.toString(), "127.0.0.1");

    const kd::NetAddress mapped = kd::NetAddress::fromText("::ffff:127.0.0.1");
    EXPECT_FALSE(mapped.isIPv4());
    EXPECT_TRUE(mapped.sameHost(v4));
    EXPECT_TRUE(v4.sameHost(mapped));
    EXPECT_FALSE(v4.sameHost(kd::NetAddress::fromText("127.0.0.2")));
    EXPECT_TRUE(kd::NetAddress::fromText("::1").sameHost(kd::NetAddress::fromText("0::1", 9)));
    EXPECT_FALSE(kd::NetAddress::fromText("::1").sameHost(v4));

    for (const char* text : {"", "ntp.nict.jp", "300.1.1.1", "1.2.3", "::g"})
        EXPECT_TRUE(kd::NetAddress::fromText(text).isNull()) << text;
    EXPECT_FALSE(kd::NetAddress().sameHost(kd::NetAddress()));
}

// Sending and receiving are tested with the clock's time request against a server on 127.0.0.1
// (clock/tests/SntpTest.cpp); here: what needs no peer.
TEST(UdpSocket, NothingIsSentWithoutAnAddressAndNamesAreLookedUpAside)
{
    int argc = 1;
    char name[] = "udp_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    kd::UdpSocket socket;
    QByteArray got;
    kd::NetAddress from;
    EXPECT_FALSE(socket.receive(&got, &from));
    EXPECT_FALSE(socket.send("x", kd::NetAddress()));
    EXPECT_FALSE(socket.errorString().isEmpty());

    bool answered = false;
    kd::HostLookup lookup;
    QList<kd::NetAddress> found;
    QString error;
    QObject::connect(&lookup, &kd::HostLookup::found, [&](const QList<kd::NetAddress>& list, const QString& e) {
        found = list, error = e, answered = true;
    });
    lookup.start("localhost");
    ASSERT_TRUE(kd::fakes::waitFor([&] { return answered; }, 5000));
    ASSERT_FALSE(found.isEmpty()) << error.toStdString();
    EXPECT_TRUE(found.first().isIPv4());  // IPv4 first

    answered = false;
    lookup.start("no such host");  // refused without asking a name server
    ASSERT_TRUE(kd::fakes::waitFor([&] { return answered; }, 10000));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
