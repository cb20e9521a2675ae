#include "StandaloneUninstall.h"

#include "Engine.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "NativeFiles.h"
#include "Registry.h"
#include "Shortcuts.h"
#include "Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kd::setup {
namespace {

constexpr int kMaxEncodedLength = 254;

// A value of the settings key read by its type: the text of a string value, the default for a
// missing key or value and for a value of any other type.
QString readUserValue(const QString& key, const QString& name, const QString& def)
{
    const auto v = kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).value(key, name);
    return v && v->type == kd::shell::RegistryValue::Type::String ? v->text : def;
}

// Removes the folders of the install log that lie in the install folder, when they are empty.
void removeFolders(const QString& installFolder, const QStringList& dirs)
{
    for (const QString& d : dirs) {
        const QString confined = ConfinedPath(installFolder, d);
        if (!confined.isEmpty()) RemoveFolder(confined);
    }
}

// The command that uninstalls with this program: the UninstallString of the uninstall key that
// names ownPath (where it really is); empty when no key names it.
QString registeredCommand(const QString& ownPath)
{
    const QString own = RealPath(ownPath);
    if (own.isEmpty()) return QString();
    const kd::shell::Registry machine(kd::shell::RegistryRoot::LocalMachine);
    const QString base = kUninstallKeyBase.chopped(1);
    for (const QString& key : machine.subKeys(base)) {
        const auto v = machine.value(base + QLatin1Char('\\') + key, value::UninstallString);
        if (!v || v->type != kd::shell::RegistryValue::Type::String) continue;
        const qsizetype blank = v->text.lastIndexOf(QLatin1Char(' '));
        if (blank <= 0 || RealPath(v->text.left(blank)) != own) continue;
        const QString argument = ParseUninstallArgument({v->text.mid(blank + 1)});
        if (!argument.isEmpty()) return ShellWord(v->text.left(blank)) + QLatin1Char(' ') + argument;
    }
    return QString();
}

bool readFlag(const QString& key, const QString& name, bool def)
{
    return readUserValue(key, name, def ? QStringLiteral("1") : QStringLiteral("0")) !=
           QLatin1String("0");
}

}  // namespace

QString ShellWord(const QString& word)
{
    static const QString plain = QStringLiteral("/._-+,:=@%");
    const bool quiet = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.unicode() > 0x7F || c.isLetterOrNumber() || plain.contains(c);
    });
    if (quiet) return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString NoArgumentHelp(const QString& command)
{
    QString text = QStringLiteral("アンインストールはセットアップ (setup) のメニューの「Uninstall」から実行してください.\n");
    if (!command.isEmpty())
        return text + QStringLiteral("このプログラムで行うときは、端末で次のように実行してください.\n\n") + command;
    return text + QStringLiteral("このプログラムで行うときは、インストールで登録された名前を付けて、"
                                 "端末で「_uninst 名前」のように実行してください.");
}

QString ParseUninstallArgument(const QStringList& arguments)
{
    const QStringList words =
        arguments.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QString();
    const QString word = words.last();
    if (word.size() < 2 || word.size() > kMaxEncodedLength || word.size() % 2 != 0) return QString();
    for (QChar c : word)
        if (c < QLatin1Char('A') || c > QLatin1Char('P')) return QString();
    return word;
}

