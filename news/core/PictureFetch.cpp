/*
 * Fetches a list of addresses one at a time over a single HttpGet; each finish hands on a good
 * body, then queues the step to the next address.
 */
#include "PictureFetch.h"

#include <QTimer>

namespace kd::news {

HttpLimits pictureLimits()
{
    HttpLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    return limits;
}

PictureFetch::PictureFetch(QObject* parent) : QObject(parent), limits_(pictureLimits())
{
    connect(&get_, &HttpGet::finished, this, [this] {
        // Advanced before the signal, so that a start() from a receiver keeps its index_ of 0.
        const int done = index_++;
        if (get_.ok()) emit fetched(done, get_.body());
        // The next one from the event loop: a receiver of fetched() may start or stop anew.
        QTimer::singleShot(0, this, [this, from = addresses_] {
            // The same list started anew passes this test, but next() returns while a request
            // runs.
            if (addresses_ == from) next();
        });
    });
}

void PictureFetch::start(const QList<QUrl>& addresses)
{
    stop();
    addresses_ = addresses;
    index_ = 0;
    next();
}

void PictureFetch::stop()
{
    get_.abort();
    addresses_.clear();
    index_ = 0;
}

void PictureFetch::next()
{
    if (get_.isRunning()) return;
    for (; index_ < addresses_.size(); ++index_) {
        const QString scheme = addresses_[index_].scheme().toLower();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !addresses_[index_].host().isEmpty()
            && get_.start(addresses_[index_], limits_))
            return;
    }
    // Cleared before idle(), so a list its receiver starts survives; an empty list gives no
    // idle().
    if (!addresses_.isEmpty()) {
        addresses_.clear();
        emit idle();
    }
}

}  // namespace kd::news
