#include "HttpGet.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kd::news {
namespace {

// How long the network stays ready after the last request has ended.
constexpr int kKeepNetworkMs = 2000;

// One manager for every request of the program: one connection pool, one worker thread. It is
// made for the first request and let go a moment after the last one has ended (with its
// connections, its thread and their memory): the news come every thirty minutes at most, and a
// page's pictures right after them.
struct Network {
    QPointer<QNetworkAccessManager> manager;
    QPointer<QTimer> letGo;
    int running = 0;
};

Network& network()
{
    static Network n;
    return n;
}

QNetworkAccessManager* requestStarts()
{
    Network& n = network();
    ++n.running;
    if (n.letGo) n.letGo->stop();
    if (!n.manager) {
        n.manager = new QNetworkAccessManager(QCoreApplication::instance());
        n.manager->setAutoDeleteReplies(false);
    }
    return n.manager;
}

void requestEnds()
{
    Network& n = network();
    if (--n.running > 0 || !n.manager) return;
    if (!n.letGo) {
        n.letGo = new QTimer(QCoreApplication::instance());
        n.letGo->setSingleShot(true);
        QObject::connect(n.letGo, &QTimer::timeout, [] {
            Network& n = network();
            if (n.running > 0 || !n.manager) return;
            // Let go of at once: a request made before the deletion comes (in the same pass of
            // the event loop, or while a dialog's loop holds the deletion back) gets a manager of
            // its own, instead of one that is deleted under its running reply.
            QNetworkAccessManager* manager = n.manager;
            n.manager = nullptr;
            manager->deleteLater();
        });
    }
    n.letGo->start(kKeepNetworkMs);
}

// The error of an answer larger than maxBytes.
QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("答えが大きすぎます（%1 バイトまで）。").arg(maxBytes);
}

}  // namespace

bool networkHeld() { return network().manager != nullptr; }

HttpGet::HttpGet(QObject* parent) : QObject(parent)
{
    idle_.setSingleShot(true);
    deadline_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] { fail(QStringLiteral("サーバーが時間内に答えませんでした。")); });
    connect(&deadline_, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("サーバーの答えが時間内に終わりませんでした。")); });
}

HttpGet::~HttpGet() { abort(); }

bool HttpGet::start(const QUrl& url, const HttpLimits& limits)
{
    if (reply_) return false;
    limits_ = limits;
    url_ = url;
    ok_ = false;
    error_.clear();
    body_.clear();
    failure_.clear();
    QNetworkRequest request(url);
    // The server's own files only: no redirect to another server or from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KdNews"));

    reply_ = requestStarts()->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpGet::readBody);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        idle_.start();
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.maxBytes)
            fail(tooLarge(limits_.maxBytes));
    });
    connect(reply_, &QNetworkReply::finished, this, &HttpGet::done);
    idle_.start(limits_.idleTimeoutMs);
    deadline_.start(limits_.fileTimeoutMs);
    return true;
}

void HttpGet::abort()
{
    idle_.stop();
    deadline_.stop();
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->deleteLater();  // which closes its connection
    requestEnds();
}

void HttpGet::readBody()
{
    if (!reply_) return;
    idle_.start();
    body_ += reply_->readAll();
    if (body_.size() > limits_.maxBytes)
        fail(tooLarge(limits_.maxBytes));
}

void HttpGet::fail(const QString& reason)
{
    if (!reply_ || !failure_.isEmpty()) return;
    failure_ = reason;
    reply_->abort();  // done() follows at once
}

void HttpGet::done()
{
    idle_.stop();
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    requestEnds();

    auto outcome = [this](const QString& why) {
        ok_ = why.isEmpty();
        error_ = why;
        if (!ok_) body_.clear();
        emit finished();
    };
    if (!failure_.isEmpty()) return outcome(failure_);
    if (reply->error() == QNetworkReply::NoError) body_ += reply->readAll();
    if (body_.size() > limits_.maxBytes)
        return outcome(tooLarge(limits_.maxBytes));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        return outcome(QStringLiteral("サーバーの答え: %1 %2")
                           .arg(status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    if (reply->error() != QNetworkReply::NoError) return outcome(reply->errorString());
    if (status == 0) return outcome(QStringLiteral("サーバーの答えがありません。"));
    // A body shorter than its announced length was cut off on the way (the length counts the
    // bytes as sent, so it says nothing about a compressed body).
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && reply->rawHeader("Content-Encoding").isEmpty() && length.toLongLong() != body_.size())
        return outcome(QStringLiteral("答えが途中で切れました（%1 バイトのうち %2 バイト）。")
                           .arg(length.toLongLong())
                           .arg(body_.size()));
    outcome({});
}

}  // namespace kd::news
