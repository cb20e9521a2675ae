#include "NewsFetch.h"

#include "FileWrite.h"
#include "NewsPage.h"
#include "NewsSettings.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <iterator>

namespace kd::news {

NewsFetch::NewsFetch(QObject* parent) : QObject(parent)
{
    idle_.setSingleShot(true);
    fileDeadline_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this,
            [this] { failCurrent(QStringLiteral("サーバーが時間内に答えませんでした。")); });
    connect(&fileDeadline_, &QTimer::timeout, this,
            [this] { failCurrent(QStringLiteral("サーバーの答えが時間内に終わりませんでした。")); });
}

NewsFetch::~NewsFetch()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

QString NewsFetch::currentName() const { return QString::fromLatin1(kNewsFiles[index_]); }

bool NewsFetch::start(const QString& newsServer, const QString& folder)
{
    if (running_) return false;
    running_ = true;
    outcome_ = Outcome::None;
    error_.clear();
    stored_.clear();
    server_ = newsServer;
    folder_ = folder;
    index_ = 0;
    if (newsFileUrl(server_, currentName()).isEmpty()) {
        const QString error =
            QStringLiteral("ニュースサーバーのアドレス「%1」は http または https のアドレスではありません。")
                .arg(newsServer);
        QTimer::singleShot(0, this, [this, error] { finish(Outcome::Failed, error); });
        return true;
    }
    if (!manager_) {
        manager_ = new QNetworkAccessManager(this);
        manager_->setAutoDeleteReplies(false);
    }
    requestNext();
    return true;
}

void NewsFetch::abort()
{
    if (!running_) return;
    if (reply_) {
        QNetworkReply* r = reply_;
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    idle_.stop();
    fileDeadline_.stop();
    finish(Outcome::Aborted);
}

void NewsFetch::requestNext()
{
    if (index_ == int(std::size(kNewsFiles))) {
        finish(Outcome::Done);
        return;
    }
    QNetworkRequest request(newsFileUrl(server_, currentName()));
    // The news server's own files only: no redirect to another server or from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KdNews"));

    body_.clear();
    failure_.clear();
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &NewsFetch::readBody);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        idle_.start();
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.maxBytes)
            failCurrent(QStringLiteral("答えが大きすぎます（%1 バイトまで）。").arg(limits_.maxBytes));
    });
    connect(reply_, &QNetworkReply::finished, this, &NewsFetch::fileDone);
    idle_.start(limits_.idleTimeoutMs);
    fileDeadline_.start(limits_.fileTimeoutMs);
}

void NewsFetch::readBody()
{
    if (!reply_) return;
    idle_.start();
    body_ += reply_->readAll();
    if (body_.size() > limits_.maxBytes)
        failCurrent(QStringLiteral("答えが大きすぎます（%1 バイトまで）。").arg(limits_.maxBytes));
}

void NewsFetch::failCurrent(const QString& reason)
{
    if (!reply_ || !failure_.isEmpty()) return;
    failure_ = reason;
    reply_->abort();  // fileDone() follows at once
}

void NewsFetch::fileDone()
{
    idle_.stop();
    fileDeadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();

    const QString name = currentName();
    const QString address = reply->request().url().toString();
    auto fail = [&](const QString& why) {
        finish(Outcome::Failed, QStringLiteral("%1 を取得できませんでした。\n%2").arg(address, why));
    };
    if (!failure_.isEmpty()) return fail(failure_);
    if (reply->error() == QNetworkReply::NoError) body_ += reply->readAll();
    if (body_.size() > limits_.maxBytes)
        return fail(QStringLiteral("答えが大きすぎます（%1 バイトまで）。").arg(limits_.maxBytes));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        return fail(QStringLiteral("サーバーの答え: %1 %2")
                        .arg(status)
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    if (reply->error() != QNetworkReply::NoError) return fail(reply->errorString());
    if (status == 0) return fail(QStringLiteral("サーバーの答えがありません。"));
    // A body shorter than its announced length was cut off on the way (the length counts the
    // bytes as sent, so it says nothing about a compressed body).
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && reply->rawHeader("Content-Encoding").isEmpty()
        && length.toLongLong() != body_.size())
        return fail(QStringLiteral("答えが途中で切れました（%1 バイトのうち %2 バイト）。")
                        .arg(length.toLongLong())
                        .arg(body_.size()));

    const QString path = QDir(folder_).filePath(name + QStringLiteral(".ini"));
    QString why;
    if (!writeFileAtomically(path, body_, FileAccess::Shared, &why)) {
        finish(Outcome::Failed, QStringLiteral("%1 を保存できませんでした。\n%2")
                                    .arg(QDir::toNativeSeparators(path), why));
        return;
    }
    body_.clear();
    stored_ << name;
    ++index_;
    requestNext();
}

void NewsFetch::finish(Outcome outcome, const QString& error)
{
    running_ = false;
    outcome_ = outcome;
    error_ = error;
    emit finished();
}

}  // namespace kd::news
