#pragma once
// The pictures of a headline page, fetched one after another:
//
//   start(addresses) ──for each http or https address, in order──> HttpGet (the news files'
//       time-outs, at most kMaxPictureBytes, redirects on the same server only)
//       ──a complete answer──> fetched(index, bytes); a failed one is passed over
//
// Nothing but the addresses given is ever asked for; start() again, or stop(), drops what is
// still to come. The bytes are not looked at here: the caller decodes them.

#include "HttpGet.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

namespace kd::news {

// A picture of the page is at most this large as sent (a headline's picture is a few kilobytes).
constexpr qint64 kMaxPictureBytes = 512 * 1024;

class PictureFetch : public QObject {
    Q_OBJECT
public:
    explicit PictureFetch(QObject* parent = nullptr);

    // Fetches addresses in order, after dropping whatever a fetch before still had to do. An
    // address that is no http or https address is passed over; index counts every address given.
    void start(const QList<QUrl>& addresses);
    void stop();
    bool isRunning() const { return get_.isRunning(); }
    // Time-outs and size cap of each picture (tests shorten them).
    void setLimits(const HttpLimits& limits) { limits_ = limits; }

signals:
    void fetched(int index, const QByteArray& bytes);
    void idle();  // every address has been tried

private:
    void next();

    HttpLimits limits_;
    HttpGet get_;
    QList<QUrl> addresses_;
    int index_ = 0;
};

// The limits of a picture: the news files' time-outs, kMaxPictureBytes.
HttpLimits pictureLimits();

}  // namespace kd::news
