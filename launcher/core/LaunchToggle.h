#pragma once
// Starting and closing the suite's programs, and the launcher's four sounds.
//
//   click ──> LaunchToggle::toggle(program)
//               gate window up?        ──> nothing, no sound
//               a main window found?   ──> close sound, close request (bounded wait)
//               otherwise              ──> start sound, start ExeDir/path in its own folder
//
// The launcher keeps no record of what it started: the windows present at the moment of the click
// decide. Windows are found and closed through services().windows, programs started through
// services().processes and sounds played through services().sound.

#include "LaunchTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kd::launch {

enum class SoundId { Start = 0, Close = 1, Exit = 2, Layout = 3 };

// The four wave files, each read whole into memory once and played from there.
class LaunchSounds {
public:
    static QString fileName(SoundId id);  // "snd1.wav" ... "snd4.wav"
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    // Reads the four files from folder (ending in "/"). Each file is read on its own: one that
    // cannot be read leaves only its own sound empty. Returns one message per file not read.
    QStringList load(const QString& folder);

    // Plays a sound from memory: the exit sound to its end, the others in the background. An
    // empty sound only stops the one playing.
    void play(SoundId id) const;

    // Frees the buffers. The sound service keeps its own reference to the data it plays, so a
    // sound still playing is not cut off from its samples.
    void clear();

    const QByteArray& data(SoundId id) const { return data_[int(id)]; }

private:
    QByteArray data_[4];
};

enum class ToggleResult {
    Started,       // start sound played, the program asked to start
    Closed,        // close sound played, the program's window has gone
    StillRunning,  // close sound played, but the window did not go within the wait
    Ignored,       // the program's gate is up: nothing done, no sound
};

class LaunchToggle {
public:
    // How long a close request waits for the program to end. A program still running then is left
    // alone; the next click asks it again.
    static constexpr int kCloseWaitMs = 5000;

    LaunchToggle(const LaunchSounds& sounds, const QString& exeDir) : sounds_(sounds), exeDir_(exeDir) {}
    void setExeDir(const QString& exeDir) { exeDir_ = exeDir; }
    const QString& exeDir() const { return exeDir_; }

    ToggleResult toggle(Program p);

    // The executable of p and the folder it runs in.
    QString programPath(Program p) const;
    QString programFolder(Program p) const;

private:
    const LaunchSounds& sounds_;
    QString exeDir_;
};

}  // namespace kd::launch
