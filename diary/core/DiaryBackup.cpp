#include "DiaryBackup.h"

#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace kd::diary {
namespace {

using kd::FileAccess;
using kd::fileErrorText;

// The pieces in which files are compared.
constexpr qint64 kComparePiece = 64 * 1024;

QString native(const QByteArray& path) { return QDir::toNativeSeparators(QFile::decodeName(path)); }

// What stands at a copy's place in the backup before the copy.
enum class Target {
    Missing,   // nothing: the copy is new
    SameSize,  // a file as long as the original: perhaps the copy already
    OtherFile, // a file of another length
    Other,     // a link, a pipe...: replaced by the copy, never written through
    Folder,    // a folder (for a folder of the data folder: the one to copy into)
};

// One folder or file of the data folder, in the order of the walk (a folder before what it holds).
struct Entry {
    QByteArray from, to;
    bool folder = false;
    qint64 size = 0;        // a file's bytes
    Target target = Target::Missing;
    qint64 targetSize = 0;  // the bytes of the file standing at its place
};

enum class Match { Same, Different, OriginalUnreadable };

// Fills buffer from fd (at offset, or at its own offset when offset is -1) as far as the file
// goes: the bytes read, or -1 with errno set.
qint64 readPiece(int fd, QByteArray& buffer, qint64 offset)
{
    qint64 got = 0;
    while (got < buffer.size()) {
        const ssize_t n = offset < 0 ? ::read(fd, buffer.data() + got, size_t(buffer.size() - got))
                                     : ::pread(fd, buffer.data() + got, size_t(buffer.size() - got), off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

class Backup {
public:
    Backup(const QString& exe, const QDate& today, const BackupControl& control, BackupResult* result)
        : control_(control), r_(result)
    {
        r_->folder = exe + backupFolderName(today) + QLatin1Char('/');
        data_ = QFile::encodeName(exe + QStringLiteral("Diary"));
        target_ = QFile::encodeName(exe + backupFolderName(today));
        exe_ = QFile::encodeName(exe);
    }

    void run()
    {
        if (!plan()) {
            r_->outcome = BackupOutcome::Refused;
            return;
        }
        if (!room()) {
            r_->outcome = BackupOutcome::NoRoom;
            return;
        }
        if (!copy()) {
            undo();
            return;
        }
        QString why;
        if (!waitForDisk(&why)) {
            r_->outcome = BackupOutcome::Failed;
            r_->error = QStringLiteral("バックアップを書き終えられませんでした。\n%1").arg(why);
            undo();
            return;
        }
        r_->outcome = BackupOutcome::Done;
    }

private:
    // --- plan ------------------------------------------------------------------------------------

    bool refuse(const QString& error)
    {
        r_->error = error;
        return false;
    }

    // What stands at path, never through a link.
    static Target targetAt(const QByteArray& path, qint64* size)
    {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) return Target::Missing;
        *size = qint64(st.st_size);
        if (S_ISDIR(st.st_mode)) return Target::Folder;
        if (S_ISREG(st.st_mode)) return Target::SameSize;  // the caller tells the lengths apart
        return Target::Other;
    }

    bool plan()
    {
        Entry top;
        top.folder = true;
        top.from = data_;
        top.to = target_;
        top.target = targetAt(target_, &top.targetSize);
        if (top.target != Target::Missing && top.target != Target::Folder)
            return refuse(QStringLiteral("バックアップ先の %1 はフォルダではありません。").arg(native(target_)));
        r_->folderMade = top.target == Target::Missing;
        entries_.push_back(top);
        struct stat st {};
        // A data folder that is not there yet has nothing to copy.
        if (::stat(data_.constData(), &st) != 0 && errno == ENOENT) return true;
        return walk(data_, target_, top.target == Target::Folder);
    }

    // Adds what the folder from holds, to be copied into to (which exists when targetExists).
    bool walk(const QByteArray& from, const QByteArray& to, bool targetExists)
    {
        DIR* dir = ::opendir(from.constData());
        if (!dir) return refuse(QStringLiteral("%1 を読み込めません。\n%2").arg(native(from), fileErrorText(errno)));
        struct Found {
            QString name;
            QByteArray bytes;
            struct stat st;
        };
        std::vector<Found> found;
        errno = 0;
        while (const dirent* d = ::readdir(dir)) {
            if (!std::strcmp(d->d_name, ".") || !std::strcmp(d->d_name, "..")) continue;
            Found f{QFile::decodeName(d->d_name), QByteArray(d->d_name), {}};
            if (::fstatat(::dirfd(dir), d->d_name, &f.st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
            // Links are never followed; devices, pipes and sockets are no part of the diary's data.
            if (S_ISDIR(f.st.st_mode) || S_ISREG(f.st.st_mode)) found.push_back(std::move(f));
        }
        const int readError = errno;
        ::closedir(dir);
        if (readError != 0)
            return refuse(QStringLiteral("%1 を読み込めません。\n%2").arg(native(from), fileErrorText(readError)));
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });

        for (const Found& f : found) {
            Entry e;
            e.from = from + '/' + f.bytes;
            e.to = to + '/' + f.bytes;
            e.folder = S_ISDIR(f.st.st_mode);
            e.size = e.folder ? 0 : qint64(f.st.st_size);
            e.target = targetExists ? targetAt(e.to, &e.targetSize) : Target::Missing;
            if (e.folder) {
                if (e.target != Target::Missing && e.target != Target::Folder)
                    return refuse(QStringLiteral("バックアップ先の %1 はフォルダではありません。").arg(native(e.to)));
                entries_.push_back(e);
                if (!walk(e.from, e.to, e.target == Target::Folder)) return false;
                continue;
            }
            if (e.target == Target::Folder)
                return refuse(QStringLiteral("バックアップ先の %1 はフォルダです。").arg(native(e.to)));
            if (e.target == Target::SameSize && e.targetSize != e.size) e.target = Target::OtherFile;
            ++r_->filesTotal;
            entries_.push_back(e);
        }
        return true;
    }

    // --- room ------------------------------------------------------------------------------------

    bool room()
    {
        struct statvfs disk {};
        const QByteArray at = r_->folderMade ? exe_ : target_;
        if (::statvfs(at.constData(), &disk) != 0 || disk.f_blocks == 0) return true;  // the disk does not say
        const qint64 unit = disk.f_frsize ? qint64(disk.f_frsize) : qint64(disk.f_bsize) ? qint64(disk.f_bsize) : 4096;
        const auto blocks = [unit](qint64 bytes) { return (bytes + unit - 1) / unit * unit; };
        qint64 need = 0, largestReplaced = 0, files = 0;
        for (const Entry& e : entries_) {
            if (e.folder) {
                if (e.target == Target::Missing) {
                    need += unit;
                    ++files;
                }
                continue;
            }
            switch (e.target) {
            case Target::Missing:
            case Target::Other:
                need += blocks(e.size);
                ++files;
                break;
            case Target::OtherFile:
                need += std::max<qint64>(0, blocks(e.size) - blocks(e.targetSize));
                largestReplaced = std::max(largestReplaced, blocks(e.size));
                break;
            case Target::SameSize:  // most likely the copy already; else it stands twice a moment
            case Target::Folder:
                largestReplaced = std::max(largestReplaced, blocks(e.size));
                break;
            }
        }
        // A copy that replaces a file is whole beside the old one before it takes its place.
        need += largestReplaced + kKeepFree;
        files += largestReplaced > 0 ? 1 : 0;
        r_->needed = need;
        r_->available = qint64(disk.f_bavail) * unit;
        if (need > r_->available)
            return refuse(QStringLiteral("バックアップ先のディスクの空き容量が足りません。\n"
                                         "バックアップには %1 の空きが要りますが、%2 しかありません。")
                              .arg(sizeText(need), sizeText(r_->available)));
        if (disk.f_files > 0 && qint64(disk.f_favail) < files + kKeepFreeFiles)
            return refuse(QStringLiteral("バックアップ先のディスクにファイルを作る余地が足りません。\n"
                                         "バックアップには %1 個のファイルとフォルダを作りますが、あと %2 個しか作れません。")
                              .arg(files)
                              .arg(qint64(disk.f_favail)));
        return true;
    }

    static QString sizeText(qint64 bytes)
    {
        if (bytes >= 1024 * 1024) return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    }

    // --- copy ------------------------------------------------------------------------------------

    // One worker's file copies; each has buffers of its own.
    struct Worker {
        QByteArray pa, pb;
        std::vector<QByteArray> made;  // the files it made
        int replaced = 0;
    };

    // The first failure wins; the others stop at their next file.
    bool fail(BackupOutcome outcome, const QString& error)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!failed_.exchange(true)) {
            r_->outcome = outcome;
            r_->error = error;
        }
        return false;
    }

    bool unreadable(const QByteArray& from, const QString& why)
    {
        return fail(BackupOutcome::Failed, QStringLiteral("%1 を読み込めません。\n%2").arg(native(from), why));
    }

    bool copy()
    {
        // The folders first, in the order of the walk; then the files, a folder's files at a time,
        // on the workers.
        std::vector<std::pair<size_t, size_t>> runs;  // entries [first, last) of one folder's files
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.folder) {
                if (e.target != Target::Missing) continue;
                // A folder of the backup is the user's alone, as the data folder is.
                if (!makeFolders(QFile::decodeName(e.to), FileAccess::Private))
                    return fail(BackupOutcome::Failed,
                                QStringLiteral("バックアップ先のフォルダ %1 を作れません。").arg(native(e.to)));
                made_.push_back(e.to);
            } else if (!runs.empty() && runs.back().second == i && !entries_[i - 1].folder) {
                runs.back().second = i + 1;
            } else {
                runs.emplace_back(i, i + 1);
            }
        }

