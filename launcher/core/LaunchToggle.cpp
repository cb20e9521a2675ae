/*
 * Turns a click on a program into a close request or a start, and later reports how it went.
 * toggle() decides from the windows present and, if something is now under way, queues a Pending
 * entry; poll() must then be called repeatedly to settle each entry by window, process end or
 * elapsed time. The ends of started processes arrive through a callback into the shared Watch,
 * keyed by a serial number, and are read on the next poll. The sounds are loaded beforehand and
 * played from memory.
 */
#include "LaunchToggle.h"

#include "FileWrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>


namespace kd::launch {

QString LaunchSounds::fileName(SoundId id)
{
    // Ids count from 0 and files from 1, so Exit, which is 2, gives "snd3.wav".
    return QStringLiteral("snd%1.wav").arg(int(id) + 1);
}

QStringList LaunchSounds::load(const QString& folder)
{
    QStringList errors;
    for (int i = 0; i < 4; ++i) {
        // Emptied before the read, so that a failed reload leaves silence and not the earlier
        // sound.
        data_[i].clear();
        const QString path = folder + fileName(SoundId(i));
        QFile file(path);
        // A file of exactly kMaxBytes is still read; a larger one gets the same message as one
        // that does not open.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
            errors << QStringLiteral("ファイル %1 を開けません。").arg(QDir::toNativeSeparators(path));
            continue;
        }
        data_[i] = file.readAll();
    }
    return errors;
}

void LaunchSounds::play(SoundId id) const
{
    Sound* sound = services().sound;
    const QByteArray& wav = data_[int(id)];
    if (wav.isEmpty()) {
        sound->stop();
        return;
    }
    sound->playData(wav, id == SoundId::Exit ? Sound::Mode::Wait : Sound::Mode::Async);
}

void LaunchSounds::clear()
{
    for (auto& d : data_) d = QByteArray();
}

namespace {

// A steady clock in milliseconds, from the first reading.
qint64 steadyMs()
{
    static QElapsedTimer clock;
    // Started by the first call, so all toggles using this clock share one origin.
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

// How a program that ended at once ended.
QString earlyEndText(const ProcessEnd& end)
{
    if (end.crashed) return QStringLiteral("起動してすぐに異常終了しました（シグナル %1）。").arg(end.code);
    return QStringLiteral("起動してすぐに終了しました（終了コード %1）。").arg(end.code);
}

}  // namespace

LaunchToggle::LaunchToggle(const LaunchSounds& sounds, const QString& exeDir)
    : sounds_(sounds), exeDir_(exeDir), now_(steadyMs)
{
}

QString LaunchToggle::programPath(Program p) const
{
    // Plain joining: exeDir_ has to end in a slash.
    return exeDir_ + programEntry(p).path;
}

QString LaunchToggle::programFolder(Program p) const
{
    return QFileInfo(programPath(p)).path();
}

bool LaunchToggle::busy(Program p) const
{
    for (const Pending& w : pending_)
        if (w.program == p) return true;
    return false;
}

QString LaunchToggle::startFailure(Program p, const QString& why) const
{
    return QStringLiteral("%1を起動できませんでした。\n%2\n%3")
        .arg(programEntry(p).caption, QDir::toNativeSeparators(programPath(p)), why);
}

ToggleOutcome LaunchToggle::toggle(Program p)
{
    if (busy(p)) return {p, ToggleResult::Busy, {}};
    const ProgramEntry& e = programEntry(p);
    WindowRegistry* windows = services().windows;
    // Tested before the main windows, so an open gate wins even if a main window exists too.
    if (!e.gateClass.isEmpty() && windows->exists(e.gateClass)) return {p, ToggleResult::Ignored, {}};

    // The first class with a window is the only one asked; the rest are not looked at in this
    // click.
    for (const QString& cls : e.classes) {
        if (!windows->exists(cls)) continue;
        sounds_.play(SoundId::Close);
        const quint64 window = windows->askToClose(cls);
        pending_.push_back({p, true, now_(), cls, window, 0});
        return {p, ToggleResult::Closing, {}};
    }

    // Its end is heard while it is watched, and only then.
    const quint64 serial = nextSerial_++;
    // Registered before the launch, since the callback drops the end of any serial that is not
    // watched, even one reported before launch() returns.
    watch_->watched.insert(serial);
    // Held weakly, so a callback that runs after the toggle is destroyed finds nothing to lock and
    // does nothing.
    const std::weak_ptr<Watch> watch = watch_;
    const int error = services().processes->launch(programPath(p), programFolder(p), [watch, serial](ProcessEnd end) {
        if (const auto w = watch.lock(); w && w->watched.contains(serial)) w->ended.insert(serial, end);
    });
    if (error != 0) {
        watch_->watched.remove(serial);
        return {p, ToggleResult::StartFailed, startFailure(p, fileErrorText(error))};
    }
    pending_.push_back({p, false, now_(), {}, 0, serial});
    return {p, ToggleResult::Starting, {}};
}

std::vector<ToggleOutcome> LaunchToggle::poll()
{
    std::vector<ToggleOutcome> done;
    // One reading serves the whole round, so all entries are measured against the same moment.
    const qint64 now = now_();
    for (auto it = pending_.begin(); it != pending_.end();) {
        ToggleOutcome outcome{it->program, ToggleResult::Busy, {}};
        if (it->closing ? followClose(*it, now, &outcome) : followStart(*it, now, &outcome)) {
            done.push_back(outcome);
            // erase() returns the entry after the removed one, so the iterator advances only in
            // the other branch.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return done;
}

bool LaunchToggle::followStart(const Pending& s, qint64 now, ToggleOutcome* done)
{
    const auto finish = [&](ToggleResult r, const QString& message = {}) {
        // Both records go together; an end arriving later finds its serial unwatched and is
        // ignored.
        watch_->watched.remove(s.serial);
        watch_->ended.remove(s.serial);
        if (r == ToggleResult::Started) sounds_.play(SoundId::Start);
        done->result = r;
        done->message = message;
        return true;
    };
    // Looked at before windows and time, so an error exit is reported as a failure even when the
    // poll comes after kStartWatchMs.
    if (watch_->ended.contains(s.serial)) {
        const ProcessEnd end = watch_->ended.value(s.serial);
        if (end.crashed || end.code != 0) return finish(ToggleResult::StartFailed, startFailure(s.program, earlyEndText(end)));
        return finish(ToggleResult::Started);
    }
    const ProgramEntry& e = programEntry(s.program);
    WindowRegistry* windows = services().windows;
    // The gate counts as a sign of life, because a program waiting at its gate may have no main
    // window yet.
    bool shown = !e.gateClass.isEmpty() && windows->exists(e.gateClass);
    for (const QString& cls : e.classes) shown = shown || windows->exists(cls);
    if (shown || now - s.since >= kStartWatchMs) return finish(ToggleResult::Started);
    return false;
}

bool LaunchToggle::followClose(const Pending& c, qint64 now, ToggleOutcome* done)
{
    // Compares the window itself and not just its class: if the class now yields another window,
    // the one asked counts as gone. Tested before the time limit, so a late poll still reports
    // Closed.
    if (services().windows->windowOf(c.cls) != c.window) {
        done->result = ToggleResult::Closed;
        return true;
    }
    if (now - c.since >= kCloseWaitMs) {
        done->result = ToggleResult::StillRunning;
        return true;
    }
    return false;
}

}  // namespace kd::launch
