#include "DesktopServices.h"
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

// Plays on the default output through QAudioSink on the GUI thread. The audio back end is only
// loaded at the first sound, so programs that never sound pay nothing for it.
class RealSound : public Sound {
public:
    bool play(const QString& name, Mode mode, Fallback fallback) override
    {
        QFile file(soundPath(name));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) bytes = file.read(64 * 1024 * 1024);
        WavInfo info;
        if (bytes.isEmpty() || !parseWav(bytes, &info)) {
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
            sink_ = nullptr;
            sink->stop();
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
            if (sink == sink_ && (s == QAudio::IdleState || s == QAudio::StoppedState)) stop();
        });
        sink->start(buffer_);
        if (sink->error() != QAudio::NoError) {
            stop();
            return;
        }
        if (mode == Mode::Wait) waitForEnd(info.durationMs() + 1000);
    }

    // Waits for the sound to end, handling no input meanwhile; never longer than limitMs.
    void waitForEnd(qint64 limitMs)
    {
        QEventLoop loop;
        done_ = &loop;
        QTimer::singleShot(int(qMin<qint64>(limitMs, 10 * 60 * 1000)), &loop, [this] { stop(); });
        if (sink_) loop.exec(QEventLoop::ExcludeUserInputEvents);
        done_ = nullptr;
    }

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
    QEventLoop* done_ = nullptr;
};

}  // namespace

Sound* realSound()
{
    static RealSound sound;
    return &sound;
}

}  // namespace kd