        std::atomic<size_t> next{0};
        const int count = std::max(1, std::min<int>(control_.workers, int(runs.size())));
        std::vector<Worker> workers(static_cast<size_t>(count));
        const auto work = [&](Worker& w) {
            for (size_t run = next++; run < runs.size() && !failed_; run = next++)
                for (size_t i = runs[run].first; i < runs[run].second; ++i) {
                    if (failed_ || (control_.stop && control_.stop->load())) return;
                    if (!copyFile(entries_[i], w)) return;
                    const std::lock_guard<std::mutex> lock(mutex_);
                    ++r_->files;
                    if (control_.progress) control_.progress(r_->files, r_->filesTotal);
                }
        };
        std::vector<std::thread> threads;
        for (int k = 1; k < count; ++k) threads.emplace_back(work, std::ref(workers[size_t(k)]));
        work(workers[0]);
        for (std::thread& t : threads) t.join();

        for (Worker& w : workers) {
            made_.insert(made_.end(), w.made.begin(), w.made.end());
            r_->replaced += w.replaced;
        }
        if (!failed_ && control_.stop && control_.stop->load()) return fail(BackupOutcome::Stopped, QString());
        return !failed_;
    }

    bool copyFile(const Entry& e, Worker& w)
    {
        const int source = ::open(e.from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (source < 0) return unreadable(e.from, fileErrorText(errno));
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{source};
        struct stat st {};
        if (::fstat(source, &st) != 0) return unreadable(e.from, fileErrorText(errno));
        if (!S_ISREG(st.st_mode)) return unreadable(e.from, fileErrorText(EINVAL));

        QString why;
        // A copy from an earlier backup that holds these very bytes is the copy already.
        if (e.target == Target::SameSize && qint64(st.st_size) == e.targetSize) {
            const Match match = compare(source, e.to, w, &why);
            if (match == Match::OriginalUnreadable) return unreadable(e.from, why);
            if (match == Match::Same) return true;
        }

        // A new file is written at its place (and removed again when its write fails); one that
        // replaces another is written beside it and takes its place whole.
        WriteOptions options;
        options.access = FileAccess::Private;
        options.sync = false;  // the backup waits for the disk once, at its end
        options.atPath = AtPath::ReplaceLink;
        options.newInPlace = e.target == Target::Missing;
        bool readFailed = false;
        if (!copyFileAtomically(source, QFile::decodeName(e.to), options, &why, &readFailed)) {
            if (readFailed) return unreadable(e.from, why);
            return fail(BackupOutcome::Failed, QStringLiteral("%1 に書き込めません。\n%2").arg(native(e.to), why));
        }
        if (e.target == Target::Missing) w.made.push_back(e.to);
        else ++w.replaced;

        const Match match = compare(source, e.to, w, &why);
        if (match == Match::OriginalUnreadable) return unreadable(e.from, why);
        if (match != Match::Same)
            return fail(BackupOutcome::Failed,
                        QStringLiteral("%1 のコピーが元のファイルと一致しません。").arg(native(e.to)));
        return true;
    }

    // Whether the file at copy (never through a link) holds the bytes of the original open at
    // source, read piece by piece. *error says why the original could not be read.
    static Match compare(int source, const QByteArray& copy, Worker& w, QString* error)
    {
        const int b = ::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (b < 0) return Match::Different;
        if (w.pa.isEmpty()) {
            w.pa.resize(kComparePiece);
            w.pb.resize(kComparePiece);
        }
        Match match = Match::Same;
        for (qint64 at = 0; match == Match::Same;) {
            const qint64 na = readPiece(source, w.pa, at);
            if (na < 0) {
                *error = fileErrorText(errno);
                match = Match::OriginalUnreadable;
                break;
            }
            const qint64 nb = readPiece(b, w.pb, -1);
            if (nb != na || std::memcmp(w.pa.constData(), w.pb.constData(), size_t(na)) != 0) match = Match::Different;
            if (na < w.pa.size()) break;  // the end of both
            at += na;
        }
        ::close(b);
        return match;
    }

    // Waits until everything written into the backup folder is on the disk.
    bool waitForDisk(QString* error) const
    {
        const int fd = ::open(target_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) {
            *error = fileErrorText(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        ::close(fd);
        return true;
    }

    // --- undo ------------------------------------------------------------------------------------

    // Removes what this backup made, the files before the folders that hold them, deeper folders
    // before those above them.
    void undo()
    {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            struct stat st {};
            if (::lstat(it->constData(), &st) != 0) continue;
            const int gone = S_ISDIR(st.st_mode) ? ::rmdir(it->constData()) : ::unlink(it->constData());
            if (gone != 0 && errno != ENOENT) r_->notRemoved << native(*it);
        }
        made_.clear();
    }

    BackupControl control_;
    BackupResult* r_;
    QByteArray exe_, data_, target_;
    std::vector<Entry> entries_;
    std::vector<QByteArray> made_;  // what this backup made: its folders in the order it made them, then its files
    std::mutex mutex_;              // r_ while the workers copy
    std::atomic<bool> failed_{false};
};

}  // namespace

