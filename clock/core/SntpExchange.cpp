/*
 * Runs one request and reply at a time as a chain of event-loop callbacks. start() builds the
 * request and arms the deadline, then either queues send() for a literal address or waits for
 * hostFound() to call it; readDatagrams() judges what arrives. Success, refusal, failure and
 * timeout all go through finish(), which drops the lookup and the socket and emits finished().
 * waiting_ is set in start() and cleared in finish(), so a late callback changes nothing.
 */
#include "SntpExchange.h"

#include "Sntp.h"

namespace kd::clock {

SntpExchange::SntpExchange(QObject* parent) : QObject(parent), port_(kNtpPort)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(Outcome::NoReply); });
}

SntpExchange::~SntpExchange() = default;

bool SntpExchange::start(const QString& host)
{
    if (waiting_) return false;
    waiting_ = true;
    outcome_ = Outcome::None;
    request_ = sntpRequest(randomTransmitTime());
    reply_.clear();
    kissCode_.clear();
    error_.clear();
    deadline_.start(timeout_);
    // A send queued by an exchange that has since ended could fire while a newer one waits; the
    // captured number tells them apart.
    const int generation = ++generation_;

    const NetAddress address = NetAddress::fromText(host);
    if (!address.isNull()) {
        // Sent from the event loop, as it would be after looking a name up.
        QTimer::singleShot(0, this, [this, address, generation] {
            if (waiting_ && generation == generation_) send(address);
        });
    } else {
        lookup_ = new HostLookup(this);
        connect(lookup_, &HostLookup::found, this, &SntpExchange::hostFound);
        lookup_->start(host);
    }
    return true;
}

void SntpExchange::hostFound(const QList<NetAddress>& addresses, const QString& error)
{
    if (!waiting_) return;
    if (addresses.isEmpty()) {
        finish(Outcome::HostNotFound, error);
        return;
    }
    send(addresses.first());  // an IPv4 address where there is one: it works on every network
}

void SntpExchange::send(const NetAddress& server)
{
    server_ = server;
    server_.setPort(port_);
    socket_ = new UdpSocket(this);
    connect(socket_, &UdpSocket::readyRead, this, &SntpExchange::readDatagrams);
    if (!socket_->send(request_, server_)) finish(Outcome::SendFailed, socket_->errorString());
}

void SntpExchange::readDatagrams()
{
    QByteArray data;
    NetAddress sender;
    // finish() nulls socket_, so testing it on each turn stops the loop once a reply has ended the
    // wait.
    while (socket_ && socket_->receive(&data, &sender)) {
        if (!sender.sameHost(server_) || sender.port() != port_) continue;
        switch (checkReply(data, request_)) {
        case ReplyCheck::Ok:
            reply_ = data;
            finish(Outcome::Reply);
            break;
        case ReplyCheck::KissOfDeath:
            kissCode_ = kd::clock::kissCode(data);
            finish(Outcome::Refused);
            break;
        default:
            break;  // not an answer to our request, or no usable time in it
        }
    }
}

void SntpExchange::finish(Outcome outcome, const QString& error)
{
    if (!waiting_) return;
    waiting_ = false;
    deadline_.stop();
    if (lookup_) {
        lookup_->deleteLater();  // a lookup still running is forgotten
        lookup_ = nullptr;
    }
    if (socket_) {
        socket_->close();
        // Deferred, because finish() can run inside this socket's own readyRead handler.
        socket_->deleteLater();
        socket_ = nullptr;
    }
    outcome_ = outcome;
    error_ = error;
    // Emitted last, so a slot sees the complete result and waiting_ already false.
    emit finished();
}

}  // namespace kd::clock
