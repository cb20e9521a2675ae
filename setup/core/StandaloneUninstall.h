#pragma once
// The standalone uninstaller "_uninst": the program the install writes into the install folder
// and names in the uninstall key, run as "<its path> <encoded software name>".
//
//   UninstallerMain(arguments)
//     no encoded name?           ──> how to uninstall here (ヘルプ): setup's menu, or this program
//                                    with the name the install registered (the command itself when
//                                    an uninstall key names this file), exit 1
//     "アンインストールを開始しますか？" not OK ──> exit 1
//     the "状況" dialog shows (drawn once, then the work runs without repainting)
//     UninstallSoftware(encoded) ──> "アンインストールが正常に終了しました." exit 0, else exit 1
//
// It needs neither the setup program nor its INI file: everything comes from the settings key of
// the encoded name (the log, the shortcut choices) and the uninstall key. Only what lies in the
// install folder (the folder of the log) is deleted; its own file goes last, when it is this
// product's uninstaller in that folder (Linux lets a running program's file be deleted), and the
// install folder with it when nothing else is left there.

#include <QString>
#include <QStringList>
#include <functional>

namespace kd::setup {

// The encoded name among the program's arguments: the last blank-separated word of them all.
// Empty unless it is an encoded name: letters 'A' to 'P' only, an even count from 2 to 254.
QString ParseUninstallArgument(const QStringList& arguments);

// The help shown when no encoded name is given: setup's menu, and this program with its
// argument: command, when known, else its form.
QString NoArgumentHelp(const QString& command);
// word as a word of a shell's command line: as it stands, or in single quotes.
QString ShellWord(const QString& word);

// Removes the product of the encoded name. ownPath is the uninstaller's own file. True when the
// removal completed; false after a message otherwise.
bool UninstallSoftware(const QString& encoded, const QString& ownPath);

// The whole run; returns the exit code. showStatus shows the "状況" dialog and returns once it has
// been drawn.
int UninstallerMain(const QStringList& arguments, const QString& ownPath,
                    const std::function<void()>& showStatus);

}  // namespace kd::setup
