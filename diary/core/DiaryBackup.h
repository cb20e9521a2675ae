#pragma once
// The backup command's copy: the whole data folder (the settings file and every day folder with
// its page list and pages) into a folder beside it named after the day, checked file by file.
//
//   E/Diary/...   ->   E/Backup + yymmdd/...      ("Backup240507" for 7 May 2024)
//
//   plan    the data folder is walked, and what stands at each place in the backup is looked at;
//           a link, or a file where a folder belongs, stops the backup here
//   room    the backup's disk must hold what the copy adds, with room left for the diary's own
//           saves (backupNeeds); a copy that already holds a file's bytes needs nothing, so a
//           second backup on one day needs only what changed; a disk without that room stops
//           the backup here, before anything is written
//   copy    folder by folder and file by file, each copy read back and compared with its
//           original; the progress after each file; a stop asked for is taken between two files
//   disk    the backup waits for the disk once, when all are written
//   undo    a backup that fails or is stopped removes the files and folders it made, deepest
//           first, so that a full disk is as full as before; files that stood in the backup
//           before stay: those that held the original's bytes untouched, the others holding the
//           copy that replaced them (what they held before is gone with the replacement)
//
// A second backup on the same day copies into the same folder: files of the same name are
// replaced, files the diary no longer has stay. The backup folders lie beside the data folder,
// so a backup never copies an earlier one. Related pictures lie outside the tree (the pages name
// their paths) and are not copied.
//
// Safety: links are never followed below the data folder (the data folder itself is read where
// the program reads it, through a link if it is one), neither in the data folder (a link there is
// left out) nor in the backup folder (a linked folder there stops the backup; a linked file is
// replaced by the copy, never written through). Devices and pipes are left out. The first file
// that cannot be read, written or checked stops the backup with a message for the user. New
// folders and files are the user's alone, as the diary's own are. Each copy goes through the one
// write path (kd::FileWriter), read and written piece by piece, never whole in memory: a copy that
// replaces a file is written beside it and replaces it whole; a new file is written at its place
// and removed again when its write fails. A copy that already holds the original's bytes is left
// as it is.

#include <QDate>
#include <QString>

#include <atomic>
#include <functional>

namespace kd::diary {

// "Backup" + the date as yymmdd.
QString backupFolderName(const QDate& date);

enum class BackupOutcome {
    Done,     // every file copied, checked and on the disk
    NoRoom,   // the disk lacks room for the copy: nothing was written
    Refused,  // the backup folder cannot take the copy (a link or a file where a folder belongs,
              // a folder that cannot be made): nothing of the copy was written
    Failed,   // a file could not be read, written or checked: what the backup made is gone again
    Stopped,  // stopped on request: likewise
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString folder;         // the backup folder, with its final "/"
    QString error;          // what went wrong, for the user, when not done
    int files = 0;          // files copied and checked (or found equal to their originals)
    int filesTotal = 0;     // files of the data folder
    qint64 needed = 0;      // bytes of disk the copy takes, with the room kept for saves
    qint64 available = -1;  // bytes the disk has for it; -1 where the disk does not say
    // What a backup that did not finish left of the backup folder:
    bool folderMade = false;  // the backup folder was made by this backup (and was removed again)
    int replaced = 0;         // files of an earlier backup replaced by this one's copies
    QStringList notRemoved;   // what it made and could not remove again

    bool ok() const { return outcome == BackupOutcome::Done; }
};

// How a backup runs, and what it tells whoever waits for it.
struct BackupControl {
    // After each file: files done of the data folder's files. Called on a thread of the backup,
    // one call at a time, done counting up.
    std::function<void(int done, int total)> progress;
    // Asked before each file: true stops the backup (BackupOutcome::Stopped).
    const std::atomic<bool>* stop = nullptr;
    // Threads that copy files, a folder's files at a time (the calling thread is one of them): a
    // diary is many small files, and the disk makes and fills two at once nearly twice as fast.
    // With one, the files are copied in the order of the walk, and a failure leaves every file
    // before it copied (until the backup takes them back).
    int workers = 2;
};

// Room on the disk: what the copy takes beyond the bytes of its files.
constexpr qint64 kKeepFree = 1024 * 1024;  // left for the diary's own saves after a backup
constexpr qint64 kKeepFreeFiles = 64;       // likewise, in files the disk can still make

// Copies exeFolder + "Diary/" into exeFolder + backupFolderName(today) + "/".
BackupResult backupDiary(const QString& exeFolder, const QDate& today, const BackupControl& control = {});

// The message after a backup: for a good one the folder, "にテキストデータをバックアップしました"
// and "※画像データはこのソフトのバックアップ対象ではありません" on three lines; for another one what
// went wrong and what is left of the backup.
QString backupReport(const BackupResult& result);

}  // namespace kd::diary
