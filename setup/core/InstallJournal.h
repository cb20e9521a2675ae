#pragma once
// What one install run makes, recorded as it goes, so that a run that stops takes it away again,
// whether it was cancelled, failed or was killed.
//
//   before the run makes a folder or a file that was not there, or the shortcuts, it records that
//   it will: in memory, and (once the install folder is there) as a line of the journal file
//   beside the install log, the log's path + ".part"
//   a run that stops          RollBack: removes what it made, files first, the folders last to
//                             first, and nothing else: a file that stood at its place before and
//                             was replaced stays
//   a run that completes      Finish: the journal file goes
//   a run that was killed     leaves the journal file, and the settings key of the software with
//                             a LogFile value and no Path (RunInstall writes it before it makes
//                             anything); the next run of setup finds them before it installs and
//                             removes what the journal lists (RollBackInterruptedInstall)
//
// The journal file: lines in code page 932 with CR LF, each path as the install log writes it
// (LogLine): "*setup journal", then a line for each thing made, in order: a folder's path with a
// trailing "/", a file's path; before the shortcuts of the options are made, "*shortcuts" (the
// entries of the applications menu) and, for each entry on the desktop that is not there yet,
// "*desktop" (the program's) or "*desktop extra" (the extra shortcut's): an entry of that name
// that the user had on the desktop before stays.

#include "Engine.h"
#include "FileWrite.h"
#include "InstallerOption.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace kd::setup {

class InstallJournal {
public:
    // installFolder: where the run installs; what it made there, and the folders above it it made.
    explicit InstallJournal(const QString& installFolder);
    ~InstallJournal();  // a journal file not yet dropped goes too; only a kill leaves it
    InstallJournal(const InstallJournal&) = delete;
    InstallJournal& operator=(const InstallJournal&) = delete;

    // Makes the journal file at path (it must not exist) and writes what was recorded so far into
    // it (kd::FileWriter, made at its name and never committed). False when it cannot be made or
    // written.
    bool Start(const QString& path);
    // Records that the run is about to make the folder (the parent must exist) or the file.
    void WillMakeFolder(const QString& path);
    void WillMakeFile(const QString& path);
    // Records that the run is about to make the shortcuts option chooses.
    void WillMakeShortcuts(const QInstallerOption& option);

    // Whether anything was recorded.
    bool MadeSomething() const { return !made_.isEmpty(); }

    // Removes what the run made (the shortcuts as the options choose them) and the journal file.
    // The paths of what could not be removed.
    QStringList RollBack(const QInstallerOption& option);
    // The run completed: the journal file goes.
    void Finish();

private:
    void record(const QByteArray& line);

    QString installFolder_;
    std::unique_ptr<kd::FileWriter> file_;  // the journal file, written at its name
    QList<QByteArray> made_;  // the journal's lines after its first
};

// The journal file of the install log at logPath.
QString JournalPathOf(const QString& logPath);

// Removes what the journal lines (after the first) list, from the last folder to the first after
// the files; only files and folders inside installFolder, and folders above it when they are
// empty. The paths of what could not be removed.
QStringList RollBackJournal(const QString& installFolder, const QList<QByteArray>& lines,
                            const QInstallerOption& option);

// When a run of setup was killed while it installed the software of option (its settings key holds
// a LogFile and no Path): removes what the run's journal lists, the journal, and the key. False
// when there was no such run; else true, with *notRemoved (when given) the paths of what could not
// be removed.
bool RollBackInterruptedInstall(Engine& engine, const QInstallerOption& option, QStringList* notRemoved = nullptr);

// The note a stopped install adds to its message: what it took away, or what it could not; of
// the earlier run that was killed, when earlierRun.
QString RollBackNote(bool madeSomething, const QStringList& notRemoved, bool earlierRun = false);

}  // namespace kd::setup
