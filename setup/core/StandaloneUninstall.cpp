#include "StandaloneUninstall.h"

#include "Engine.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "Registry.h"
#include "Shortcuts.h"
#include "Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool readFlag(const QString& key, const QString& name, bool def)
{
    return readUserValue(key, name, def ? QStringLiteral("1") : QStringLiteral("0")) !=
           QLatin1String("0");
}

}  // namespace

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
            if (!confined.isEmpty()) QFile::remove(confined);
        }
        for (const QString& d : dirs) {
            const QString confined = ConfinedPath(installFolder, d);
            if (!confined.isEmpty()) QDir().rmdir(confined);
        }
    }

    bool desktop = readFlag(settingsKey, value::ShortcutDesktop, true);
    bool programs = readFlag(settingsKey, value::ShortcutPrograms, false);
    const QString folder = readUserValue(settingsKey, value::ShortcutFolder, QString());
    bool exDesktop = readFlag(settingsKey, value::ExShortcutDesktop, true);
    bool exPrograms = readFlag(settingsKey, value::ExShortcutPrograms, false);
    const QString exName = readUserValue(settingsKey, value::ExShortcutName, QString());
    if (exName.isEmpty()) exDesktop = exPrograms = false;
    const QString softName = DecodeKeyName(encoded);

    if (desktop) DeleteShortcut(DesktopFolder, QString(), softName);
    if (exDesktop) DeleteShortcut(DesktopFolder, QString(), exName);
    if (programs) DeleteShortcut(ProgramsFolder, folder, softName);
    if (exPrograms) DeleteShortcut(ProgramsFolder, folder, exName);

    if (!RegDeleteUserKey(settingsKey)) {
        ShowMessage(QStringLiteral("レジストリの削除に失敗しました.\n最初からやり直してください."),
                    Caption::Error);
        return false;
    }
    RegDeleteMachineKey(uninstallKey);

    const QFileInfo own(ownPath);
    if (!installFolder.isEmpty() && own.absolutePath() == installFolder &&
        IsRecordName(own.fileName(), kUninstallerBaseName) && own.isFile())
        QFile::remove(own.absoluteFilePath());
    return true;
}

int UninstallerMain(const QStringList& arguments, const QString& ownPath,
                    const std::function<void()>& showStatus)
{
    const QString encoded = ParseUninstallArgument(arguments);
    if (encoded.isEmpty()) {
        services().messages->show(
            QStringLiteral("ヘルプ"),
            QStringLiteral("アンインストールはプログラムの追加と削除から実行してください."),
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
