#include "Install.h"

#include "FileNames.h"
#include "Helpers.h"
#include "InstallJournal.h"
#include "InstallLimits.h"
#include "InstallRecord.h"
#include "NativeFiles.h"
#include "Uninstall.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd::setup {
namespace {

const QString kAborted = QStringLiteral(
    "ユーザーの要求によりインストールが中断しました.\n"
    "再びインストールを行う場合は、最初からやり直してください.");
const QString kFolderFailed = QStringLiteral(
    "フォルダの作成に失敗しました.\n"
    "ディスクやファイルが書込み可能かどうか確認した上で最初からやり直してください.");
const QString kRegistryFailed =
    QStringLiteral("レジストリの書込みに失敗しました.\n最初からやり直してください.");

QByteArray& uninstallerProgram()
{
    static QByteArray program;
    return program;
}

int openNoFollow(const QString& path, int flags)
{
    int fd;
    do {
        fd = ::open(kd::encodeFileName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// How an installed file is written: a program (a file with a run bit in the package, and the
// uninstaller) gets 0777, anything else 0666, both less the umask; only a regular file at its
// place is replaced. A new file is made at its place at once, and the install waits for the disk
// nowhere, as cp does.
kd::WriteOptions installedFile(bool program)
{
    kd::WriteOptions options;
    options.mode = program ? 0777 : 0666;
    options.sync = false;
    options.atPath = kd::AtPath::RegularOnly;
    options.newInPlace = true;
    return options;
}

QString fileQuestion(const QString& path, bool reading, bool folder = false)
{
    return QStringLiteral("%1 %2 の%3に失敗しました.\n続行しますか？")
        .arg(folder ? QStringLiteral("フォルダ") : QStringLiteral("ファイル"), path,
             reading ? QStringLiteral("読み込み") : QStringLiteral("書き込み"));
}

bool askGoOn(const QString& path, bool reading, bool folder = false)
{
    return ShowMessage(fileQuestion(path, reading, folder), Caption::Error, MessageButtons::YesNo) ==
           Answer::Yes;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Writes the uninstaller's program into a new file with its run bit. False, with nothing left
// behind, unless it was written whole.
bool writeUninstaller(const QString& path)
{
    const QByteArray& program = UninstallerProgram();
    return !program.isEmpty() && kd::writeFileAtomically(path, program, installedFile(true));
}

}  // namespace

void SetUninstallerProgram(const QByteArray& program) { uninstallerProgram() = program; }

const QByteArray& UninstallerProgram() { return uninstallerProgram(); }

// --- scan and mapping ------------------------------------------------------------------------

bool PrepareInstall(Engine& engine, QInstallerOption& option)
{
    if (!CheckSoftName(option.SoftName)) return false;
    if (!GetInstalledPath(engine, option.SoftName).isEmpty()) {
        ShowMessage(QStringLiteral("ソフトは既にインストールされています.\n"
                                   "再インストールはアンインストールしてから行ってください."),
                    Caption::Warning);
        return false;
    }
    if (const QString problem = SoftNameProblem(option); !problem.isEmpty()) {
        ShowMessage(problem, Caption::Error);
        return false;
    }
    // A run of setup killed while it installed: what it made goes first.
    QStringList notRemoved;
    if (RollBackInterruptedInstall(engine, option, &notRemoved))
        ShowMessage(QStringLiteral("前回のインストールは途中で終わっていました.") +
                        RollBackNote(true, notRemoved, true),
                    Caption::Notice);

    option.SourceDirs.clear();
    option.SourceFiles.clear();
    option.TotalSize = 0;
    QStringList unreadable;
    ScanSourceTree(option.SourceDir, option.SourceDirs, option.SourceFiles, &option.TotalSize, &unreadable);
    // What the scan could not read would be missing from the install: the user decides.
    for (const QString& path : std::as_const(unreadable))
        if (!askGoOn(RemoveTrailingDelimiter(path), true, EndsWithDelimiter(path))) return false;
    return true;
}

void ScanSourceTree(const QString& root, QStringList& dirs, QStringList& files, quint64* total,
                    QStringList* unreadable)
{
    if (root.isEmpty()) return;
    const QString base = AddTrailingDelimiter(root);
    const auto cannotRead = [&](const QString& path) {
        if (unreadable) *unreadable << path;
    };
    const int fd = copyCalls().openFolder(base);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return cannotRead(base);
    }
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const char* n = entry->d_name;
        if (std::strcmp(n, ".") != 0 && std::strcmp(n, "..") != 0) names << kd::decodeFileName(n);
    }
    const bool readWhole = errno == 0;
    ::closedir(dir);
    if (!readWhole) cannotRead(base);
    std::sort(names.begin(), names.end());
    for (const QString& name : std::as_const(names)) {
        const QString path = base + name;
        struct stat st;
        if (::lstat(kd::encodeFileName(path).constData(), &st) != 0) {
            if (errno != ENOENT) cannotRead(path);  // one that went since the listing is no loss
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const QString sub = path + QLatin1Char('/');
            ScanSourceTree(sub, dirs, files, total, unreadable);
            dirs << sub;
        } else if (S_ISREG(st.st_mode)) {
            files << path;
            if (total) *total += quint64(st.st_size);
        }
    }
}

void MapToDestination(const QString& sourceRoot, const QString& destinationRoot,
                      const QStringList& sourceDirs, const QStringList& sourceFiles,
                      QStringList& dstDirs, QStringList& dstFiles)
{
    const QString s = AddTrailingDelimiter(sourceRoot);
    const QString d = AddTrailingDelimiter(destinationRoot);
    const auto map = [&](const QStringList& from, QStringList& to) {
        to.clear();
        to.reserve(from.size());
        for (const QString& path : from) to << d + path.mid(s.size());
    };
    map(sourceDirs, dstDirs);
    map(sourceFiles, dstFiles);
}

CopyProgress CopyProgressOf(quint64 copied, quint64 total, qint64 filesDone, qint64 fileCount)
{
    CopyProgress p;
    if (total > 0) {
        const quint64 done = std::min(copied, total);
        p.maximum = qint64(std::min<quint64>(total, quint64(INT64_MAX)));
        p.position = qint64(std::min<quint64>(done, quint64(p.maximum)));
        // done * 100 fits 64 bits below 1.8e17 bytes; beyond that total / 100 loses nothing.
        p.percent = int(done <= UINT64_MAX / 100 ? done * 100 / total : done / (total / 100));
    } else if (fileCount > 0) {
        p.maximum = fileCount;
        p.position = std::clamp<qint64>(filesDone, 0, fileCount);
        p.percent = int(p.position * 100 / fileCount);
    }
    return p;
}

// --- one file's copy -------------------------------------------------------------------------

QFileCtrlEx::QFileCtrlEx() = default;

QFileCtrlEx::~QFileCtrlEx() { closeBoth(); }

void QFileCtrlEx::closeBoth()
{
    if (source_ >= 0) copyCalls().close(source_);
    source_ = -1;
    destination_.reset();  // a file not committed leaves its place as it was
}

int QFileCtrlEx::OpenCopy(const QString& source, const QString& destination, qint64& skippedSize)
{
    closeBoth();
    sourcePath_ = source;
    destinationPath_ = destination;
    copied_ = 0;
    skippedSize = 0;

    source_ = openNoFollow(source, O_RDONLY | O_NONBLOCK);
    struct stat st;
    if (source_ >= 0 && (::fstat(source_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(source_);
        source_ = -1;
    }
    if (source_ < 0) return askGoOn(source, true) ? 1 : -1;
    sourceSize_ = st.st_size;

    destination_ = std::make_unique<kd::FileWriter>(destination, installedFile(st.st_mode & 0111));
    if (!destination_->open()) {
        closeBoth();
        skippedSize = sourceSize_;
        return askGoOn(destination, false) ? 2 : -2;
    }
    return 0;
}

QFileCtrlEx::Chunk QFileCtrlEx::CopyNextChunk(qint64& count)
{
    count = 0;
    if (source_ < 0 || !destination_) return Chunk::Done;
    const qint64 got = destination_->copyFrom(source_, kCopyChunkSize);
    if (got < 0) return fail(destination_->failedReading(), count);
    if (got == kCopyChunkSize) {
        copied_ += got;
        count = got;
        return Chunk::More;
    }

    copyCalls().close(source_);  // a file read to its end is copied whole, however this goes
    source_ = -1;
    const bool written = destination_->commit();
    destination_.reset();
    if (!written) return fail(false, count);
    copied_ += got;
    count = got;
    return Chunk::Done;
}

QFileCtrlEx::Chunk QFileCtrlEx::fail(bool reading, qint64& count)
{
    closeBoth();
    count = std::max<qint64>(0, sourceSize_ - copied_);
    const bool goOn = askGoOn(reading ? sourcePath_ : destinationPath_, reading);
    return goOn ? Chunk::Skip : Chunk::Abort;
}

void QFileCtrlEx::CancelCopy()
{
    if (source_ < 0 || !destination_) return;
    closeBoth();
}

// --- the install -----------------------------------------------------------------------------

namespace {

// The folders of the path folder that do not exist yet, the outermost first.
QStringList missingFolders(const QString& folder)
{
    QStringList missing;
    for (QString p = QDir::cleanPath(folder); !PathExists(p);) {
        missing.prepend(p);
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) break;
        p = p.left(slash);
    }
    return missing;
}

QString logNotSaved(const QString& logPath)
{
    return QStringLiteral("インストール情報ファイル %1 を保存できませんでした.\n"
                          "ディスクやフォルダが書込み可能かどうか確認した上で最初からやり直してください.")
        .arg(logPath);
}

}  // namespace

void RunInstall(Engine& engine, QInstallerOption& option, ProgressView& view)
{
    if (!CheckSoftName(option.SoftName)) return;

    // The run works on its own copy of the options: a page that changes the shared record while
    // this run waits in a message step cannot pull its lists away.
    QInstallerOption opt = option;
    const QString settingsKey = GetSettingsKey(engine, opt.SoftName);
    const QString encoded = EncodeKeyName(engine, opt.SoftName);
    const QString uninstallKey = kUninstallKeyBase + encoded;
    const QString installFolder = AddTrailingDelimiter(opt.DstFolder);
    const QString programPath = installFolder + opt.ExecFile;
    const QString extraTarget = installFolder + opt.ExShortcutFile;
    bool createdDestination = false;
    QString uninstallString;
    engine.CancelFlag = false;
    MapToDestination(opt.SourceDir, opt.DstFolder, opt.SourceDirs, opt.SourceFiles, opt.DstDirs,
                     opt.DstFiles);
    option.DstDirs = opt.DstDirs;
    option.DstFiles = opt.DstFiles;

    const auto stop = [&] { ResetProgress(view); };

    // What the install records has to fit where it goes, before anything is made.
    QString problem = SoftNameProblem(opt);
    if (problem.isEmpty()) problem = PathProblem(opt.DstFolder, opt.DstDirs, opt.DstFiles);
    if (!problem.isEmpty()) {
        ShowMessage(problem, Caption::Error);
        return stop();
    }

    // A run that stops takes away what it made and the record it began, then says so.
    InstallJournal journal(opt.DstFolder);
    bool marked = false;  // the settings key names this run's log: an install under way
    const auto undo = [&](const QString& message, Caption caption) {
        const bool made = journal.MadeSomething();
        const QStringList notRemoved = journal.RollBack(opt);
        if (marked) RegDeleteUserKey(settingsKey);
        ShowMessage(message + RollBackNote(made, notRemoved), caption);
        stop();
    };
    const auto abort = [&] { undo(kAborted, Caption::Warning); };
    // Makes the missing folders of the path folder, outermost first, each written in the journal
    // before it is made; stops at the first that cannot be made. Whether folder is there then.
    const auto makeFolders = [&](const QString& folder) {
        for (const QString& missing : missingFolders(folder)) {
            journal.WillMakeFolder(missing);
            if (!MakeFolder(missing)) break;
        }
        return IsFolder(folder);
    };

    // Destination.
    if (IsFolder(opt.DstFolder)) {
        const QString q = QStringLiteral(
            "フォルダ %1 は既に存在します.\nこのフォルダのファイルは上書きされる可能性があります.\n"
            "続行しますか？").arg(opt.DstFolder);
        if (ShowMessage(q, Caption::Question, MessageButtons::OkCancel) != Answer::Ok) return abort();
    } else {
        ShowMessage(QStringLiteral("フォルダ %1 がありません.\nこのフォルダを新規に作成します.")
                        .arg(opt.DstFolder),
                    Caption::Notice);
        if (!makeFolders(opt.DstFolder)) return undo(kFolderFailed, Caption::Error);
        createdDestination = true;
    }

    // The record of the run under way: the settings key names the log (and no program yet), and
    // the journal beside the log lists what the run makes, for a later run should this one be
    // killed. The log's name is one the tree does not bring along.
    const QSet<QString> treeFiles(opt.DstFiles.cbegin(), opt.DstFiles.cend());
    const QString logPath = FindFreeRecordName(installFolder, kInstallLogBaseName, [&](const QString& path) {
        const QString journalPath = JournalPathOf(path);
        return treeFiles.contains(path) || treeFiles.contains(journalPath) || PathExists(journalPath);
    });
    if (logPath.isEmpty())
        return undo(QStringLiteral("インストール情報ファイルの作成に失敗しました.\n"
                                   "既にインストールが行われている可能性があります."),
                    Caption::Error);
    // Why the registry could not be written, after the message that it could not.
    QString registryError;
    const auto registryFailed = [&] {
        return kRegistryFailed + (registryError.isEmpty() ? QString() : QLatin1Char('\n') + registryError);
    };
    if (!RegWriteUserStrings(settingsKey, {{value::LogFile, logPath}}, &registryError))
        return undo(registryFailed(), Caption::Error);
    marked = true;
    if (!journal.Start(JournalPathOf(logPath))) return undo(logNotSaved(logPath), Caption::Error);

    // Folders.
    const qint64 dirCount = opt.DstDirs.size();
    MessageStep(view, QStringLiteral("フォルダを作成しています..."), dirCount, 0);
    if (engine.CancelFlag) return abort();
    for (qint64 i = 0; i < dirCount; ++i) {
        if (!makeFolders(opt.DstDirs[int(i)])) return undo(kFolderFailed, Caption::Error);
        MessageStep(view, dirCount, i + 1);
        if (engine.CancelFlag) return abort();
    }

    // Files.
    const qint64 fileCount = opt.DstFiles.size();
    quint64 copied = 0;
    QFileCtrlEx copy;
    const auto show = [&](const QString& name, qint64 filesDone) {
        const CopyProgress p = CopyProgressOf(copied, opt.TotalSize, filesDone, fileCount);
        MessageStep(view, QStringLiteral("%1 をコピー中\n(%2％)").arg(name).arg(p.percent),
                    p.maximum, p.position);
    };
    view.setStatusText(QStringLiteral("ファイルをコピーしています..."));
    view.setProgress(CopyProgressOf(0, opt.TotalSize, 0, fileCount).maximum, 0);
    for (qint64 i = 0; i < fileCount; ++i) {
        const QString& destination = opt.DstFiles[int(i)];
        const QString name = ExtractFileNameMbcs(destination);
        show(name, i);
        if (engine.CancelFlag) return abort();

        // A file made anew is this run's to take away again; one it replaces is not.
        if (!PathExists(destination)) journal.WillMakeFile(destination);
        qint64 skipped = 0;
        const int r = copy.OpenCopy(opt.SourceFiles[int(i)], destination, skipped);
        if (r == 0) {
            for (;;) {
                qint64 count = 0;
                const QFileCtrlEx::Chunk chunk = copy.CopyNextChunk(count);
                copied += quint64(count);
                if (chunk == QFileCtrlEx::Chunk::Abort) return abort();
                if (chunk != QFileCtrlEx::Chunk::More) break;
                show(name, i);
                if (engine.CancelFlag) {
                    copy.CancelCopy();
                    return abort();
                }
            }
        } else if (r > 0) {
            copied += quint64(skipped);
        } else {
            return abort();
        }
        show(name, i + 1);
        if (engine.CancelFlag) return abort();
    }

    // Install log: it lists the journal too, which goes when the install is complete, so that
    // an uninstall finds it should the run end between the two.
    MessageStep(view, QStringLiteral("インストール情報を保存しています..."), 100, 0);
    MessageStep(view, 100, 50);
    journal.WillMakeFile(logPath);
    if (!WriteInstallLog(opt.DstFiles + QStringList{JournalPathOf(logPath)}, logPath, opt.DstDirs,
                         createdDestination ? opt.DstFolder : QString()))
        return undo(logNotSaved(logPath), Caption::Error);
    MessageStep(view, 100, 100);
    if (engine.CancelFlag) return abort();

    // Shortcuts.
    if (opt.ShortcutDesktop || opt.ExShortcutDesktop || opt.ShortcutPrograms ||
        opt.ExShortcutPrograms) {
        MessageStep(view, QStringLiteral("ショートカットの作成しています..."), 100, 0);
        journal.WillMakeShortcuts(opt);
        const ShortcutLook look = ShortcutLookOf(installFolder, opt.ExecIcon, opt.ExecCategories);
        const ShortcutLook exLook =
            ShortcutLookOf(installFolder, opt.ExShortcutIcon, opt.ExShortcutCategories);
        if (opt.ShortcutDesktop)
            CreateShortcut(engine, programPath, 0, QString(), opt.SoftName, look);
        if (opt.ExShortcutDesktop)
            CreateShortcut(engine, extraTarget, 0, QString(), opt.ExShortcutName, exLook);
        MessageStep(view, 100, 50);
        if (opt.ShortcutPrograms)
            CreateShortcut(engine, programPath, 1, opt.ShortcutFolder, opt.SoftName, look);
        if (opt.ExShortcutPrograms)
            CreateShortcut(engine, extraTarget, 1, opt.ShortcutFolder, opt.ExShortcutName, exLook);
        MessageStep(view, 100, 100);
    }

    // Standalone uninstaller: registered below only when it was written whole.
    if (opt.StandAloneUninstUse) {
        MessageStep(view, QStringLiteral("アンインストーラを登録しています..."), 100, 0);
        const QString path = FindFreeRecordName(installFolder, kUninstallerBaseName);
        if (!path.isEmpty()) {
            journal.WillMakeFile(path);
            if (writeUninstaller(path)) uninstallString = path + QLatin1Char(' ') + encoded;
        }
        MessageStep(view, 100, 100);
    }

    // Registry: the settings key in one change, so that the Path value that makes the install
    // visible never stands without the log and the shortcut choices; then the uninstall key.
    MessageStep(view, QStringLiteral("レジストリに書込みをしています..."), 100, 0);
    const NamedStrings userValues = {
        {value::LogFile, logPath},
        {value::Path, programPath},
        {value::ShortcutDesktop, flag(opt.ShortcutDesktop)},
        {value::ShortcutPrograms, flag(opt.ShortcutPrograms)},
        {value::ShortcutFolder, opt.ShortcutFolder},
        {value::ExShortcutDesktop, flag(opt.ExShortcutDesktop)},
        {value::ExShortcutPrograms, flag(opt.ExShortcutPrograms)},
        {value::ExShortcutName, opt.ExShortcutName},
    };
    if (!RegWriteUserStrings(settingsKey, userValues, &registryError)) return undo(registryFailed(), Caption::Error);
    if (opt.StandAloneUninstUse && !uninstallString.isEmpty()) {
        MessageStep(view, 100, 50);
        const NamedStrings machineValues = {
            {value::DisplayName, opt.SoftName},
            {value::DisplayIcon, programPath},
            {value::UninstallString, uninstallString},
        };
        if (!RegWriteMachineStrings(uninstallKey, machineValues, &registryError))
            return undo(registryFailed(), Caption::Error);
    }
    MessageStep(view, 100, 100);

    journal.Finish();
    ResetProgress(view);
    ShowMessage(QStringLiteral("インストールが正常に終了しました."), Caption::Success);
}

}  // namespace kd::setup
