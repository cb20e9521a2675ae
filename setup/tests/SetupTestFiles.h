#pragma once
// Files and texts the setup engine tests share: making and reading files, whether a path is there
// (a dangling link counts), the uninstall routines' messages, their product and its shortcuts,
// copy calls in place for a test, and the state a routine leaves its progress view in when it
// stops.

#include "Helpers.h"
#include "Install.h"
#include "InstallerOption.h"
#include "Scripted.h"
#include "ShellFolders.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <tuple>

namespace kd::setup::testing {

inline const QString kUninstallNotInstalled = QStringLiteral("ソフトがインストールされていません.");
inline const QString kUninstallAborted = QStringLiteral(
    "ユーザーの要求によりアンインストールが中断しました.\nアンインストールを完了するには、最初からやり直してください.");
inline const QString kUninstallLogMissing = QStringLiteral(
    "インストール情報ファイルが見つかりません.\nインストールしたファイルは既に削除されている可能性があります.\n"
    "ショートカットとレジストリ情報のみ削除を試みますか？");
inline const QString kUninstallDone = QStringLiteral("アンインストールが正常に終了しました.");

inline bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// Writes bytes to path (its folders made) with the given permission bits.
inline void writeFile(const QString& path, const QByteArray& bytes = "data", mode_t mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The product of the engine tests: "ソフト" with its program in bin/, both main shortcuts, an
// extra shortcut to a text file, the menu folder "メーカー" and the standalone uninstaller.
inline QInstallerOption productWithEveryShortcut()
{
    QInstallerOption option;
    option.SoftName = QStringLiteral("ソフト");
    option.ExecFile = QStringLiteral("bin/prog");
    option.ShortcutDesktop = true;
    option.ShortcutPrograms = true;
    option.ShortcutFolder = QStringLiteral("メーカー");
    option.ExShortcutDesktop = true;
    option.ExShortcutPrograms = true;
    option.ExShortcutName = QStringLiteral("お読みください");
    option.ExShortcutFile = QStringLiteral("readme.txt");
    option.StandAloneUninstUse = true;
    return option;
}

// The desktop entries of the product's four shortcuts, where the install makes them: the main and
// the extra one on the desktop, then both in the applications menu.
inline QStringList shortcutLinks(const QInstallerOption& o)
{
    const std::tuple<int, QString, QString> shortcuts[] = {
        {DesktopFolder, QString(), o.SoftName},
        {DesktopFolder, QString(), o.ExShortcutName},
        {ProgramsFolder, o.ShortcutFolder, o.SoftName},
        {ProgramsFolder, o.ShortcutFolder, o.ExShortcutName},
    };
    QStringList links;
    for (const auto& [kind, folder, name] : shortcuts) {
        QString link;
        EXPECT_TRUE(MakeShortcutPath(kind, folder, name, &link, nullptr));
        links << link;
    }
    return links;
}

// Makes those four shortcuts, as the install does, to the program and extra file in installFolder.
inline void makeShortcuts(const QInstallerOption& o, const QString& installFolder)
{
    Engine engine;
    const QString program = installFolder + "/" + o.ExecFile;
    const QString extra = installFolder + "/" + o.ExShortcutFile;
    ASSERT_TRUE(CreateShortcut(engine, program, DesktopFolder, QString(), o.SoftName));
    ASSERT_TRUE(CreateShortcut(engine, extra, DesktopFolder, QString(), o.ExShortcutName));
    ASSERT_TRUE(CreateShortcut(engine, program, ProgramsFolder, o.ShortcutFolder, o.SoftName));
    ASSERT_TRUE(CreateShortcut(engine, extra, ProgramsFolder, o.ShortcutFolder, o.ExShortcutName));
}

// The files of the user's submenus: their menu files and ".directory" files.
inline QStringList menuFiles()
{
    QStringList files;
    for (const QString& folder : {kd::shell::mergedMenusFolder(), kd::shell::desktopDirectoriesFolder()})
        for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << folder + "/" + f;
    return files;
}

// Puts copy calls in place for as long as it lives.
using ScopedCopyCalls = kd::testing::ScopedFileCalls;

// A routine that stopped leaves an empty label and the bar at 0 of 100.
inline void expectStoppedCleanly(const RecordingView& view)
{
    EXPECT_EQ(view.text, "");
    EXPECT_EQ(view.maximum, 100);
    EXPECT_EQ(view.position, 0);
}

}  // namespace kd::setup::testing
