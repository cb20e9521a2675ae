/*
 * Sends and receives single datagrams and resolves host names without blocking the caller. An
 * address is null while its length is 0, and the accessors test that before reading the family. A
 * lookup runs on a detached thread that reaches its object only through a locked, shared record,
 * and its addresses can be passed on to send() once given a port. The socket is created by the
 * first send(), which also starts the notifier behind readyRead; close() undoes both, and a later
 * send() opens a new socket.
 */
#include "Udp.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

namespace kd {

// --- NetAddress -----------------------------------------------------------------------------------

NetAddress NetAddress::fromText(const QString& text, quint16 port)
{
    NetAddress a;
    const QByteArray t = text.trimmed().toLatin1();
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.address_);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.address_);
    // inet_pton returns 1 only for a complete numeric address, so host names fall through both
    // attempts and give a null address.
    if (inet_pton(AF_INET, t.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        a.length_ = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, t.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        a.length_ = sizeof(sockaddr_in6);
    } else {
        return {};
    }
    // Has to come after length_ is set, because setPort() does nothing on a null address.
    a.setPort(port);
    return a;
}

NetAddress NetAddress::fromRaw(const sockaddr* address, socklen_t length)
{
    NetAddress a;
    // The upper bound keeps the copy below inside address_.
    if (!address || length <= 0 || length > socklen_t(sizeof(sockaddr_storage))) return a;
    if (address->sa_family != AF_INET && address->sa_family != AF_INET6) return a;
    std::memcpy(&a.address_, address, size_t(length));
    a.length_ = length;
    return a;
}

bool NetAddress::isIPv4() const { return length_ && address_.ss_family == AF_INET; }

quint16 NetAddress::port() const
{
    if (isNull()) return 0;
    return ntohs(isIPv4() ? reinterpret_cast<const sockaddr_in*>(&address_)->sin_port
                          : reinterpret_cast<const sockaddr_in6*>(&address_)->sin6_port);
}

void NetAddress::setPort(quint16 port)
{
    if (isNull()) return;
    if (isIPv4()) reinterpret_cast<sockaddr_in*>(&address_)->sin_port = htons(port);
    else reinterpret_cast<sockaddr_in6*>(&address_)->sin6_port = htons(port);
}

QString NetAddress::toString() const
{
    // Zeroed so that a null address, which takes neither branch, gives an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (isIPv4())
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address_)->sin_addr, text, sizeof text);
    else if (!isNull())
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address_)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

namespace {

// The IPv4 address of a, also when a is an IPv4 address mapped into IPv6; false when it has none.
bool ipv4Of(const NetAddress& a, in_addr* out)
{
    if (a.isNull()) return false;
    if (a.isIPv4()) {
        *out = reinterpret_cast<const sockaddr_in*>(a.raw())->sin_addr;
        return true;
    }
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(a.raw())->sin6_addr;
    if (!IN6_IS_ADDR_V4MAPPED(&v6)) return false;
    // A mapped address carries its IPv4 part in the last 4 of its 16 bytes, already in the network
    // byte order that s_addr uses.
    std::memcpy(&out->s_addr, v6.s6_addr + 12, 4);
    return true;
}

}  // namespace

bool NetAddress::sameHost(const NetAddress& other) const
{
    in_addr a, b;
    const bool a4 = ipv4Of(*this, &a), b4 = ipv4Of(other, &b);
    // One IPv4 side against a genuine IPv6 one is a mismatch. Past this line neither side has an
    // IPv4 form, so both can be read as sockaddr_in6 once null is ruled out.
    if (a4 || b4) return a4 && b4 && a.s_addr == b.s_addr;
    if (isNull() || other.isNull()) return false;
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(raw())->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(other.raw())->sin6_addr,
                       sizeof(in6_addr)) == 0;
}

// --- HostLookup -----------------------------------------------------------------------------------

