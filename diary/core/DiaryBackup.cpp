#include "DiaryBackup.h"

#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kd::diary {
namespace {

using kd::FileAccess;
using kd::fileErrorText;

// The pieces in which files are compared.
constexpr int kComparePiece = 64 * 1024;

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
kd::WriteOptions copyOptions()
{
    kd::WriteOptions options;
    options.access = FileAccess::Private;
    options.sync = false;
    options.atPath = kd::AtPath::ReplaceLink;
    return options;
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

// Fills buffer from fd as far as the file goes: the bytes read, or -1 with errno set.
qint64 readPiece(int fd, QByteArray& buffer)
{
    qint64 got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, size_t(buffer.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

enum class Match { Same, Different, OriginalUnreadable };

// Whether the copy (never through a link) holds the original's bytes, read piece by piece.
// *error says why the original could not be read.
Match compareWithOriginal(const QString& original, const QString& copy, QString* error)
{
    const int a = ::open(QFile::encodeName(original).constData(), O_RDONLY | O_CLOEXEC);
    if (a < 0) {
        *error = fileErrorText(errno);
        return Match::OriginalUnreadable;
    }
    const int b = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    Match match = b < 0 ? Match::Different : Match::Same;
    QByteArray pa(kComparePiece, Qt::Uninitialized), pb(kComparePiece, Qt::Uninitialized);
    while (match == Match::Same) {
        const qint64 na = readPiece(a, pa);
        if (na < 0) {
            *error = fileErrorText(errno);
            match = Match::OriginalUnreadable;
            break;
        }
        const qint64 nb = readPiece(b, pb);
        if (nb != na || std::memcmp(pa.constData(), pb.constData(), size_t(na)) != 0) match = Match::Different;
        if (na == 0) break;
    }
    ::close(a);
    if (b >= 0) ::close(b);
    return match;
}

class Copier {
public:
    explicit Copier(BackupResult* result) : result_(result) {}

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
                if (!copyFile(entry, target)) return false;
            }
            // Devices, pipes and sockets are no part of the diary's data.
        }
        return true;
    }

private:
    bool unreadable(const QString& from, const QString& why)
    {
        result_->error = QStringLiteral("%1 を読み込めません。\n%2").arg(native(from), why);
        return false;
    }

    bool copyFile(const QFileInfo& original, const QString& to)
    {
        const QString from = original.filePath();
        const QFileInfo old(to);
        if (old.isDir() && !old.isSymLink()) {
            result_->error = QStringLiteral("バックアップ先の %1 はフォルダです。").arg(native(to));
            return false;
        }
        QString why;
        // A copy from an earlier backup that holds these very bytes is the copy already.
        if (old.isFile() && !old.isSymLink() && old.size() == original.size()) {
            const Match match = compareWithOriginal(from, to, &why);
            if (match == Match::OriginalUnreadable) return unreadable(from, why);
            if (match == Match::Same) {
                ++result_->files;
                return true;
            }
        }
        bool readFailed = false;
        if (!kd::copyFileAtomically(from, to, copyOptions(), &why, &readFailed)) {
            if (readFailed) return unreadable(from, why);
            result_->error = QStringLiteral("%1 に書き込めません。\n%2").arg(native(to), why);
            return false;
        }
        const Match match = compareWithOriginal(from, to, &why);
        if (match == Match::OriginalUnreadable) return unreadable(from, why);
        if (QFileInfo(to).isSymLink() || match != Match::Same) {
            result_->error = QStringLiteral("%1 のコピーが元のファイルと一致しません。").arg(native(to));
            return false;
        }
        ++result_->files;
        return true;
    }

    BackupResult* result_;
};

}  // namespace

QString backupFolderName(const QDate& date)
{
    return QStringLiteral("Backup") + date.toString(QStringLiteral("yyMMdd"));
}

BackupResult backupDiary(const QString& exeFolder, const QDate& today)
{
    const QString exe = exeFolder.endsWith(QLatin1Char('/')) ? exeFolder : exeFolder + QLatin1Char('/');
    BackupResult result;
    result.folder = exe + backupFolderName(today) + QLatin1Char('/');
    const QString target = exe + backupFolderName(today);
    Copier copier(&result);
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
