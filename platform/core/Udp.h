#pragma once
// UDP for the programs that send a datagram now and then (the clock's time request), on the
// system's sockets and Qt Core alone, so that a program does not load a network library at
// start-up for a menu command it may never use.
//
//   HostLookup   a name looked up on a worker thread; found() comes back on the object's thread
//   UdpSocket    an unbound datagram socket: send to an address, readyRead when one arrives
//   NetAddress   an IPv4 or IPv6 address with a port

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <sys/socket.h>

#include <memory>

class QSocketNotifier;

namespace kd {

class NetAddress {
public:
    NetAddress() = default;
    // A numeric IPv4 or IPv6 address ("127.0.0.1", "::1"); isNull() for anything else.
    static NetAddress fromText(const QString& text, quint16 port = 0);
    static NetAddress fromRaw(const sockaddr* address, socklen_t length);

    bool isNull() const { return length_ == 0; }
    bool isIPv4() const;
    quint16 port() const;
    void setPort(quint16 port);
    QString toString() const;  // the address without the port
    // The same host (an IPv4 address mapped into IPv6 counts as that IPv4 address), any port.
    bool sameHost(const NetAddress& other) const;

    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t length() const { return length_; }

private:
    sockaddr_storage address_{};
    socklen_t length_ = 0;
};

// Looks a host name up (getaddrinfo) without blocking the thread that asked: found() is emitted on
// the object's own thread with the addresses, IPv4 ones first, or an error text. A lookup that is
// still running when the object goes is forgotten.
class HostLookup : public QObject {
    Q_OBJECT
public:
    explicit HostLookup(QObject* parent = nullptr);
    ~HostLookup() override;
    void start(const QString& host);

signals:
    void found(const QList<kd::NetAddress>& addresses, const QString& error);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

class UdpSocket : public QObject {
    Q_OBJECT
public:
    explicit UdpSocket(QObject* parent = nullptr);
    ~UdpSocket() override;

    // Opens a socket for the family of to (bound to any port) and sends bytes there. False, with
    // errorString(), when the socket cannot be made or the datagram was not sent whole.
    bool send(const QByteArray& bytes, const NetAddress& to);
    // The next datagram waiting, with its sender; false when none is waiting.
    bool receive(QByteArray* bytes, NetAddress* from);
    void close();
    QString errorString() const { return error_; }

signals:
    void readyRead();

private:
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QString error_;
};

}  // namespace kd
