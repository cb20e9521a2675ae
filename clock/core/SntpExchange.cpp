#include "SntpExchange.h"

#include "Sntp.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace kd::clock {

SntpExchange::SntpExchange(QObject* parent) : QObject(parent), port_(kNtpPort)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { finish(Outcome::NoReply); });
}

SntpExchange::~SntpExchange()
{
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
}

bool SntpExchange::start(const QString& host)
{
    if (waiting_) return false;
    waiting_ = true;
    outcome_ = Outcome::None;
    reply_.clear();
    error_.clear();
    deadline_.start(timeout_);
    const int generation = ++generation_;

    QHostAddress address;
    if (address.setAddress(host)) {
        // Sent from the event loop, as it would be after looking a name up.
        QTimer::singleShot(0, this, [this, address, generation] {
            if (waiting_ && generation == generation_) send(address);
        });
    } else {
        lookupId_ = QHostInfo::lookupHost(host, this, &SntpExchange::hostFound);
    }
    return true;
}

void SntpExchange::hostFound(const QHostInfo& info)
{
    lookupId_ = -1;
    if (!waiting_) return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        finish(Outcome::HostNotFound, info.errorString());
        return;
    }
    // An IPv4 address where there is one: it works on every network.
    QHostAddress chosen = info.addresses().first();
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            chosen = a;
            break;
        }
    send(chosen);
}

void SntpExchange::send(const QHostAddress& server)
{
    server_ = server;
    socket_ = new QUdpSocket(this);
    const bool v4 = server.protocol() == QAbstractSocket::IPv4Protocol;
    if (!socket_->bind(v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6), 0)) {
        finish(Outcome::SendFailed, socket_->errorString());
        return;
    }
    connect(socket_, &QUdpSocket::readyRead, this, &SntpExchange::readDatagrams);
    const QByteArray request = sntpRequest();
    if (socket_->writeDatagram(request, server, port_) != request.size())
        finish(Outcome::SendFailed, socket_->errorString());
}

void SntpExchange::readDatagrams()
{
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram();
        if (!d.isValid()) continue;
        if (!d.senderAddress().isEqual(server_, QHostAddress::ConvertV4MappedToIPv4)) continue;
        if (d.senderPort() != port_) continue;
        if (checkReply(d.data()) != ReplyCheck::Ok) continue;
        reply_ = d.data();
        finish(Outcome::Reply);
    }
}

void SntpExchange::finish(Outcome outcome, const QString& error)
{
    if (!waiting_) return;
    waiting_ = false;
    deadline_.stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (socket_) {
        socket_->close();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    outcome_ = outcome;
    error_ = error;
    emit finished();
}

}  // namespace kd::clock
