#include "DiaryBackup.h"

#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kd::diary {
namespace {

using kd::FileAccess;
using kd::fileErrorText;
using kd::writeAll;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A folder of the backup, made the user's alone when it is new. A link or a file standing where
// the folder belongs stops the backup: nothing is written through a link.
bool makeBackupFolder(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        *error = QStringLiteral("バックアップ先の %1 はフォルダではありません。").arg(native(path));
        return false;
    }
    if (!makeFolders(path, FileAccess::Private)) {
        *error = QStringLiteral("バックアップ先のフォルダ %1 を作れません。").arg(native(path));
        return false;
    }
    return true;
}

// A copy goes into a new file of the user's alone beside its place, which then replaces whatever
// stood there (a link too, never followed): a failed write leaves an earlier copy whole. The copies
// are not waited for one by one; the backup waits for the disk once, at its end.
bool writeCopy(const QString& path, const QByteArray& bytes, QString* error)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.backup-XXXXXX"));
    errno = 0;
    if (!file.open()) {
        *error = errno ? fileErrorText(errno) : file.errorString();
        return false;
    }
    if (const int err = writeAll(file.handle(), bytes)) {
        *error = fileErrorText(err);
        return false;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = fileErrorText(errno);
        return false;
    }
    file.setAutoRemove(false);  // it is the copy now
    return true;
}

// Waits until everything written into folder is on the disk.
bool waitForDisk(const QString& folder, QString* error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        *error = fileErrorText(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool readWhole(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

class Copier {
public:
    Copier(const BackupWriter& write, BackupResult* result) : write_(write), result_(result) {}

    // Copies the files and folders in from into the existing folder to.
    bool copyFolder(const QString& from, const QString& to)
    {
        const QFileInfoList entries = QDir(from).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isSymLink()) continue;  // never followed
            if (entry.isDir()) {
                if (!makeBackupFolder(target, &result_->error) || !copyFolder(entry.filePath(), target))
                    return false;
            } else if (entry.isFile()) {
                if (!copyFile(entry.filePath(), target)) return false;
            }
            // Devices, pipes and sockets are no part of the diary's data.
        }
        return true;
    }

private:
    bool copyFile(const QString& from, const QString& to)
    {
        QByteArray bytes;
        QString why;
        if (!readWhole(from, &bytes, &why)) {
            result_->error = QStringLiteral("%1 を読み込めません。\n%2").arg(native(from), why);
            return false;
        }
        const QFileInfo old(to);
        if (old.isDir() && !old.isSymLink()) {
            result_->error = QStringLiteral("バックアップ先の %1 はフォルダです。").arg(native(to));
            return false;
        }
        // A copy from an earlier backup that holds these very bytes is the copy already.
        QByteArray earlier;
        if (old.isFile() && !old.isSymLink() && old.size() == bytes.size() && readWhole(to, &earlier, &why)
            && earlier == bytes) {
            ++result_->files;
            return true;
        }
        if (!write_(to, bytes, &why)) {
            result_->error = QStringLiteral("%1 に書き込めません。\n%2").arg(native(to), why);
            return false;
        }
        QByteArray copy;
        if (QFileInfo(to).isSymLink() || !readWhole(to, &copy, &why) || copy != bytes) {
            result_->error = QStringLiteral("%1 のコピーが元のファイルと一致しません。").arg(native(to));
            return false;
        }
        ++result_->files;
        return true;
    }

    const BackupWriter& write_;
    BackupResult* result_;
};

}  // namespace

QString backupFolderName(const QDate& date)
{
    return QStringLiteral("Backup") + date.toString(QStringLiteral("yyMMdd"));
}

BackupResult backupDiary(const QString& exeFolder, const QDate& today, const BackupWriter& write)
{
    const QString exe = exeFolder.endsWith(QLatin1Char('/')) ? exeFolder : exeFolder + QLatin1Char('/');
    BackupResult result;
    result.folder = exe + backupFolderName(today) + QLatin1Char('/');
    const QString target = exe + backupFolderName(today);
    const BackupWriter writer = write ? write : BackupWriter(writeCopy);
    Copier copier(writer, &result);
    result.ok = makeBackupFolder(target, &result.error) && copier.copyFolder(exe + QStringLiteral("Diary"), target);
    QString why;
    if (result.ok && !waitForDisk(target, &why)) {
        result.ok = false;
        result.error = QStringLiteral("バックアップを書き終えられませんでした。\n%1").arg(why);
    }
    return result;
}

QString backupReport(const BackupResult& result)
{
    if (!result.ok)
        return QStringLiteral("バックアップできませんでした。\r\n%1\r\nバックアップ先: %2")
            .arg(result.error, native(result.folder));
    return native(result.folder) + QStringLiteral("\r\nにテキストデータをバックアップしました")
           + QStringLiteral("\r\n※画像データはこのソフトのバックアップ対象ではありません");
}

}  // namespace kd::diary
