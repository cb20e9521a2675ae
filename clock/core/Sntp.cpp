#include "Sntp.h"

namespace kd::clock {

namespace {
quint32 be32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16
           | quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}
constexpr qint64 kUnixEpochInNtp = 2208988800LL;  // seconds from 1900 to 1970
constexpr qint64 kEra = 4294967296LL;             // 2^32 seconds
}  // namespace

QByteArray sntpRequest()
{
    QByteArray request(kSntpPacketSize, '\0');
    request[0] = char(0x0B);
    return request;
}

ReplyCheck checkReply(const QByteArray& reply)
{
    if (reply.size() < kSntpPacketSize) return ReplyCheck::TooShort;
    const quint8 first = quint8(reply[0]);
    if ((first & 0x07) != 4) return ReplyCheck::NotServer;
    if ((first >> 6) == 3) return ReplyCheck::Unsynchronized;
    if (quint8(reply[1]) == 0) return ReplyCheck::KissOfDeath;
    const NtpTimestamp t = transmitTime(reply);
    if (t.seconds == 0 && t.fraction == 0) return ReplyCheck::NoTransmitTime;
    return ReplyCheck::Ok;
}

NtpTimestamp transmitTime(const QByteArray& reply)
{
    if (reply.size() < kSntpPacketSize) return {0, 0};
    return {be32(reply, 40), be32(reply, 44)};
}

qint64 ntpToUnixMs(NtpTimestamp t)
{
    const qint64 seconds = qint64(t.seconds) + ((t.seconds & 0x80000000u) ? 0 : kEra);
    const qint64 ms = (qint64(t.fraction) * 1000 + (qint64(1) << 31)) >> 32;
    return (seconds - kUnixEpochInNtp) * 1000 + ms;
}

QDateTime ntpToUtc(NtpTimestamp t) { return QDateTime::fromMSecsSinceEpoch(ntpToUnixMs(t), Qt::UTC); }

}  // namespace kd::clock