// What the worker shares with the object: the object's pointer, cleared when it goes. The worker
// posts its result while holding the lock, so the object cannot go in between.
struct HostLookup::Shared {
    std::mutex lock;
    HostLookup* owner = nullptr;
};

HostLookup::HostLookup(QObject* parent) : QObject(parent) {}

HostLookup::~HostLookup()
{
    // The lock waits for a worker that is just posting. A result already queued is discarded by
    // QObject's destructor, and a worker finishing later finds no owner.
    if (shared_) {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->owner = nullptr;
    }
}

void HostLookup::start(const QString& host)
{
    if (shared_) {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->owner = nullptr;  // an earlier lookup is forgotten
    }
    // Each lookup gets its own record, so the new owner pointer cannot revive a worker from an
    // earlier start().
    shared_ = std::make_shared<Shared>();
    shared_->owner = this;
    // The thread holds copies of the record and the name, never this, since getaddrinfo cannot be
    // cancelled and may outlast the object.
    std::thread([shared = shared_, name = host.toUtf8()] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type, getaddrinfo would list the same address once for each type.
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* list = nullptr;
        const int rc = getaddrinfo(name.constData(), nullptr, &hints, &list);
        QList<NetAddress> v4, v6;
        QString error;
        if (rc != 0) {
            error = QString::fromLocal8Bit(gai_strerror(rc));
        } else {
            for (addrinfo* i = list; i; i = i->ai_next) {
                const NetAddress a = NetAddress::fromRaw(i->ai_addr, i->ai_addrlen);
                if (!a.isNull()) (a.isIPv4() ? v4 : v6) << a;
            }
            freeaddrinfo(list);
            if (v4.isEmpty() && v6.isEmpty()) error = QStringLiteral("no address");
        }
        const QList<NetAddress> addresses = v4 + v6;
        std::lock_guard<std::mutex> hold(shared->lock);
        // Queued delivery runs the lambda on the owner's thread, after the worker has let go of
        // the lock, so a slot connected to found() may call start() again.
        if (HostLookup* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, addresses, error] { emit owner->found(addresses, error); },
                Qt::QueuedConnection);
    }).detach();
}

// --- UdpSocket ------------------------------------------------------------------------------------

UdpSocket::UdpSocket(QObject* parent) : QObject(parent) {}

UdpSocket::~UdpSocket() { close(); }

bool UdpSocket::send(const QByteArray& bytes, const NetAddress& to)
{
    if (to.isNull()) {
        error_ = QStringLiteral("no address");
        return false;
    }
    if (fd_ < 0) {
        // The first destination's family decides the socket, which is then kept until close().
        // Non-blocking mode is what lets receive() return false instead of waiting, and
        // close-on-exec keeps the descriptor out of programs started later.
        fd_ = ::socket(to.isIPv4() ? AF_INET : AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // The notifier keeps firing while data is waiting, so a slot on readyRead has to call
        // receive() to quiet it.
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &UdpSocket::readyRead);
    }
    const ssize_t sent = ::sendto(fd_, bytes.constData(), size_t(bytes.size()), 0, to.raw(), to.length());
    if (sent != ssize_t(bytes.size())) {
        error_ = sent < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("short send");
        return false;
    }
    return true;
}

bool UdpSocket::receive(QByteArray* bytes, NetAddress* from)
{
    if (fd_ < 0) return false;
    char buffer[2048];  // the datagrams the programs wait for are far shorter; the rest is cut
    sockaddr_storage sender{};
    socklen_t length = sizeof sender;
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    // Only a negative count means failure; 0 is an empty datagram and is delivered with its
    // sender.
    if (n < 0) return false;
    *bytes = QByteArray(buffer, qsizetype(n));
    *from = NetAddress::fromRaw(reinterpret_cast<const sockaddr*>(&sender), length);
    return true;
}

void UdpSocket::close()
{
    // The notifier goes before the descriptor, so it never watches a closed number that the system
    // may hand out again. Resetting both members makes a second close() harmless.
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace kd
