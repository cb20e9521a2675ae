#pragma once
// What an install records has to fit where it is recorded. Both checks run before the first file
// is copied, so that an install never copies what it could not register, and so nothing could
// remove again.
//
//   the software name   code page 932 holds it exactly (the registry keys and the uninstaller's
//                       argument carry it in that code page, and the uninstaller has it back from
//                       there alone), in at most 127 bytes: its encoded name, 254 letters, is the
//                       longest argument the uninstaller takes and fits a key name
//   desktop shortcuts   the entry's file name, the shortcut's name and ".desktop", in at most 255
//                       bytes
//   every path made     the install folder, each folder and file of the tree, the install log and
//                       the uninstaller under their longest names: at most 4095 bytes, and no name
//                       in them over 255 bytes
//   the install folder  text the registry can hold (no bytes that are not UTF-8)

#include "InstallerOption.h"

#include <QString>
#include <QStringList>

namespace kd::setup {

constexpr int kMaxSoftNameBytes = 127;  // in code page 932
constexpr int kMaxNameBytes = 255;      // a name in a path
constexpr int kMaxPathBytes = 4095;     // a whole path

// Empty when the software's name and the names of the desktop shortcuts the options make fit;
// else the message that names what does not.
QString SoftNameProblem(const QInstallerOption& option);

// Empty when every path the install makes in dstFolder (the folders and files of the tree,
// moved there, and the record's files) fits; else the message that names the first that does not.
QString PathProblem(const QString& dstFolder, const QStringList& dstDirs, const QStringList& dstFiles);

}  // namespace kd::setup
