/*
 * Reads WAV data and plays it through QAudioSink, one sound at a time. play() and playData() check
 * the bytes with parseWav(), then start() ends the sound before, puts the samples into a QBuffer
 * and lets the sink pull from it. Endings go through stop(), whether they come from the sink's
 * state, a caller, a failed start or the wait's timer. In Wait mode a nested event loop holds the
 * caller until stop() quits it. The state has no locks, so calls belong on one thread.
 */
#include "Sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>

namespace kd {

namespace {

// Low byte first: 44 AC gives 0xAC44, which is 44100. There is no bounds check of its own; the
// caller makes sure that both bytes exist.
quint16 le16(const QByteArray& b, qsizetype at)
{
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
    // Multiplied in 64 bits so that long data does not overflow. At 44100 Hz and 4 bytes a frame a
    // second takes 176400 bytes, so 88200 bytes last 500 ms. An unset format gives 0 instead of a
    // division by zero.
    const qint64 perSecond = qint64(sampleRate) * bytesPerFrame();
    return perSecond > 0 ? qint64(dataSize) * 1000 / perSecond : 0;
}

// Walks the chunks until the first "data" chunk that follows a valid "fmt " chunk, skipping
// unknown ones by their size. info is written only on success; a failure leaves it as it was.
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
            quint16 tag = le16(bytes, body);
            w.channels = le16(bytes, body + 2);
            w.sampleRate = int(le32(bytes, body + 4));
            w.bitsPerSample = le16(bytes, body + 14);
            if (tag == kFormatExtensible) {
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
            // A chunk that claims more than the file holds is cut to what is there, then to whole
            // frames: 1003 bytes at 4 a frame become 1000.
            const qint64 size64 = qMin(size, available);
            w.dataOffset = body;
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
    if (name.contains(QLatin1Char('/'))) return name;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

namespace {

// Plays on the default output through QAudioSink on the GUI thread. The audio back end is only
// loaded at the first sound, so programs that never sound pay nothing for it.
class RealSound : public Sound {
public:
    bool play(const QString& name, Mode mode, Fallback fallback) override
    {
        QFile file(soundPath(name));
        QByteArray bytes;
        // Reads at most 64 MiB; parseWav() then cuts the data of a longer file to the part that
        // was read. A file that does not open leaves bytes empty and takes the failure path.
        if (file.open(QIODevice::ReadOnly)) bytes = file.read(64 * 1024 * 1024);
        WavInfo info;
        if (bytes.isEmpty() || !parseWav(bytes, &info)) {
            // A sound that cannot be played still ends the one now playing, as a good one would.
            stop();
            if (fallback == Fallback::Alert) QApplication::beep();
            return false;
        }
        start(bytes, info, mode);
        return true;
    }

    bool playData(const QByteArray& wav, Mode mode) override
    {
        WavInfo info;
        if (!parseWav(wav, &info)) {
            stop();
            return false;
        }
        start(wav, info, mode);
        return true;
    }

    void stop() override
    {
        if (sink_) {
            QAudioSink* sink = sink_;
            // Cleared before the sink is stopped: stopping can emit stateChanged, and its handler
            // would otherwise enter stop() again for the same sink.
            sink_ = nullptr;
            sink->stop();
            // Deleted later because stop() may be running inside this sink's own signal.
            sink->deleteLater();
        }
        if (buffer_) {
            buffer_->deleteLater();
            buffer_ = nullptr;
        }
        if (done_) done_->quit();
    }

private:
    void start(const QByteArray& bytes, const WavInfo& info, Mode mode)
    {
        stop();
        if (!deviceChecked_) {
            device_ = QMediaDevices::defaultAudioOutput();
            deviceChecked_ = true;
        }
        // play() and playData() still return true in this case: their result tells whether the
        // data was usable, not whether it was heard.
        if (device_.isNull()) return;  // no output: silence

        QAudioFormat format;
        format.setChannelCount(info.channels);
        format.setSampleRate(info.sampleRate);
        QByteArray pcm = bytes.mid(info.dataOffset, info.dataSize);
        switch (info.bitsPerSample) {
        case 8: format.setSampleFormat(QAudioFormat::UInt8); break;
        case 16: format.setSampleFormat(QAudioFormat::Int16); break;
        case 24: pcm = widen24(pcm); format.setSampleFormat(QAudioFormat::Int32); break;
        default: format.setSampleFormat(info.isFloat ? QAudioFormat::Float : QAudioFormat::Int32);
        }

        buffer_ = new QBuffer;
        buffer_->setData(pcm);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = new QAudioSink(device_, format);
        QAudioSink* sink = sink_;
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink](QAudio::State s) {
            // The sink goes idle when the buffer runs out. The comparison drops a late signal from
            // a sink that a newer sound has replaced.
            if (sink == sink_ && (s == QAudio::IdleState || s == QAudio::StoppedState)) stop();
        });
        sink->start(buffer_);
        if (sink->error() != QAudio::NoError) {
            stop();
            return;
        }
        // The extra second leaves room for device delay; the limit matters if the sink never
        // reports its end.
        if (mode == Mode::Wait) waitForEnd(info.durationMs() + 1000);
    }

    // Waits for the sound to end, handling no input meanwhile; never longer than limitMs.
    void waitForEnd(qint64 limitMs)
    {
        QEventLoop loop;
        done_ = &loop;
        // The loop is the timer's context, so when the sound ends early the timer is dropped with
        // it and cannot stop a later sound.
        QTimer::singleShot(int(qMin<qint64>(limitMs, 10 * 60 * 1000)), &loop, [this] { stop(); });
        // The sound may have ended already inside start(); the quit() would then have come too
        // early, and the loop would sit until the timer.
        if (sink_) loop.exec(QEventLoop::ExcludeUserInputEvents);
        done_ = nullptr;
    }

    // Puts each 24-bit sample into the top three bytes of a little-endian 32-bit one, which keeps
    // sign and loudness: 56 34 12 becomes 00 56 34 12, so 0x123456 turns into 0x12345600. An
    // incomplete last sample is dropped.
    static QByteArray widen24(const QByteArray& in)
    {
        QByteArray out(in.size() / 3 * 4, '\0');
        for (qsizetype i = 0, o = 0; i + 2 < in.size(); i += 3, o += 4) {
            out[o + 1] = in[i];
            out[o + 2] = in[i + 1];
            out[o + 3] = in[i + 2];
        }
        return out;
    }

    bool deviceChecked_ = false;
    QAudioDevice device_;
    QAudioSink* sink_ = nullptr;
    QBuffer* buffer_ = nullptr;
    // Set only while waitForEnd() runs; it points to a loop on that function's stack.
    QEventLoop* done_ = nullptr;
};

}  // namespace

Sound* realSound()
{
    static RealSound sound;
    return &sound;
}

}  // namespace kd
