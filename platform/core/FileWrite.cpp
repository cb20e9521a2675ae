#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kd {
namespace {

WriteFault& writeFault()
{
    static WriteFault fault;
    return fault;
}

// Fills *error with the cause: the system's when it gave one (err), else what Qt said.
bool fail(int err, const QString& qtMessage, QString* error)
{
    if (error)
        *error = err != 0 ? fileErrorText(err)
                          : QStringLiteral("書き込めませんでした（%1）").arg(qtMessage);
    return false;
}

}  // namespace

void setWriteFault(WriteFault fault) { writeFault() = std::move(fault); }

bool writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access,
                         QString* error)
{
    if (const WriteFault& fault = writeFault())
        if (const int err = fault(path)) return fail(err, QString(), error);

    const QFileInfo existing(path);
    if (existing.isDir()) return fail(EISDIR, QString(), error);
    const bool existed = existing.exists();
    // A file that may not be written (read-only, or on a read-only disk) is not replaced either.
    if (existed && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return fail(errno, QString(), error);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno, file.errorString(), error);
    if (!existed && access == FileAccess::Private)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Until commit() the bytes go to the temporary file, which QSaveFile removes when it goes
    // without a commit.
    const int fd = file.handle();
    if (const int err = writeAll(fd, bytes)) return fail(err, QString(), error);
    // A disk that takes the bytes but cannot keep them says so here.
    if (::fsync(fd) != 0 && errno != EINVAL) return fail(errno, QString(), error);

    errno = 0;
    if (!file.commit()) return fail(errno, file.errorString(), error);
    return true;
}

int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        left -= n;
    }
    return 0;
}

bool makeFolders(const QString& folder, FileAccess access)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir()) return true;
    if (access == FileAccess::Shared) return QDir().mkpath(clean);

    // The missing folders, from the top down.
    QStringList missing;
    for (QString p = clean; !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).path();
        if (parent == p) break;
        p = parent;
    }
    const QFile::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& p : std::as_const(missing))
        if (!QDir().mkdir(p, ownerOnly)) break;
    return QFileInfo(clean).isDir();
}

QString fileErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量が上限に達しています。");
    case EROFS: return QStringLiteral("読み取り専用の場所なので書き込めません。");
    case EACCES: return QStringLiteral("アクセスする権限がありません。");
    case EPERM: return QStringLiteral("この操作は許可されていません。");
    case EFBIG: return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました（入出力エラー）。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("フォルダがあるべき所にファイルがあります。");
    case EISDIR: return QStringLiteral("ファイルがあるべき所にフォルダがあります。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがすでにあります。");
    case ELOOP: return QStringLiteral("シンボリックリンクの参照が多すぎます。");
    default: break;
    }
    return QStringLiteral("システムのエラーです（%1: %2）。")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace kd