bool UninstallSoftware(const QString& encoded, const QString& ownPath)
{
    if (ParseUninstallArgument({encoded}) != encoded) return false;
    const QString settingsKey = kSettingsKeyBase + encoded;
    const QString uninstallKey = kUninstallKeyBase + encoded;

    if (readUserValue(settingsKey, value::Path, QString()).isEmpty()) {
        ShowMessage(QStringLiteral("ソフトがインストールされていません."), Caption::Warning);
        return false;
    }

    // The install folder is where the log lies; nothing outside it is touched.
    const QString logPath = readUserValue(settingsKey, value::LogFile, QString());
    const QString installFolder =
        QDir::isAbsolutePath(logPath) ? QFileInfo(QDir::cleanPath(logPath)).absolutePath() : QString();
    QStringList files;
    QStringList dirs;
    if (installFolder.isEmpty() || !QFileInfo(logPath).isFile() ||
        !ReadInstallLog(logPath, &files, &dirs)) {
        const QString q = QStringLiteral(
            "インストール情報ファイルが見つかりません.\n"
            "インストールしたファイルは既に削除されている可能性があります.\n"
            "ショートカットとレジストリ情報のみ削除を試みますか？");
        if (ShowMessage(q, Caption::Error, MessageButtons::OkCancel) != Answer::Ok) {
            ShowMessage(QStringLiteral("ユーザーの要求によりアンインストールが中断しました.\n"
                                       "アンインストールを完了するには、最初からやり直してください."),
                        Caption::Warning);
            return false;
        }
    } else {
        // Each line is deleted at the path that was checked, never at its text, which the
        // system could resolve through a link to a place outside the install folder.
        for (const QString& f : files) {
            const QString confined = ConfinedPath(installFolder, f);
            if (!confined.isEmpty()) RemoveFile(confined);
        }
        removeFolders(installFolder, dirs);
    }

    // The shortcuts as the install recorded them.
    QInstallerOption shortcuts;
    shortcuts.ShortcutDesktop = readFlag(settingsKey, value::ShortcutDesktop, true);
    shortcuts.ShortcutPrograms = readFlag(settingsKey, value::ShortcutPrograms, false);
    shortcuts.ShortcutFolder = readUserValue(settingsKey, value::ShortcutFolder, QString());
    shortcuts.ExShortcutDesktop = readFlag(settingsKey, value::ExShortcutDesktop, true);
    shortcuts.ExShortcutPrograms = readFlag(settingsKey, value::ExShortcutPrograms, false);
    shortcuts.ExShortcutName = readUserValue(settingsKey, value::ExShortcutName, QString());
    if (shortcuts.ExShortcutName.isEmpty()) shortcuts.ExShortcutDesktop = shortcuts.ExShortcutPrograms = false;
    shortcuts.SoftName = DecodeKeyName(encoded);

    DeleteDesktopShortcuts(shortcuts);
    DeleteMenuShortcuts(shortcuts);

    if (!RegDeleteUserKey(settingsKey)) {
        ShowMessage(QStringLiteral("レジストリの削除に失敗しました.\n最初からやり直してください."),
                    Caption::Error);
        return false;
    }
    RegDeleteMachineKey(uninstallKey);

    // Its own file goes last, when it is this product's uninstaller in the install folder, where
    // the folder really is (the system gives a program its path with the links resolved, such as
    // /var/home for /home); then the folders it held open, the install folder itself among them.
    const QString ownFolder = ExtractFilePathMbcs(ownPath);
    if (!installFolder.isEmpty() && !ownFolder.isEmpty() && RealPath(installFolder) == RealPath(ownFolder) &&
        IsRecordName(ExtractFileNameMbcs(ownPath), kUninstallerBaseName) && IsRegularFile(ownPath) &&
        RemoveFile(ownPath))
        removeFolders(installFolder, dirs);
    return true;
}

int UninstallerMain(const QStringList& arguments, const QString& ownPath,
                    const std::function<void()>& showStatus)
{
    const QString encoded = ParseUninstallArgument(arguments);
    if (encoded.isEmpty()) {
        services().messages->show(QStringLiteral("ヘルプ"), NoArgumentHelp(registeredCommand(ownPath)),
                                  MessageIcon::None, MessageButtons::Ok, Answer::Ok);
        return 1;
    }
    if (ShowMessage(QStringLiteral("アンインストールを開始しますか？"), Caption::Question,
                    MessageButtons::OkCancel, MessageIcon::Question) != Answer::Ok)
        return 1;
    if (showStatus) showStatus();
    if (!UninstallSoftware(encoded, ownPath)) return 1;
    ShowMessage(QStringLiteral("アンインストールが正常に終了しました."), Caption::Success);
    return 0;
}

}  // namespace kd::setup
