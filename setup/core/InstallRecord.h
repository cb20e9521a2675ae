#pragma once
// What an install leaves behind, shared by setup and the uninstaller:
//
//   - the install log "_setup.log" in the install folder (one more leading "_" for each name
//     already taken, up to ten): the files made, the log itself, ".", then the folders made, every
//     folder before the folder holding it; code page 932 with CR LF (LogLine below);
//   - the settings key "Software\Morrowquill\Tessaloom\<encoded name>" of the current user
//     (LogFile, Path and the shortcut choices, all strings);
//   - the uninstall key "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<encoded name>" of
//     the machine (DisplayName, DisplayIcon, UninstallString = uninstaller path, " ", encoded name).
//
// The encoded name writes each byte of the software name in code page 932 as two letters 'A' to
// 'P' (high nibble first), so it is a valid key name and command-line word.

#include "Engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kd::setup {

inline const QString kSettingsKeyBase = QStringLiteral("Software\\Morrowquill\\Tessaloom\\");
inline const QString kUninstallKeyBase =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
// The install log and the standalone uninstaller in the install folder are named one to ten "_"
// followed by these: "_setup.log" first, "__setup.log" when that is taken, and so on.
inline const QString kInstallLogBaseName = QStringLiteral("setup.log");
inline const QString kUninstallerBaseName = QStringLiteral("uninst");
// An install in progress records what it makes beside its log, under the log's name and this
// (InstallJournal.h).
inline const QString kJournalSuffix = QStringLiteral(".part");
const int kMaxLeadingUnderscores = 10;

// Names of the values of the two keys.
namespace value {
inline const QString LogFile = QStringLiteral("LogFile");
inline const QString Path = QStringLiteral("Path");
inline const QString ShortcutDesktop = QStringLiteral("ShortcutDesktop");
inline const QString ShortcutPrograms = QStringLiteral("ShortcutPrograms");
inline const QString ShortcutFolder = QStringLiteral("ShortcutFolder");
inline const QString ExShortcutDesktop = QStringLiteral("ExShortcutDesktop");
inline const QString ExShortcutPrograms = QStringLiteral("ExShortcutPrograms");
inline const QString ExShortcutName = QStringLiteral("ExShortcutName");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString DisplayIcon = QStringLiteral("DisplayIcon");
inline const QString UninstallString = QStringLiteral("UninstallString");
}  // namespace value

QString EncodeKeyBytes(const QByteArray& bytes);
// Each pair of letters c1, c2 gives the byte (c1 * 16 + c2 - 0x51) mod 256; a last single
// letter is passed over.
QByteArray DecodeKeyBytes(const QString& encoded);

QString EncodeKeyName(Engine& engine, const QString& name);
QString DecodeKeyName(const QString& encoded);
QString GetSettingsKey(Engine& engine, const QString& name);
QString GetUninstallKey(Engine& engine, const QString& name);

// An empty software name (or encoded name) names no product: nothing may be installed,
// uninstalled or deleted for it. Shows "ソフト名が設定されていません." as an error and returns
// false for an empty name.
bool CheckSoftName(const QString& name);

// The first free name of the form "_" x n + baseName (n = 1..10) in folder (with a trailing
// "/"), passing over the names taken() says the install is about to make; empty when all ten are
// taken.
QString FindFreeRecordName(const QString& installFolder, const QString& baseName,
                           const std::function<bool(const QString& path)>& taken = {});
// Whether fileName is one of those ten names.
bool IsRecordName(const QString& fileName, const QString& baseName);

// One path as a line of the install log (without its line end). A path that code page 932 holds
// exactly is written in it, as it stands. Any other path (a character code page 932 lacks, such
// as the "é" of "café.txt", or a name whose bytes are no UTF-8 at all) is written as "%" and the
// path, with each byte of the path's name on the disk that code page 932 cannot write as it
// stands given as "%" and two capital hex digits, a "%" of the name as "%25", a control character
// as its escape too: "%/home/jos%C3%A9/caf%C3%A9.txt". Every path of a log is absolute, so a line
// starting with "%" is never a path written as it stands, and the lines of logs written before
// this form read as they did.
QByteArray LogLine(const QString& path);
// The path of a line as LogLine writes it (with any CR at its end dropped). False for a "%" line
// whose escapes are broken.
bool ParseLogLine(QByteArray line, QString* path);

// The text of an install log: the files, the log's own path, ".", the folders, and the install
// folder last when the install made it (createdFolder not empty). CR LF, code page 932.
QByteArray InstallLogText(const QStringList& files, const QString& logPath,
                          const QStringList& dirs, const QString& createdFolder);
// Writes that text to logPath (atomically). False when it could not be written.
bool WriteInstallLog(const QStringList& files, const QString& logPath, const QStringList& dirs,
                     const QString& createdFolder);

// Reads an install log: the lines before the first "." line are files, those after it folders.
// Lines are read whole whatever their length; a CR before the line feed is dropped; lines that
// are not absolute paths are passed over. False when the file cannot be opened.
bool ReadInstallLog(const QString& logPath, QStringList* files, QStringList* dirs);
void ParseInstallLog(const QByteArray& bytes, QStringList* files, QStringList* dirs);

}  // namespace kd::setup
