/*
 * Downloads a fixed list of files one at a time, storing each before the next is requested.
 * start() resets the state and requests the first; the end of each request leads to fileDone(),
 * which writes the file, advances index_ and calls requestNext(). Every outcome passes through
 * finish().
 */
#include "NewsFetch.h"

#include "FileWrite.h"
#include "NewsPage.h"
#include "NewsSettings.h"

#include <QDir>
#include <QTimer>

#include <iterator>

namespace kd::news {

NewsFetch::NewsFetch(QObject* parent) : QObject(parent)
{
    connect(&get_, &HttpGet::finished, this, &NewsFetch::fileDone);
}

NewsFetch::~NewsFetch() = default;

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
        // Posted to the event loop so that start() returns before finished() is emitted; running_
        // stays true until then, so another start() is refused.
        QTimer::singleShot(0, this, [this, error] { finish(Outcome::Failed, error); });
        return true;
    }
    requestNext();
    return true;
}

void NewsFetch::abort()
{
    if (!running_) return;
    // Ends the request without its finished signal, so fileDone() does not run and the outcome is
    // reported once, below.
    get_.abort();
    finish(Outcome::Aborted);
}

void NewsFetch::requestNext()
{
    // Tested before currentName() is called, which would read past the end of kNewsFiles at this
    // index.
    if (index_ == int(std::size(kNewsFiles))) {
        finish(Outcome::Done);
        return;
    }
    get_.start(newsFileUrl(server_, currentName()), limits_);
}

void NewsFetch::fileDone()
{
    const QString name = currentName();
    if (!get_.ok()) {
        finish(Outcome::Failed,
               QStringLiteral("%1 を取得できませんでした。\n%2").arg(get_.url().toString(), get_.error()));
        return;
    }
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".ini"));
    QString why;
    if (!writeFileAtomically(path, get_.body(), FileAccess::Shared, &why)) {
        finish(Outcome::Failed, QStringLiteral("%1 を保存できませんでした。\n%2")
                                    .arg(QDir::toNativeSeparators(path), why));
        return;
    }
    // Reached only after a successful write, so stored_ never lists a file that failed.
    stored_ << name;
    ++index_;
    requestNext();
}

void NewsFetch::finish(Outcome outcome, const QString& error)
{
    // The state is set before the signal, so a slot connected to finished() can read the outcome
    // or start the next fetch.
    running_ = false;
    outcome_ = outcome;
    error_ = error;
    emit finished();
}

}  // namespace kd::news
