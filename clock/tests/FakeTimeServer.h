#pragma once
// A time server for tests on 127.0.0.1: it records each request and answers with the datagrams
// it was given, from its own port or, for answers marked so, from another port. As a real server
// does, it copies the request's transmit time into each answer's originate time (bytes 24..31),
// unless an answer is marked to go as it stands.

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <vector>

namespace kd::clock::testing {

// A reply datagram: leap indicator, version 3, mode, stratum and the transmit timestamp.
inline QByteArray ntpReply(quint32 seconds, quint32 fraction, int mode = 4, int stratum = 2,
                           int leap = 0, int size = 48)
{
    QByteArray b(qMax(size, 48), '\0');
    b[0] = char(leap << 6 | 3 << 3 | mode);
    b[1] = char(stratum);
    for (int i = 0; i < 4; ++i) {
        b[40 + i] = char(seconds >> (24 - 8 * i));
        b[44 + i] = char(fraction >> (24 - 8 * i));
    }
    return b.left(size);
}

// The datagram with its originate time (bytes 24..31) set to the given bytes.
inline QByteArray withOriginate(QByteArray reply, const QByteArray& originate)
{
    reply.replace(24, 8, originate.left(8).leftJustified(8, '\0'));
    return reply;
}

class FakeTimeServer {
public:
    struct Answer {
        QByteArray data;
        bool fromOtherPort = false;
        bool echo = true;  // the request's transmit time goes into the originate time
    };
    std::vector<Answer> answers;  // sent in order for each request
    std::vector<QByteArray> requests;

    FakeTimeServer()
    {
        socket_.bind(QHostAddress::LocalHost, 0);
        other_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_.receiveDatagram();
                requests.push_back(d.data());
                for (const Answer& a : answers) {
                    const QByteArray data = a.echo && a.data.size() >= 32 && d.data().size() >= 48
                                                ? withOriginate(a.data, d.data().mid(40, 8))
                                                : a.data;
                    (a.fromOtherPort ? other_ : socket_)
                        .writeDatagram(data, d.senderAddress(), quint16(d.senderPort()));
                }
            }
        });
    }
    quint16 port() const { return socket_.localPort(); }

private:
    QUdpSocket socket_;
    QUdpSocket other_;
};

}  // namespace kd::clock::testing
