#pragma once
// SNTP datagrams: the 48-byte request the clock sends and the checks and time conversion of the
// reply. The exchange over the network is SntpExchange.
//
// A request carries a random transmit time, which a server copies unchanged into the originate
// time of its reply (bytes 24..31). A reply is taken only when it echoes the request's value, so
// a datagram forged by someone who did not see the request cannot set the clock.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kd::clock {

constexpr int kSntpPacketSize = 48;
constexpr quint16 kNtpPort = 123;

struct NtpTimestamp {
    quint32 seconds;   // since 1900-01-01 00:00 UTC, modulo 2^32
    quint32 fraction;  // units of 2^-32 s
};

// A transmit time for a request: random, and never zero (a zero originate time is what a
// server that copied nothing would send).
NtpTimestamp randomTransmitTime();

// Leap indicator 0, version 1, mode 3 (client), transmit time at bytes 40..47; every other byte
// zero.
QByteArray sntpRequest(NtpTimestamp transmit);

enum class ReplyCheck {
    Ok,
    TooShort,        // fewer than 48 bytes
    NotServer,       // mode other than 4 (server)
    BadVersion,      // version 0 or above 4
    NotOurRequest,   // the originate time is not the request's transmit time
    KissOfDeath,     // stratum 0: the server tells us to go away (or to come back later)
    Unsynchronized,  // leap indicator 3 or stratum above 15: the server's own clock is not set
    NoTransmitTime,  // transmit timestamp zero
};
// Whether a reply to request may set the clock (its sender is checked by the exchange). The
// checks run in the order of the enum: a kiss-o'-death counts only when it answers our request.
ReplyCheck checkReply(const QByteArray& reply, const QByteArray& request);

// The four-letter code of a kiss-o'-death ("RATE", "DENY", ...), bytes 12..15 of the reply, when
// they are printable ASCII letters; empty otherwise.
QString kissCode(const QByteArray& reply);

// Bytes 40..47 of a reply of at least 48 bytes, big-endian.
NtpTimestamp transmitTime(const QByteArray& reply);

// Milliseconds since 1970-01-01 UTC, the fraction rounded to the nearest millisecond. Seconds
// with the top bit clear count from 2036-02-07 06:28:16 UTC, where the 32-bit count wraps, so
// the clock reads right until 2104; with the top bit set they count from 1900, which puts the
// lowest of them in 1968.
qint64 ntpToUnixMs(NtpTimestamp t);
QDateTime ntpToUtc(NtpTimestamp t);

// The times the computer's clock can be set to: from 1970-01-01 00:00:00 UTC to the end of the
// range above (2104-02-26 09:42:24 UTC). Linux keeps the clock as time since 1970 and refuses an
// earlier time (clock_settime fails with EINVAL), so a reply that reads 1968 or 1969 is refused
// here, before anything is asked of the system. The system may still refuse times just after
// 1970 (earlier than the time it has been running); its own answer covers those.
bool clockCanTake(const QDateTime& utc);

}  // namespace kd::clock
