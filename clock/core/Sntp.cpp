/*
 * Builds time requests, checks replies against them and converts the server's time to UTC.
 * checkReply comes first: the conversion does not judge whether a reply can be believed.
 */
#include "Sntp.h"

#include <QRandomGenerator>

namespace kd::clock {

namespace {
// The caller ensures that four bytes exist at this offset. The quint8 casts stop bytes from 0x80
// up being sign-extended where char is signed.
quint32 be32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16
           | quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}
void putBe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}
constexpr qint64 kUnixEpochInNtp = 2208988800LL;  // seconds from 1900 to 1970
constexpr qint64 kEra = 4294967296LL;             // 2^32 seconds
constexpr int kOriginateAt = 24;
constexpr int kTransmitAt = 40;
constexpr int kMaxStratum = 15;  // 16 means unsynchronized, higher values are reserved
// The last moment ntpToUnixMs gives: seconds 0x7FFFFFFF of era 1 with the largest fraction.
constexpr qint64 kLastSettableMs = (0x7FFFFFFFLL + kEra - kUnixEpochInNtp) * 1000 + 1000;
}  // namespace

NtpTimestamp randomTransmitTime()
{
    QRandomGenerator* random = QRandomGenerator::system();
    NtpTimestamp t{0, 0};
    while (t.seconds == 0 && t.fraction == 0) t = {random->generate(), random->generate()};
    return t;
}

QByteArray sntpRequest(NtpTimestamp transmit)
{
    QByteArray request(kSntpPacketSize, '\0');
    // Binary 00 001 011: version 1 and mode 3, a client, in the fields that checkReply reads back.
    request[0] = char(0x0B);
    putBe32(request, kTransmitAt, transmit.seconds);
    putBe32(request, kTransmitAt + 4, transmit.fraction);
    return request;
}

ReplyCheck checkReply(const QByteArray& reply, const QByteArray& request)
{
    if (reply.size() < kSntpPacketSize) return ReplyCheck::TooShort;
    const quint8 first = quint8(reply[0]);
    if ((first & 0x07) != 4) return ReplyCheck::NotServer;
    const int version = (first >> 3) & 0x07;
    if (version == 0 || version > 4) return ReplyCheck::BadVersion;
    // The server returns our transmit field as its originate field. Matching them before the
    // stratum is read keeps a stray packet from passing as a refusal.
    if (request.size() < kSntpPacketSize
        || reply.mid(kOriginateAt, 8) != request.mid(kTransmitAt, 8))
        return ReplyCheck::NotOurRequest;
    const int stratum = quint8(reply[1]);
    // Tested before the leap bits, because a refusal may also carry leap value 3 and would then be
    // reported as unsynchronized.
    if (stratum == 0) return ReplyCheck::KissOfDeath;
    if ((first >> 6) == 3 || stratum > kMaxStratum) return ReplyCheck::Unsynchronized;
    const NtpTimestamp t = transmitTime(reply);
    if (t.seconds == 0 && t.fraction == 0) return ReplyCheck::NoTransmitTime;
    return ReplyCheck::Ok;
}

QString kissCode(const QByteArray& reply)
{
    if (reply.size() < kSntpPacketSize) return {};
    const QByteArray code = reply.mid(12, 4);
    for (char c : code)
        if (c < 'A' || c > 'Z') return {};
    return QString::fromLatin1(code);
}

NtpTimestamp transmitTime(const QByteArray& reply)
{
    if (reply.size() < kSntpPacketSize) return {0, 0};
    return {be32(reply, kTransmitAt), be32(reply, kTransmitAt + 4)};
}

qint64 ntpToUnixMs(NtpTimestamp t)
{
    // A clear top bit means the era that starts in 2036, so 0 seconds becomes Unix time
    // 2085978496.
    const qint64 seconds = qint64(t.seconds) + ((t.seconds & 0x80000000u) ? 0 : kEra);
    // Rounds to the nearest millisecond. The largest fraction gives 1000, a carry into the next
    // second that kLastSettableMs allows for.
    const qint64 ms = (qint64(t.fraction) * 1000 + (qint64(1) << 31)) >> 32;
    return (seconds - kUnixEpochInNtp) * 1000 + ms;
}

QDateTime ntpToUtc(NtpTimestamp t) { return QDateTime::fromMSecsSinceEpoch(ntpToUnixMs(t), Qt::UTC); }

bool clockCanTake(const QDateTime& utc)
{
    if (!utc.isValid()) return false;
    const qint64 ms = utc.toMSecsSinceEpoch();
    // Times with the top bit set reach back to 1968; those before 1970 are turned down here.
    return ms >= 0 && ms <= kLastSettableMs;
}

}  // namespace kd::clock
