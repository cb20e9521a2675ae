#include "Uninstall.h"

#include "Helpers.h"
#include "InstallRecord.h"
#include "NativeFiles.h"
#include "Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kd::setup {
namespace {

const QString kNotInstalled = QStringLiteral("ソフトがインストールされていません.");
const QString kAborted = QStringLiteral(
    "ユーザーの要求によりアンインストールが中断しました.\n"
    "アンインストールを完了するには、最初からやり直してください.");
const QString kLogMissing = QStringLiteral(
    "インストール情報ファイルが見つかりません.\n"
    "インストールしたファイルは既に削除されている可能性があります.\n"
    "ショートカットとレジストリ情報のみ削除を試みますか？");

bool textWithin(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The uninstaller's path from UninstallString, when it names this product's uninstaller file in
// the install folder; empty otherwise.
QString uninstallerToDelete(const QString& uninstallString, const QString& encoded,
                            const QString& installFolder)
{
    const int n = uninstallString.size() - encoded.size() - 1;
    if (n <= 0 || uninstallString.mid(n) != QLatin1Char(' ') + encoded) return QString();
    const QString path = uninstallString.left(n);
    if (!QDir::isAbsolutePath(path)) return QString();
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).absolutePath() != installFolder) return QString();
    if (!IsRecordName(ExtractFileNameMbcs(clean), kUninstallerBaseName)) return QString();
    if (!QFileInfo(clean).isFile()) return QString();
    return clean;
}

}  // namespace

QString ConfinedPath(const QString& folder, const QString& path)
{
    if (!QDir::isAbsolutePath(folder) || !QDir::isAbsolutePath(path)) return QString();
    // "." and ".." would be resolved by the system after the links before them, not as the text
    // reads: such a line names no path this check can vouch for.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.contains(QLatin1String(".")) || parts.contains(QLatin1String(".."))) return QString();
    const QString clean = QDir::cleanPath(path);
    if (!textWithin(QDir::cleanPath(folder), clean)) return QString();

    // Where the folder and the path's folder really are, links followed; the last part of the
    // path is not followed: a link there is deleted itself, never what it points to.
    const QString realRoot = RealPath(folder);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString realParent = RealPath(slash == 0 ? QStringLiteral("/") : clean.left(slash));
    if (realRoot.isEmpty() || realRoot == QLatin1String("/") || realParent.isEmpty()) return QString();
    const QString resolved =
        (realParent == QLatin1String("/") ? QString() : realParent) + clean.mid(slash);
    return textWithin(realRoot, resolved) ? resolved : QString();
}

bool LiesWithin(const QString& folder, const QString& path) { return !ConfinedPath(folder, path).isEmpty(); }

QString GetInstalledPath(Engine& engine, const QString& name)
{
    if (name.isEmpty()) return QString();
    return RegReadUserString(GetSettingsKey(engine, name), value::Path, QString());
}

bool IsInstalled(Engine& engine, const QInstallerOption& option)
{
    return !GetInstalledPath(engine, option.SoftName).isEmpty();
}

void StartInstalledProgram(Engine& engine, const QInstallerOption& option)
{
    const QString path = GetInstalledPath(engine, option.SoftName);
    if (path.isEmpty()) {
        ShowMessage(kNotInstalled + QStringLiteral("\nインストールを行ってください."), Caption::Warning);
        return;
    }
    OpenWithShell(path);
}

