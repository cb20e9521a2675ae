#pragma once
// What the calendar's windows share: the settings file's colours as the windows' colours, and
// writing a file back with its failure told to the user.

#include "Error.h"
#include "IniFile.h"

#include <QColor>
#include <QDir>

// The settings file's colours are 0x00BBGGRR (255 is red).
inline QColor colorOf(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
inline int valueOf(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }

enum class FileKind { Settings, Plan };

// Writes ini back to its file. A write that fails throws kd::Error, which the error boundary
// shows ("設定を保存できませんでした。", the file and why); the rest of the command is skipped.
inline void writeBack(kd::IniFile& ini, FileKind kind)
{
    if (ini.updateFile()) return;
    const QString what = kind == FileKind::Plan ? QStringLiteral("予定表") : QStringLiteral("設定");
    throw kd::Error(QStringLiteral("%1を保存できませんでした。\n%2\n%3")
                        .arg(what, QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
}
