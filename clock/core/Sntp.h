#pragma once
// SNTP datagrams: the 48-byte request the clock sends and the checks and time conversion of the
// reply. The exchange over the network is SntpExchange.

#include <QByteArray>
#include <QDateTime>

namespace kd::clock {

constexpr int kSntpPacketSize = 48;
constexpr quint16 kNtpPort = 123;

// Leap indicator 0, version 1, mode 3 (client); every other byte zero.
QByteArray sntpRequest();

enum class ReplyCheck {
    Ok,
    TooShort,        // fewer than 48 bytes
    NotServer,       // mode other than 4 (server)
    Unsynchronized,  // leap indicator 3: the server's own clock is not set
    KissOfDeath,     // stratum 0: the server tells us to go away
    NoTransmitTime,  // transmit timestamp zero
};
// Whether a reply may set the clock (its sender is checked by the exchange).
ReplyCheck checkReply(const QByteArray& reply);

struct NtpTimestamp {
    quint32 seconds;   // since 1900-01-01 00:00 UTC, modulo 2^32
    quint32 fraction;  // units of 2^-32 s
};
// Bytes 40..47 of a reply of at least 48 bytes, big-endian.
NtpTimestamp transmitTime(const QByteArray& reply);

// Milliseconds since 1970-01-01 UTC, the fraction rounded to the nearest millisecond. Seconds
// with the top bit clear count from 2036-02-07 06:28:16 UTC, where the 32-bit count wraps, so
// the clock reads right until 2104.
qint64 ntpToUnixMs(NtpTimestamp t);
QDateTime ntpToUtc(NtpTimestamp t);

}  // namespace kd::clock