void RunUninstall(Engine& engine, QInstallerOption& option, ProgressView& view)
{
    if (!CheckSoftName(option.SoftName)) return;
    if (GetInstalledPath(engine, option.SoftName).isEmpty()) {
        ShowMessage(kNotInstalled, Caption::Warning);
        return;
    }

    // The run works on its own copy of the options: a page or routine that changes the shared
    // record while this one waits in a message step cannot pull its lists away.
    const QInstallerOption opt = option;
    const QString settingsKey = GetSettingsKey(engine, opt.SoftName);
    const QString encoded = EncodeKeyName(engine, opt.SoftName);
    const QString uninstallKey = kUninstallKeyBase + encoded;
    engine.CancelFlag = false;

    const auto abort = [&] {
        ShowMessage(kAborted, Caption::Warning);
        ResetProgress(view);
    };

    MessageStep(view, QStringLiteral("アンインストールの準備をしています..."), 100, 0);
    if (engine.CancelFlag) return abort();

    option.DstDirs.clear();
    option.DstFiles.clear();
    const QString logPath = RegReadUserString(settingsKey, value::LogFile, QString());
    // The install folder is where the log lies; nothing outside it is touched.
    const QString installFolder =
        QDir::isAbsolutePath(logPath) ? QFileInfo(QDir::cleanPath(logPath)).absolutePath() : QString();

    QStringList files;
    QStringList dirs;
    const bool haveLog = !installFolder.isEmpty() && QFileInfo(logPath).isFile();
    if (!haveLog) {
        if (ShowMessage(kLogMissing, Caption::Error, MessageButtons::OkCancel) != Answer::Ok)
            return abort();
    } else {
        QStringList logFiles;
        QStringList logDirs;
        ReadInstallLog(logPath, &logFiles, &logDirs);
        MessageStep(view, 100, 50);
        for (const QString& f : logFiles)
            if (LiesWithin(installFolder, f)) files << f;
        for (const QString& d : logDirs)
            if (LiesWithin(installFolder, d)) dirs << d;
        option.DstFiles = files;
        option.DstDirs = dirs;
        if (engine.CancelFlag) return abort();
        MessageStep(view, 100, 100);
        if (engine.CancelFlag) return abort();

        const QString deleting = QStringLiteral("ファイルを削除しています...");
        const qint64 fileCount = files.size();
        MessageStep(view, deleting, fileCount, 0);
        if (engine.CancelFlag) return abort();
        for (qint64 i = 0; i < fileCount; ++i) {
            // Resolved again at the moment of deleting, and the resolved path deleted.
            const QString target = ConfinedPath(installFolder, files[int(i)]);
            if (!target.isEmpty()) RemoveFile(target);
            const qint64 percent = (i + 1) * 100 / fileCount;
            MessageStep(view, deleting + QStringLiteral(" (%1％)").arg(percent), fileCount, i + 1);
            if (engine.CancelFlag) return abort();
        }

        if (opt.StandAloneUninstUse) {
            const QString uninstaller = uninstallerToDelete(
                RegReadMachineString(uninstallKey, value::UninstallString, QString()), encoded,
                installFolder);
            if (!uninstaller.isEmpty()) RemoveFile(uninstaller);
        }

        const qint64 dirCount = dirs.size();
        MessageStep(view, QStringLiteral("フォルダを削除しています..."), dirCount, 0);
        if (engine.CancelFlag) return abort();
        for (qint64 i = 0; i < dirCount; ++i) {
            const QString target = ConfinedPath(installFolder, dirs[int(i)]);
            if (!target.isEmpty()) RemoveFolder(target);
            MessageStep(view, dirCount, i + 1);
            if (engine.CancelFlag) return abort();
        }
    }

    if (opt.ShortcutDesktop || opt.ExShortcutDesktop || opt.ShortcutPrograms ||
        opt.ExShortcutPrograms) {
        MessageStep(view, QStringLiteral("ショートカットを削除しています..."), 100, 0);
        // A menu entry goes out of the folder's submenu, which goes with its last entry.
        DeleteDesktopShortcuts(opt);
        MessageStep(view, 100, 50);
        DeleteMenuShortcuts(opt);
        MessageStep(view, 100, 100);
    }

    if (engine.CancelFlag) return abort();

    MessageStep(view, QStringLiteral("レジストリを削除しています..."), 100, 0);
    if (!RegDeleteUserKey(settingsKey)) {
        ShowMessage(QStringLiteral("レジストリの削除に失敗しました.\n最初からやり直してください."),
                    Caption::Error);
        ResetProgress(view);
        return;
    }
    if (opt.StandAloneUninstUse) RegDeleteMachineKey(uninstallKey);
    MessageStep(view, 100, 100);

    ResetProgress(view);
    ShowMessage(QStringLiteral("アンインストールが正常に終了しました."), Caption::Success);
    ResetProgress(view);
}

}  // namespace kd::setup
