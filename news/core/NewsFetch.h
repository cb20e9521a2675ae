#pragma once
// The download of the seven news files (NMHTTP1 of the news window):
//
//   start(NewsServer, folder)
//     for society, politics, market, industry, foreign, economy, link, one after another:
//       GET NewsServer/<name>.txt ──complete 2xx answer──> <folder>/<name>.ini, replaced whole
//     after the seventh: finished(), outcome Done
//   the first file that fails ends the fetch: finished(), outcome Failed, errorString() says
//   which file and why; that file keeps its old contents, the files before it stay replaced.
//
// A file fails on a network error, an answer other than 2xx, an answer cut short, an answer
// larger than the limit, a server that sends nothing for the idle time or takes longer than the
// file time in all, and a file that cannot be written. Redirects are followed on the same server
// only. Nothing blocks: the requests run on the thread's event loop, one at a time.

#include "HttpGet.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kd::news {

class NewsFetch : public QObject {
    Q_OBJECT
public:
    enum class Outcome { None, Done, Failed, Aborted };

    using Limits = HttpLimits;

    explicit NewsFetch(QObject* parent = nullptr);
    ~NewsFetch() override;

    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    // Starts a fetch from newsServer into folder. Returns false, and starts nothing, while a fetch
    // runs. A server address that is no http or https address fails the fetch at once (reported
    // by finished() from the event loop, as every outcome is).
    bool start(const QString& newsServer, const QString& folder);

    // Ends a running fetch now: the file being fetched keeps its old contents, and finished()
    // reports Aborted before abort() returns. Nothing happens when no fetch runs.
    void abort();

    bool isRunning() const { return running_; }
    Outcome outcome() const { return outcome_; }
    QString errorString() const { return error_; }
    // The files stored by the last fetch, in order.
    const QStringList& stored() const { return stored_; }

signals:
    void finished();

private:
    void requestNext();
    void fileDone();
    void finish(Outcome outcome, const QString& error = {});
    QString currentName() const;

    Limits limits_;
    HttpGet get_;
    QString server_;
    QString folder_;
    int index_ = 0;
    bool running_ = false;
    Outcome outcome_ = Outcome::None;
    QString error_;
    QStringList stored_;
};

}  // namespace kd::news
