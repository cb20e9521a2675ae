#pragma once
// One SNTP exchange over UDP: look the server up, send the request, wait for a reply that may set
// the clock, all without blocking the thread. The wait is bounded by time; finished() reports the
// outcome once. Only a reply from the server's address and its NTP port that passes checkReply()
// ends the wait; every other datagram is read and dropped.

#include "Udp.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kd::clock {

class SntpExchange : public QObject {
    Q_OBJECT
public:
    enum class Outcome { None, Reply, NoReply, HostNotFound, SendFailed };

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
    QByteArray reply_;
    QString error_;
};

}  // namespace kd::clock