QString backupFolderName(const QDate& date)
{
    return QStringLiteral("Backup") + date.toString(QStringLiteral("yyMMdd"));
}

BackupResult backupDiary(const QString& exeFolder, const QDate& today, const BackupControl& control)
{
    const QString exe = exeFolder.endsWith(QLatin1Char('/')) ? exeFolder : exeFolder + QLatin1Char('/');
    BackupResult result;
    Backup(exe, today, control, &result).run();
    return result;
}

QString backupReport(const BackupResult& result)
{
    const QString folder = QDir::toNativeSeparators(result.folder);
    QString left;
    switch (result.outcome) {
    case BackupOutcome::Done:
        return folder + QStringLiteral("\r\nにテキストデータをバックアップしました")
               + QStringLiteral("\r\n※画像データはこのソフトのバックアップ対象ではありません");
    case BackupOutcome::NoRoom:
    case BackupOutcome::Refused:
        left = QStringLiteral("何も書き込んでいません。");
        break;
    case BackupOutcome::Failed:
    case BackupOutcome::Stopped:
        if (!result.notRemoved.isEmpty()) {
            QStringList shown = result.notRemoved.mid(0, 3);
            if (result.notRemoved.size() > 3)
                shown << QStringLiteral("ほか %1 個").arg(result.notRemoved.size() - 3);
            left = QStringLiteral("このバックアップで作ったもののうち、次のものを削除できませんでした。\r\n%1")
                       .arg(shown.join(QStringLiteral("\r\n")));
        } else if (result.folderMade) {
            left = QStringLiteral("書きかけのバックアップは削除しました。");
        } else {
            left = QStringLiteral("このバックアップで作ったファイルは削除しました。前からあったバックアップのファイルは残っています");
            if (result.replaced > 0)
                left += QStringLiteral("（うち %1 個は今回のコピーに置き換わっています）").arg(result.replaced);
            left += QStringLiteral("。");
        }
        break;
    }
    QString error = result.error;
    error.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString head = result.outcome == BackupOutcome::Stopped ? QStringLiteral("バックアップを中止しました。")
                                                                  : QStringLiteral("バックアップできませんでした。");
    return head + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error) + QStringLiteral("\r\n") + left
           + QStringLiteral("\r\nバックアップ先: ") + folder;
}

}  // namespace kd::diary
