#pragma once
// Files and texts the setup engine tests share: making and reading files, whether a path is there
// (a dangling link counts), the uninstall routines' messages, their product, copy calls in place
// for a test, and the state a routine leaves its progress view in when it stops.

#include "Install.h"
#include "InstallerOption.h"
#include "Scripted.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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
