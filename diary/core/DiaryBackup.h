#pragma once
// The backup command's copy: the whole data folder (the settings file and every day folder with
// its page list and pages) into a folder beside it named after the day, checked file by file.
//
//   E/Diary/...   ->   E/Backup + yymmdd/...      ("Backup240507" for 7 May 2024)
//
// A second backup on the same day copies into the same folder: files of the same name are
// replaced, files the diary no longer has stay. The backup folders lie beside the data folder,
// so a backup never copies an earlier one. Related pictures lie outside the tree (the pages name
// their paths) and are not copied.
//
// Safety: links are never followed below the data folder (the data folder itself is read where
// the program reads it, through a link if it is one), neither in the data folder (a link there is
// left out) nor in the backup folder (a linked folder there stops the backup; a linked file is
// replaced by the copy, never written through). Devices and pipes are left out. Every copy is read
// back and compared with the original; the first file that cannot be read, written or checked
// stops the backup with a message for the user. New folders and files are the user's alone, as the
// diary's own are. Each copy is written beside its place and replaces it whole (kd::FileWriter),
// read and written piece by piece, never whole in memory; a copy that already holds the original's
// bytes is left as it is. The backup waits for the disk once, when all are written, before it says
// it is done.

#include <QDate>
#include <QString>

namespace kd::diary {

// "Backup" + the date as yymmdd.
QString backupFolderName(const QDate& date);

struct BackupResult {
    bool ok = false;
    QString folder;  // the backup folder, with its final "/"
    QString error;   // what went wrong, for the user, when not ok
    int files = 0;   // files copied and checked
};

// Copies exeFolder + "Diary/" into exeFolder + backupFolderName(today) + "/".
BackupResult backupDiary(const QString& exeFolder, const QDate& today);

// The message after a backup: for a good one the folder, "にテキストデータをバックアップしました"
// and "※画像データはこのソフトのバックアップ対象ではありません" on three lines; for a failed one what
// went wrong.
QString backupReport(const BackupResult& result);

}  // namespace kd::diary
