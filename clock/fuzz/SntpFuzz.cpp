// The check of an SNTP reply on any datagram: only a server's reply of at least 48 bytes that
// echoes the request's transmit time, with a synchronised clock and a transmit time, may set the
// clock, and nothing answers another request; the transmit time is read from bytes 40 to 47 and
// nowhere else; and every transmit time converts to a moment in the 136 years the
// clock can tell, which converts back to the same seconds and, within half a millisecond, the
// same fraction.

#include "FuzzCheck.h"
#include "Sntp.h"

#include <cmath>
#include <cstdint>

using namespace kd::clock;

namespace {
constexpr qint64 kUnixEpochInNtp = 2208988800LL;
constexpr qint64 kEra = 4294967296LL;
// The clock tells the moments from 1968-01-20 03:14:08 UTC (2^31 seconds after 1900) on, 2^32
// seconds in all.
constexpr qint64 kFirstMs = (2147483648LL - kUnixEpochInNtp) * 1000;
constexpr qint64 kEndMs = kFirstMs + kEra * 1000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = kd::fuzz::bytesOf(data, size);
    // The request whose transmit time the datagram echoes, when it is long enough to echo one.
    const QByteArray origin = reply.mid(24, 8).leftJustified(8, '\0');
    const NtpTimestamp asked{quint32(quint8(origin[0])) << 24 | quint32(quint8(origin[1])) << 16
                                 | quint32(quint8(origin[2])) << 8 | quint32(quint8(origin[3])),
                             quint32(quint8(origin[4])) << 24 | quint32(quint8(origin[5])) << 16
                                 | quint32(quint8(origin[6])) << 8 | quint32(quint8(origin[7]))};
    const QByteArray request = sntpRequest(asked);
    const ReplyCheck check = checkReply(reply, request);
    const NtpTimestamp t = transmitTime(reply);

    if (size < 48) {
        KD_FUZZ_CHECK(check == ReplyCheck::TooShort);
        KD_FUZZ_CHECK(t.seconds == 0 && t.fraction == 0);
        return 0;
    }
    KD_FUZZ_CHECK(check != ReplyCheck::TooShort);
    // Only bytes 40 to 47 make the time, and only the first 48 bytes decide the check.
    QByteArray other = reply;
    for (int i = 0; i < 40; ++i) other[i] = char(~other[i]);
    other.append("tail");
    KD_FUZZ_CHECK(transmitTime(other).seconds == t.seconds && transmitTime(other).fraction == t.fraction);
    KD_FUZZ_CHECK(checkReply(reply.left(48) + "tail", request) == check);
    // Nothing that answers one request answers another.
    const QByteArray otherRequest = sntpRequest({asked.seconds, asked.fraction ^ 1u});
    const ReplyCheck forOther = checkReply(reply, otherRequest);
    KD_FUZZ_CHECK(forOther != ReplyCheck::Ok && forOther != ReplyCheck::KissOfDeath);

    if (check == ReplyCheck::Ok) {
        KD_FUZZ_CHECK((quint8(reply[0]) & 7) == 4);       // a server's reply
        KD_FUZZ_CHECK((quint8(reply[0]) >> 6) != 3);      // whose clock is set
        KD_FUZZ_CHECK(quint8(reply[1]) != 0);             // which is no kiss-o'-death
        KD_FUZZ_CHECK(quint8(reply[1]) <= 15);
        KD_FUZZ_CHECK(reply.mid(24, 8) == request.mid(40, 8));  // and answers our request
        KD_FUZZ_CHECK(t.seconds != 0 || t.fraction != 0);
    }

    const qint64 ms = ntpToUnixMs(t);
    KD_FUZZ_CHECK(ms >= kFirstMs && ms <= kEndMs);
    const QDateTime utc = ntpToUtc(t);
    KD_FUZZ_CHECK(utc.isValid() && utc.timeSpec() == Qt::UTC && utc.toMSecsSinceEpoch() == ms);
    KD_FUZZ_CHECK(clockCanTake(utc) == (ms >= 0));

    const qint64 wholeSeconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    const qint64 msOfSecond = ms - wholeSeconds * 1000;
    const double exactMs = double(t.fraction) * 1000 / 4294967296.0;
    const quint32 seconds = quint32((wholeSeconds + kUnixEpochInNtp) % kEra);
    if (msOfSecond == 0 && exactMs >= 999.5)  // rounded up into the next second
        KD_FUZZ_CHECK(seconds == t.seconds + 1 && std::fabs(exactMs - 1000) <= 0.5);
    else
        KD_FUZZ_CHECK(seconds == t.seconds && std::fabs(exactMs - double(msOfSecond)) <= 0.5);
    return 0;
}
