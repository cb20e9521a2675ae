#pragma once
// What the setup program installs, and how: the option record, filled once from the setup INI
// file beside the program.
//
// The setup folder holds the program ("setup"), its INI file (the program's path with the
// extension ".INI": "Setup.INI"), the tree to install ("SETUP"), the optional information text
// (extension ".MSG") and pictures ("SETUP.jpg", "SetupBk.jpg"). Those names are found without
// regard to letter case, as media written on Windows spell them in any case.

#include "Engine.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kd::setup {

// A button's area: Right and Bottom exclusive.
struct ButtonRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const ButtonRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

class QInstallerOption {
public:
    QString SourceDir;
    QString DstFolder;
    QString DstSubFolder;
    QString SourceSubFolder = QStringLiteral("SETUP");
    QString ExecFile;
    QString ExecIcon;        // the main shortcuts' picture, below the install folder
    QString ExecCategories;  // their menu categories, separated by ";"
    QString SoftName;
    bool ShortcutDesktop = true;
    bool ShortcutPrograms = false;
    QString ShortcutFolder;
    bool ExShortcutDesktop = false;
    bool ExShortcutPrograms = false;
    QString ExShortcutName;
    QString ExShortcutFile;
    QString ExShortcutIcon;
    QString ExShortcutCategories;
    bool StandAloneUninstUse = true;
    QString AfterOpen;
    bool AfterOpenDialog = false;
    QString AfterOpenDialogMsg;
    std::array<ButtonRect, 4> ButtonRects{};
    bool WallStretch = true;
    qint32 ButtonColor = 0;   // red in the low byte, then green, then blue
    qint32 ButtonAlign = 0;
    QStringList SourceDirs;
    QStringList SourceFiles;
    QStringList DstDirs;
    QStringList DstFiles;
    quint64 TotalSize = 0;
};

// The record the setup program's pages and routines share.
QInstallerOption& InstallerOption();

// The default install root with a trailing "/": the machine-wide "ProgramFilesDir" value
// (~/.local/opt unless set), or "/" when it cannot be read.
QString GetDefaultInstallRoot();

// Fills option from the setup INI file of the program at programPath (the running program when
// none is given). A file without the identification "Quenbrisk" leaves the record as it is. A
// path with a ".." part (ExecFile, ExecIcon, ExShortcutFile, ExShortcutIcon, DstSubFolder,
// AfterOpen) reads as missing, so that nothing the file names leads out of its folder; a software
// name with one does not name the install folder, which is then called "ソフト". Besides the keys
// of the original file, [BasicOption] ExecIcon and ExecCategories, and [AdvanceOption]
// ExShortcutIcon and ExShortcutCategories give the shortcuts their pictures (paths below the
// install folder) and menu categories ("Utility;"); missing, the shortcuts have none.
void LoadSetupIni(Engine& engine, QInstallerOption& option);
void LoadSetupIni(Engine& engine, QInstallerOption& option, const QString& programPath);

// The file or folder called name in folder, found without regard to letter case (the exact
// spelling first); folder + "/" + name as given when there is none.
QString FindWithoutCase(const QString& folder, const QString& name);
// A file beside the program: FindWithoutCase of its folder.
QString FileBesideProgram(const QString& programPath, const QString& name);
// The program's path with its extension (if any) replaced: ".INI" gives the setup INI file and
// ".MSG" the information text; found without regard to letter case.
QString ProgramPathWithExtension(const QString& programPath, const QString& extension);

}  // namespace kd::setup
