#include "LaunchToggle.h"

#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kd::launch {

QString LaunchSounds::fileName(SoundId id)
{
    return QStringLiteral("snd%1.wav").arg(int(id) + 1);
}

QStringList LaunchSounds::load(const QString& folder)
{
    QStringList errors;
    for (int i = 0; i < 4; ++i) {
        data_[i].clear();
        const QString path = folder + fileName(SoundId(i));
        QFile file(path);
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

QString LaunchToggle::programPath(Program p) const
{
    return exeDir_ + programEntry(p).path;
}

QString LaunchToggle::programFolder(Program p) const
{
    return QFileInfo(programPath(p)).path();
}

ToggleResult LaunchToggle::toggle(Program p)
{
    const ProgramEntry& e = programEntry(p);
    WindowRegistry* windows = services().windows;
    if (!e.gateClass.isEmpty() && windows->exists(e.gateClass)) return ToggleResult::Ignored;

    for (const QString& cls : e.classes) {
        if (!windows->exists(cls)) continue;
        sounds_.play(SoundId::Close);
        return windows->requestClose(cls, kCloseWaitMs) ? ToggleResult::Closed
                                                        : ToggleResult::StillRunning;
    }

    sounds_.play(SoundId::Start);
    // A program that is not there starts nothing and reports nothing.
    services().processes->start(programPath(p), {}, programFolder(p));
    return ToggleResult::Started;
}

}  // namespace kd::launch
