#pragma once
// Installing the software from the "SETUP" tree beside the setup program.
//
//   Install button ──> PrepareInstall: installed already? warn : what an earlier run that was
//                      killed made goes (InstallJournal.h); scan the tree (every folder after the
//                      folders inside it, every file, the bytes in all; a folder that cannot be
//                      read is asked about)
//   progress page  ──> RunInstall, on its own copy of the options:
//     limits        the names and paths the record takes fit (InstallLimits.h), or nothing is made
//     destination   exists? ask "上書き…続行しますか？" : say so and make it
//     under way     the log's name chosen, the settings key naming it, the journal begun
//     folders       made in scan order                          (cancel test after each)
//     files         copied in chunks of 512 KiB; the label shows the file and the percentage of
//                   bytes, the bar the bytes               (cancel test after every chunk)
//     log           "_setup.log" (or "__setup.log"...): the files, itself, ".", the folders
//     shortcuts     desktop entries on the desktop and in the applications menu (in a submenu
//                   for the shortcut folder), with the icons and categories the options name
//     uninstaller   "_uninst" (or "__uninst"...) written from the setup program's own copy
//     registry      the settings key (Path makes the install visible), then the uninstall key
//
// Only regular files and real folders are installed: links, FIFOs, sockets and devices in the tree
// are passed over, so the scan cannot loop. Installed files get their modes as install(1) and an
// unpacking archiver give them: 0777 for a file the package has with a run bit, 0666 for the rest,
// less the user's umask; the package's group and other write bits are not carried over, so no
// program is installed writable by others. Holes of sparse files stay holes. Each file is written
// beside its place and put there whole (kd::FileWriter): a link or a special file standing at its
// place is neither written through nor replaced. Every read, write and close is checked; a file
// that fails, or whose copy is cancelled, leaves what stood at its place as it was, and the user
// decides whether the install goes on without it.
//
// An install that stops early, cancelled or failed, takes away everything it made (files,
// folders, shortcuts, the log, the uninstaller and its registry values) and says so; a file that
// stood at its place before and was replaced stays replaced. One that is killed is undone by the
// next PrepareInstall. File names are bytes: names that are no UTF-8 are copied as they are
// (kd::encodeFileName), and the log records them in its own form (LogLine).

#include "Engine.h"
#include "FileWrite.h"
#include "InstallerOption.h"
#include "Shortcuts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace kd::setup {

// Files are copied in chunks of this many bytes, one message step per chunk.
constexpr qint64 kCopyChunkSize = 524288;

// The standalone uninstaller's program file, which RunInstall writes into the install folder. The
// setup program sets it at start from the copy built into it; empty means none is written.
void SetUninstallerProgram(const QByteArray& program);
const QByteArray& UninstallerProgram();

// The system calls of a copy, so that tests can make one of them fail: those of every write of
// the suite (FileWrite.h).
using CopyCalls = kd::FileCalls;
// The calls in use; calls == nullptr puts the system's back.
inline CopyCalls& copyCalls() { return kd::fileCalls(); }
inline void SetCopyCalls(CopyCalls* calls) { kd::setFileCalls(calls); }

// Checks the installed guard and the software's name, undoes a killed earlier run, then scans
// SourceDir into SourceDirs, SourceFiles and TotalSize. False, after a message, when the software
// is installed already or its name cannot be recorded (nothing is scanned then), or when the user
// chose not to go on without a folder the scan could not read.
bool PrepareInstall(Engine& engine, QInstallerOption& option);

// Appends root's folders (each with a trailing "/", after every folder inside it) and files to
// dirs and files, and adds the files' sizes to total when one is given. Entries are taken in the
// order of their names; links and special files are passed over. A folder (with its "/") or an
// entry that cannot be read goes to unreadable, when given.
void ScanSourceTree(const QString& root, QStringList& dirs, QStringList& files, quint64* total,
                    QStringList* unreadable = nullptr);

// Replaces dstDirs and dstFiles with the source lists moved from sourceRoot to destinationRoot.
void MapToDestination(const QString& sourceRoot, const QString& destinationRoot,
                      const QStringList& sourceDirs, const QStringList& sourceFiles,
                      QStringList& dstDirs, QStringList& dstFiles);

// The copy's progress as the label and the bar show it: bytes when there are any, else files
// (a tree of empty files). The percentage never exceeds 100 and the position never the maximum,
// even when files grew after the scan.
struct CopyProgress {
    qint64 maximum = 0;
    qint64 position = 0;
    int percent = 0;
};
CopyProgress CopyProgressOf(quint64 copied, quint64 total, qint64 filesDone, qint64 fileCount);

// Copies one file at a time.
class QFileCtrlEx {
public:
    QFileCtrlEx();
    ~QFileCtrlEx();  // closes what is still open
    QFileCtrlEx(const QFileCtrlEx&) = delete;
    QFileCtrlEx& operator=(const QFileCtrlEx&) = delete;

    // Opens source for reading and a new file for destination, which takes its place at the
    // end. 0 when both are open. When the source cannot be opened: asks whether to
    // go on; 1 (yes) or -1 (no), skippedSize 0. When the destination cannot be opened: asks;
    // 2 or -2, skippedSize the source's size.
    int OpenCopy(const QString& source, const QString& destination, qint64& skippedSize);

    enum class Chunk {
        More,  // a full chunk was copied; count holds its size
        Done,  // the last chunk was copied (count bytes, maybe 0) and the files are closed
        Skip,  // a read, write or close failed: the new file was dropped, the user chose to go on;
               // count holds the bytes of the file not yet counted, so the bar reaches its end
        Abort, // as Skip, but the user chose to stop
    };
    // Copies the next chunk. Done when nothing is open.
    Chunk CopyNextChunk(qint64& count);

    // Closes the source and drops the new file, when a copy is open.
    void CancelCopy();

private:
    Chunk fail(bool reading, qint64& count);
    void closeBoth();

    int source_ = -1;
    std::unique_ptr<kd::FileWriter> destination_;
    QString sourcePath_;
    QString destinationPath_;
    qint64 sourceSize_ = 0;
    qint64 copied_ = 0;  // bytes of this file counted by the caller so far
};

// The install, reporting through view and asking through the message service. The options'
// DstDirs and DstFiles hold the destination lists afterwards.
void RunInstall(Engine& engine, QInstallerOption& option, ProgressView& view);

}  // namespace kd::setup
