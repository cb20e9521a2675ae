/*
 * Mixes sounds in a buffer of float samples and turns them, and finished pictures, into files
 * below one output folder. Tones add to what the buffer already holds, and the conversion to
 * 16-bit WAV comes last. Pictures are encoded in memory first; both kinds of data then go through
 * bytes(), which makes the folder and writes the file. A failure to encode or write ends the
 * process, so callers have no result to check.
 */
#include "AssetWriter.h"

#include "FileWrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kd::assets {
namespace {
[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "kd_assetgen: %s\n", what.toUtf8().constData());
    std::exit(1);
}

// Low byte first, whatever the host's byte order, as RIFF requires: 0x1234 is stored as 34 12.
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); }
}  // namespace

void Wave::tone(double start, double frequency, double duration, double amplitude, double decay,
                const std::vector<double>& overtones)
{
    const std::size_t first = std::size_t(start * rate_);
    const std::size_t count = std::size_t(duration * rate_);
    // The buffer only grows, and samples are added below, so tones may overlap and be laid down in
    // any order.
    ensure(first + count);
    const double attack = 0.005;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate_;
        double env = amplitude * std::exp(-t / decay);
        // Rising from zero over the first 5 ms keeps the start from clicking.
        if (t < attack) env *= t / attack;
        const double tail = duration - t;  // fade the last 20 ms so nothing clicks
        if (tail < 0.02) env *= tail / 0.02;
        double v = std::sin(2 * M_PI * frequency * t);
        // The fundamental is harmonic 1, so overtones[0] is the second harmonic, at twice the
        // frequency.
        for (std::size_t k = 0; k < overtones.size(); ++k)
            v += overtones[k] * std::sin(2 * M_PI * frequency * double(k + 2) * t);
        samples_[first + i] += float(env * v);
    }
}

void Wave::bell(double start, double frequency, double duration, double amplitude)
{
    // Partials of a struck bell relative to its strike note, each with its own decay.
    static const double ratio[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.74, 3.0};
    static const double level[] = {0.35, 1.0, 0.45, 0.3, 0.25, 0.12, 0.08};
    static const double life[] = {1.6, 1.1, 0.8, 0.6, 0.45, 0.3, 0.25};
    // The three tables are read in parallel and must stay the same length as this loop. Decay
    // scales with duration: in a 1.5 s bell the lowest partial has a time constant of 1.6 * 1.5 /
    // 2 = 1.2 s. The levels add up to 2.55, so an amplitude of 0.5 could peak as high as 1.275;
    // normalize() brings that back into range.
    for (int k = 0; k < 7; ++k)
        tone(start, frequency * ratio[k], duration, amplitude * level[k], life[k] * duration / 2);
}

void Wave::normalize(double peak)
{
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence, or an empty wave, has no peak to divide by.
    if (loudest <= 0) return;
    const float k = float(peak / loudest);
    for (float& s : samples_) s *= k;
}

QByteArray Wave::toWav() const
{
    QByteArray pcm;
    pcm.reserve(int(samples_.size() * 2));
    for (float s : samples_) {
        // Samples outside -1 to 1 are clipped here, since they would otherwise wrap around in 16
        // bits.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(pcm, quint16(qint16(v)));
    }
    QByteArray b;
    b.append("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(b, quint32(36 + pcm.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);                    // PCM
    put16(b, 1);                    // mono
    put32(b, quint32(rate_));
    put32(b, quint32(rate_ * 2));   // bytes per second
    put16(b, 2);                    // block align
    put16(b, 16);                   // bits per sample
    b.append("data");
    put32(b, quint32(pcm.size()));
    b.append(pcm);
    return b;
}

void AssetWriter::picture(const QString& name, const QImage& image)
{
    const QString path = QDir(folder_).filePath(name);
    const QString suffix = QFileInfo(name).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    // Any other ending gets PNG data.
    const QByteArray format = suffix == QLatin1String("bmp") ? "BMP"
                              : suffix == QLatin1String("ico") ? "ICO"
                              : jpeg                           ? "JPG" : "PNG";
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.constData(), jpeg ? 90 : -1))
        fail(QStringLiteral("cannot encode %1").arg(path));
    bytes(name, encoded);
}

void AssetWriter::sound(const QString& name, const Wave& wave) { bytes(name, wave.toWav()); }

void AssetWriter::bytes(const QString& name, const QByteArray& data)
{
    const QString path = QDir(folder_).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The build's own output: made again by the next build, so not waited for on the disk.
    WriteOptions options;
    options.sync = false;
    QString why;
    if (!writeFileAtomically(path, data, options, &why)) fail(QStringLiteral("cannot write %1: %2").arg(path, why));
}

QImage canvas(QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    img.fill(Qt::transparent);
    return img;
}

QImage keyed(const QImage& drawn, QRgb key)
{
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = in[x];
            // Alpha 127 becomes the key, 128 stays.
            if (qAlpha(c) < 128) {
                o[x] = opaqueKey;
                continue;
            }
            QRgb v = qRgb(qRed(c), qGreen(c), qBlue(c));
            // One step of green is enough: with the key (0, 255, 0) such a pixel becomes (0, 254,
            // 0). Green 0 cannot go down, so it goes up to 1.
            if (v == opaqueKey) v = qRgb(qRed(c), qGreen(c) > 0 ? qGreen(c) - 1 : 1, qBlue(c));
            o[x] = v;
        }
    }
    return out;
}

}  // namespace kd::assets
