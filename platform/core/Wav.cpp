/*
 * Finds the playable samples in a RIFF/WAVE file held in memory. parseWav walks the chunks in file
 * order, takes the format from one and the place of the samples from another, and leaves the
 * caller's WavInfo untouched unless both are found. The samples are not copied: dataOffset is an
 * index into the bytes passed in. durationMs works from the fields filled this way, and soundPath
 * turns a sound's name into a path.
 */
#include "Sound.h"

#include <QCoreApplication>
#include <QDir>

namespace kd {

namespace {

quint16 le16(const QByteArray& b, qsizetype at)
{
    // The quint8 casts keep bytes from 0x80 up from turning negative; 0x34 0x12 gives 0x1234.
    // Callers make sure that both bytes exist.
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 le32(const QByteArray& b, qsizetype at) { return le16(b, at) | quint32(le16(b, at + 2)) << 16; }

bool fail(QString* error, const char* why)
{
    if (error) *error = QString::fromLatin1(why);
    return false;
}

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;

}  // namespace

qint64 WavInfo::durationMs() const
{
    const qint64 perSecond = qint64(sampleRate) * bytesPerFrame();
    // With 4-byte frames at 44100 Hz a second takes 176400 bytes, so 88200 bytes give 500 ms.
    return perSecond > 0 ? qint64(dataSize) * 1000 / perSecond : 0;
}

bool parseWav(const QByteArray& bytes, WavInfo* info, QString* error)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(error, "not a RIFF/WAVE file");
    WavInfo w;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return fail(error, "short format chunk");
            w = WavInfo{};  // a later format chunk replaces an earlier one whole
            quint16 tag = le16(bytes, body);
            w.channels = le16(bytes, body + 2);
            w.sampleRate = int(le32(bytes, body + 4));
            w.bitsPerSample = le16(bytes, body + 14);
            if (tag == kFormatExtensible) {
                // The sub-format GUID ends at byte 40 of the chunk, so both the claimed size and
                // the bytes present must reach that far.
                if (size < 40 || body + 40 > bytes.size()) return fail(error, "short format chunk");
                tag = le16(bytes, body + 24);  // the first two bytes of the sub-format GUID
            }
            if (tag == kFormatFloat) {
                if (w.bitsPerSample != 32) return fail(error, "unsupported float sample size");
                w.isFloat = true;
            } else if (tag != kFormatPcm) {
                return fail(error, "compressed WAV data is not supported");
            }
            if (w.bitsPerSample != 8 && w.bitsPerSample != 16 && w.bitsPerSample != 24
                && w.bitsPerSample != 32)
                return fail(error, "unsupported sample size");
            if (w.channels < 1 || w.channels > 8) return fail(error, "unsupported channel count");
            if (w.sampleRate < 1000 || w.sampleRate > 384000)
                return fail(error, "unsupported sample rate");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(error, "data before format");
            const qint64 available = bytes.size() - body;
            const qint64 size64 = qMin(size, available);
            w.dataOffset = body;
            // The claimed size is cut to what the file holds, then to whole frames: 10 bytes of
            // 4-byte frames give 8.
            w.dataSize = qsizetype(size64 - size64 % w.bytesPerFrame());
            *info = w;
            return true;
        }
        at = body + qsizetype(size) + (size & 1);  // chunks are padded to even sizes
        if (size > bytes.size()) break;
    }
    return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

QString soundPath(const QString& name)
{
    // A name with a slash stays as it is, so a relative one depends on the working directory.
    if (name.contains(QLatin1Char('/'))) return name;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

}  // namespace kd
