#pragma once
// HTTP servers on 127.0.0.1 for the news tests, started and ended by the test itself:
//
//   FileServer     python3's http.server over a folder: real HTTP, with every request path
//                  recorded in order (from its log)
//   ScriptedServer a QTcpServer that answers each request as the test says: any bytes, a cut
//                  answer, or nothing at all (a stalled server)

#include "Waiting.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace kd::news::testing {

// Serves events until done() holds or ms have passed; answers done().
inline bool serveUntil(const std::function<bool()>& done, int ms = 10000) { return kd::fakes::waitFor(done, ms); }

inline void serveFor(int ms) { kd::fakes::serve(ms); }

// Writes bytes to path, making its folder; false on failure.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileServer {
public:
    explicit FileServer(const QString& folder)
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        // A test that dies (a failed check that aborts) takes its server with it.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                        folder, QStringLiteral("0")});
        static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
        serveUntil([&] {
            out_ += process_.readAllStandardOutput();
            const auto m = portLine.match(QString::fromUtf8(out_));
            if (m.hasMatch()) port_ = m.captured(1).toUShort();
            return port_ != 0 || process_.state() == QProcess::NotRunning;
        }, 10000);
    }
    ~FileServer()
    {
        process_.kill();  // our own child, by its handle
        process_.waitForFinished(3000);
    }

    bool isRunning() const { return port_ != 0; }
    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    // The paths requested so far, in order.
    QStringList requests()
    {
        err_ += process_.readAllStandardError();
        static const QRegularExpression get(QStringLiteral("\"GET (\\S+) HTTP"));
        QStringList paths;
        auto it = get.globalMatch(QString::fromUtf8(err_));
        while (it.hasNext()) paths << it.next().captured(1);
        return paths;
    }

private:
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
    quint16 port_ = 0;
};

class ScriptedServer {
public:
    // What to do with one request (its path): the bytes to send, whether to close afterwards.
    struct Answer {
        QByteArray bytes;
        bool close = true;   // false with empty bytes: a server that never answers
    };
    std::function<Answer(const QString& path)> answer = [](const QString&) {
        return Answer{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok", true};
    };
    QStringList requests;
    int connections = 0;

    ScriptedServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                sockets_.emplace_back(s);
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, [this, s, buffer] {
                    *buffer += s->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
                    const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
                    buffer->remove(0, end + 4);
                    requests << path;
                    const Answer a = answer(path);
                    if (!a.bytes.isEmpty()) s->write(a.bytes);
                    if (a.close) {
                        s->flush();
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    ~ScriptedServer()
    {
        for (auto& s : sockets_) s->abort();
    }

    // Writes bytes to every connection still open (an answer that goes on).
    void sendToAll(const QByteArray& bytes)
    {
        for (auto& s : sockets_)
            if (s->state() == QAbstractSocket::ConnectedState) s->write(bytes);
    }

    quint16 port() const { return server_.serverPort(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // An answer with status 200 and the given body.
    static Answer ok(const QByteArray& body)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body,
                true};
    }
    static Answer stall() { return {{}, false}; }

private:
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

}  // namespace kd::news::testing
