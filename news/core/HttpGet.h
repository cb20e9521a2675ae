#pragma once
// One bounded HTTP GET, as every download of the news ticker makes it (the news files and the
// pictures of the headline page):
//
//   start(url) ──complete 2xx answer within the limits──> finished(), ok(), body()
//              ──anything else──> finished(), !ok(), error() says why (in Japanese)
//
// An answer fails on a network error, a status other than 2xx, an answer cut short, a body larger
// than the limit (announced or counted), a server that sends nothing for the idle time or takes
// longer than the file time in all. Redirects are followed on the same server only (the same
// scheme, host and port), at most five. Nothing is cached and nothing blocks: the request runs
// on the thread's event loop. finished() always comes from the event loop, never from start().

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

namespace kd::news {

struct HttpLimits {
    int idleTimeoutMs = 20000;      // no answer, or no byte of it, for this long
    int fileTimeoutMs = 60000;      // one file, from request to last byte
    qint64 maxBytes = 1024 * 1024;  // a news file is a few kilobytes
};

class HttpGet : public QObject {
    Q_OBJECT
public:
    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    // Requests url (an http or https address). Returns false, and starts nothing, while a request
    // runs.
    bool start(const QUrl& url, const HttpLimits& limits);
    // Ends a running request without a word: finished() does not follow.
    void abort();

    bool isRunning() const { return reply_ != nullptr; }
    QUrl url() const { return url_; }
    bool ok() const { return ok_; }
    QByteArray body() const { return body_; }
    QString error() const { return error_; }

signals:
    void finished();

private:
    void readBody();
    void fail(const QString& reason);
    void done();

    HttpLimits limits_;
    QNetworkReply* reply_ = nullptr;
    QTimer idle_;
    QTimer deadline_;
    QUrl url_;
    QByteArray body_;
    QString failure_;  // why the running request is being aborted by us
    bool ok_ = false;
    QString error_;
};

// Whether the program's network manager is there: from the first request until a moment after
// the last one has ended.
bool networkHeld();

}  // namespace kd::news
