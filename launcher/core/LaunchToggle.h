#pragma once
// Starting and closing the suite's programs, and the launcher's four sounds.
//
//   click ──> LaunchToggle::toggle(program)
//     a start or close of it under way? ──> Busy: nothing, no sound
//     gate window up?                   ──> Ignored: nothing, no sound
//     a main window found?              ──> close sound, close request ──> Closing
//     otherwise                         ──> start ExeDir/path in its own folder
//         cannot be run                 ──> StartFailed: the message says which and why, no sound
//         runs                          ──> Starting
//
//   poll(), from a timer while busy(), follows what is under way:
//     Starting ──> it ended with an error        ──> StartFailed: message, no sound
//              ──> its window came up, it ran on for kStartWatchMs, or it ended without an error
//                                                ──> Started: the start sound now
//     Closing  ──> the window asked has gone     ──> Closed
//              ──> kCloseWaitMs have passed      ──> StillRunning: the next click asks again
//
// Nothing here waits: the launcher's windows answer while a program takes its time. The launcher
// keeps no record of what it started beyond what is under way: the windows present at the moment
// of the click decide. Windows are found and closed through services().windows, programs started
// through services().processes, sounds played through services().sound, and time read from the
// clock given (a steady one unless a test sets its own). The messages go back to the caller,
// which shows them.

#include "LaunchTable.h"
#include "Services.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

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
    Starting,      // the program runs; its start sound waits until it is seen to have started
    Started,       // its window came up or it ran on: the start sound played
    StartFailed,   // it cannot be run, or it ended at once with an error: no sound, a message
    Closing,       // close sound played and the close request sent; its window's going awaited
    Closed,        // the window asked went within the wait
    StillRunning,  // the window was still there when the wait ended
    Busy,          // a start or close of this program is under way: nothing done, no sound
    Ignored,       // the program's gate is up: nothing done, no sound
};

struct ToggleOutcome {
    Program program;
    ToggleResult result;
    QString message;  // StartFailed: which program could not be started, and why
};

class LaunchToggle {
public:
    // How long a close request waits for the program's window to go. A program still running then
    // is left alone; the next click asks it again.
    static constexpr int kCloseWaitMs = 5000;
    // How long a program just started is watched for an end with an error, unless its window
    // comes up first.
    static constexpr int kStartWatchMs = 1000;

    LaunchToggle(const LaunchSounds& sounds, const QString& exeDir);
    void setExeDir(const QString& exeDir) { exeDir_ = exeDir; }
    const QString& exeDir() const { return exeDir_; }
    // Milliseconds, never going back.
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }

    ToggleOutcome toggle(Program p);
    // The starts and closes that have come to an end since the last call.
    std::vector<ToggleOutcome> poll();
    // A start or close is under way (of p).
    bool busy() const { return !pending_.empty(); }
    bool busy(Program p) const;

    // The executable of p and the folder it runs in.
    QString programPath(Program p) const;
    QString programFolder(Program p) const;

private:
    struct Pending {
        Program program;
        bool closing;      // a close, else a start
        qint64 since;      // ms, on now_
        QString cls;       // closing: the class asked
        quint64 window;    // closing: the window asked
        quint64 serial;    // starting: the program's number in watch_
    };
    // The ends of started programs, heard from the event loop; shared with the callbacks, which may
    // outlive the toggle.
    struct Watch {
        QSet<quint64> watched;
        QHash<quint64, ProcessEnd> ended;
    };

    bool followStart(const Pending& s, qint64 now, ToggleOutcome* done);
    bool followClose(const Pending& c, qint64 now, ToggleOutcome* done);
    QString startFailure(Program p, const QString& why) const;

    const LaunchSounds& sounds_;
    QString exeDir_;
    std::function<qint64()> now_;
    std::vector<Pending> pending_;
    std::shared_ptr<Watch> watch_ = std::make_shared<Watch>();
    quint64 nextSerial_ = 1;
};

}  // namespace kd::launch
