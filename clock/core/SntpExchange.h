#pragma once
// One SNTP exchange over UDP: look the server up, send the request, wait for a reply that may set
// the clock, all without blocking the thread. The wait is bounded by time; finished() reports the
// outcome once. Only a reply from the server's address and its NTP port that answers our request
// (checkReply()) ends the wait: a good one with the time, a kiss-o'-death with the server's
// refusal; every other datagram is read and dropped.

#include "Udp.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kd::clock {

class SntpExchange : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        None,
        Reply,         // reply() holds a reply that may set the clock
        Refused,       // the server answered with a kiss-o'-death (kissCode() says which)
        NoReply,
        HostNotFound,
        SendFailed,
    };

    explicit SntpExchange(QObject* parent = nullptr);
    ~SntpExchange() override;

    // The server's port: 123; tests use a port of their own.
    void setServerPort(quint16 port) { port_ = port; }
    // How long lookup and reply together may take before the exchange gives up.
    void setTimeout(int ms) { timeout_ = ms; }
    int timeout() const { return timeout_; }

    bool isWaiting() const { return waiting_; }
    // Starts an exchange with host (a name or an address). Returns false, and starts nothing,
    // while an exchange is waiting.
    bool start(const QString& host);

    // The result of the last exchange, valid once finished() has been emitted.
    Outcome outcome() const { return outcome_; }
    QByteArray reply() const { return reply_; }
    // The code of the server's kiss-o'-death when the outcome is Refused ("RATE", "DENY", ...).
    QString kissCode() const { return kissCode_; }
    // The request sent last (its transmit time is random, new for every exchange).
    QByteArray request() const { return request_; }
    QString errorString() const { return error_; }

signals:
    void finished();

private:
    void hostFound(const QList<NetAddress>& addresses, const QString& error);
    void send(const NetAddress& server);
    void readDatagrams();
    void finish(Outcome outcome, const QString& error = {});

    quint16 port_;
    int timeout_ = 5000;
    bool waiting_ = false;
    int generation_ = 0;  // which exchange a queued send belongs to
    NetAddress server_;
    HostLookup* lookup_ = nullptr;
    UdpSocket* socket_ = nullptr;
    QTimer deadline_;
    Outcome outcome_ = Outcome::None;
    QByteArray request_;
    QByteArray reply_;
    QString kissCode_;
    QString error_;
};

}  // namespace kd::clock
