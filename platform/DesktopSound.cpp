// The desktop's sound output: WAV samples written to the sound server (PulseAudio, or PipeWire
// speaking its protocol) through its "simple" client library.
//
// The library is opened with dlopen() at the first sound, and the stream is opened and written on
// a worker thread, so a program pays nothing for sound at start-up and its windows never wait for
// the server. A sound asked for before the program's event loop first runs (one that a window
// plays as it first shows) opens the library and its stream once the loop runs, after the window
// is on the screen rather than beside its making. No library, no server or no output device means silence: the sound counts as
// played. A new sound, stop() and the end of the program cut the playing one off within a few
// milliseconds (the samples go out in short slices).

#include "DesktopServices.h"
#include "LateLibrary.h"
#include "Sound.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <pulse/simple.h>


#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kd {
namespace {

// The few calls of the client library, looked up once (at the first sound).
struct PulseSimple {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_get_latency) latency = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) close = nullptr;
};

// Whether the program's event loop has run yet: the workers of sounds asked for before then wait
// for it (or for their stop) before they open anything.
class EventLoopGate {
public:
    // From the GUI thread, at each sound: the first time, the gate opens from the event loop.
    void arm()
    {
        if (armed_.exchange(true)) return;
        if (!QCoreApplication::instance()) {
            open();
            return;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { open(); });
    }
    // From a worker: false when stopped first.
    bool waitOpen(const std::atomic<bool>& stop)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return open_ || stop; });
        return open_;
    }
    // A worker's stop was asked for.
    void wake()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.notify_all();
    }

private:
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    std::atomic<bool> armed_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

EventLoopGate& eventLoopGate()
{
    static EventLoopGate gate;
    return gate;
}

pa_sample_format_t sampleFormat(const WavInfo& info)
{
    switch (info.bitsPerSample) {
    case 8: return PA_SAMPLE_U8;
    case 16: return PA_SAMPLE_S16LE;
    case 24: return PA_SAMPLE_S24LE;
    default: return info.isFloat ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S32LE;
    }
}

// One sound on its way out: the samples, written slice by slice on a thread of its own.
class Playback {
public:
    Playback(QByteArray pcm, const WavInfo& info)
        : pcm_(std::move(pcm)), info_(info), name_(QCoreApplication::applicationName().toUtf8())
    {
        thread_ = std::thread([this] { run(); });
    }
    ~Playback()
    {
        stop_ = true;
        eventLoopGate().wake();
        if (thread_.joinable()) thread_.join();
    }
    // True when the sound has ended (or could not start).
    bool finished() const { return finished_; }

private:
    void run()
    {
        playAll();
        finished_ = true;
    }

    void playAll()
    {
        if (!eventLoopGate().waitOpen(stop_)) return;
        static const PulseSimple* const pulse =
            openLibrary<PulseSimple>({"libpulse-simple.so.0"}, [](LibraryCalls& lib, PulseSimple& p) {
                return lib.find(p.open, "pa_simple_new") && lib.find(p.write, "pa_simple_write")
                       && lib.find(p.latency, "pa_simple_get_latency") && lib.find(p.flush, "pa_simple_flush")
                       && lib.find(p.close, "pa_simple_free");
            });
        if (!pulse) return;
        pa_sample_spec spec;
        spec.format = sampleFormat(info_);
        spec.rate = quint32(info_.sampleRate);
        spec.channels = quint8(info_.channels);
        // The stream starts with the first samples (no prebuffering), so that a sound shorter
        // than the server's buffer plays too; the samples go in slices of about 20 ms (whole
        // frames), and once all are with the server the sound plays out while the worker waits
        // in steps of 10 ms, so that a stop is heard at once.
        pa_buffer_attr buffer;
        buffer.maxlength = quint32(-1);
        buffer.tlength = quint32(-1);
        buffer.prebuf = 0;
        buffer.minreq = quint32(-1);
        buffer.fragsize = quint32(-1);
        int error = 0;
        pa_simple* stream = pulse->open(nullptr, name_.constData(), PA_STREAM_PLAYBACK, nullptr,
                                        "sound", &spec, nullptr, &buffer, &error);
        if (!stream) return;  // no server or no device: silence
        const qsizetype frame = info_.bytesPerFrame();
        const qsizetype slice = qMax<qsizetype>(frame, info_.sampleRate / 50 * frame);
        for (qsizetype at = 0; at < pcm_.size() && !stop_; at += slice) {
            const qsizetype n = qMin(slice, pcm_.size() - at);
            if (pulse->write(stream, pcm_.constData() + at, size_t(n), &error) < 0) break;
        }
        while (!stop_) {
            const pa_usec_t left = pulse->latency(stream, &error);
            if (left == pa_usec_t(-1) || left < 1000) break;
            std::this_thread::sleep_for(std::chrono::microseconds(qMin<pa_usec_t>(left, 10000)));
        }
        if (stop_) pulse->flush(stream, &error);
        pulse->close(stream);
    }

    QByteArray pcm_;
    WavInfo info_;
    QByteArray name_;  // the program's name, as the server lists the stream
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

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

    void stop() override { playing_.reset(); }

private:
    void start(const QByteArray& bytes, const WavInfo& info, Mode mode)
    {
        stop();
        eventLoopGate().arm();
        playing_ = std::make_unique<Playback>(bytes.mid(info.dataOffset, info.dataSize), info);
        if (mode == Mode::Wait) waitForEnd(info.durationMs() + 1000);
    }

    // Waits for the sound to end, handling no input meanwhile; never longer than limitMs.
    void waitForEnd(qint64 limitMs)
    {
        Playback* playback = playing_.get();
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (playing_.get() != playback || playback->finished()) loop.quit();
        });
        poll.start();
        QTimer::singleShot(int(qMin<qint64>(limitMs, 10 * 60 * 1000)), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (playing_.get() == playback && !playback->finished()) stop();  // the limit ran out
    }

    std::unique_ptr<Playback> playing_;
};

}  // namespace

Sound* realSound()
{
    static RealSound sound;
    return &sound;
}

}  // namespace kd
