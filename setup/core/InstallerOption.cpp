/*
 * Fills the option record from the INI file that belongs to the setup program. LoadSetupIni
 * derives the file's path from the program's, checks the identification and then reads the keys
 * through SetupIni, which drops quotation marks and blanks paths that lead out of their folder.
 * Later steps build on fields read earlier: the shortcut switches are cleared by the file and name
 * fields, and the target folder comes from DstSubFolder or, failing that, SoftName. The look-ups
 * beside the program all end in FindWithoutCase.
 */
#include "InstallerOption.h"

#include "Helpers.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kd::setup {
namespace {

const char kIdentification[] = "Quenbrisk";

// Values may stand in quotation marks, which the reader of such files drops.
QString unquote(const QString& value)
{
    // A lone quotation mark is its own first and last character, so shorter values must be left as
    // they are. Only one matching pair is taken off.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Whether a path, joined to a folder, would lead out of it: one of its parts is "..".
bool leadsOut(const QString& relative)
{
    // Whole parts are compared: "a/../b" leads out by this rule even though it would end inside
    // the folder, while "a..b" does not.
    return relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Typed reading of the INI file. Use path() for a value that gets joined to a folder and text()
// for plain wording, as text() lets ".." through.
class SetupIni {
public:
    explicit SetupIni(const QString& path) : ini_(path) {}

    QString text(const char* section, const char* key, const QString& def = {}) const
    {
        const QString s = QLatin1String(section), k = QLatin1String(key);
        // The default stands in only for a missing key; a key present with no value reads as
        // empty.
        return ini_.valueExists(s, k) ? unquote(ini_.readString(s, k)) : def;
    }
    // A path that the programs join to a folder: one that would lead out of it reads as missing.
    QString path(const char* section, const char* key) const
    {
        const QString value = text(section, key);
        return leadsOut(value) ? QString() : value;
    }
    int integer(const char* section, const char* key, int def) const
    {
        return ini_.readInteger(QLatin1String(section), QLatin1String(key), def);
    }
    bool flag(const char* section, const char* key, bool def) const
    {
        // Any number other than 0 switches the flag on.
        return integer(section, key, def ? 1 : 0) != 0;
    }

private:
    kd::IniFile ini_;
};

}  // namespace

QInstallerOption& InstallerOption()
{
    // Made on the first call and then shared, so a change through the reference is seen by every
    // later caller.
    static QInstallerOption option;
    return option;
}

QString GetDefaultInstallRoot()
{
    return AddTrailingDelimiter(GetSpecialFolderPath(ProgramFilesFolder));
}

QString FindWithoutCase(const QString& folder, const QString& name)
{
    const QString exact = AddTrailingDelimiter(folder) + name;
    // exists() follows links and would report a link without a target as missing, hence the second
    // test.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink()) return exact;
    // Sorted by name, so that when several entries differ only in case, the same one is picked
    // each time.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return AddTrailingDelimiter(folder) + entry;
    // The result may therefore name nothing on the disk; callers must be ready for that.
    return exact;
}

QString FileBesideProgram(const QString& programPath, const QString& name)
{
    return FindWithoutCase(RemoveTrailingDelimiter(ExtractFilePathMbcs(programPath)), name);
}

QString ProgramPathWithExtension(const QString& programPath, const QString& extension)
{
    QString name = ExtractFileNameMbcs(programPath);
    // The dot is looked for in the file name alone, so one in a folder's name is never cut.
    // "setup" gives "setup.INI", and "a.b.exe" gives "a.b.INI".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return FileBesideProgram(programPath, name + extension);
}

void LoadSetupIni(Engine& engine, QInstallerOption& option)
{
    LoadSetupIni(engine, option, QCoreApplication::applicationFilePath());
}

void LoadSetupIni(Engine&, QInstallerOption& option, const QString& programPath)
{
    const SetupIni ini(ProgramPathWithExtension(programPath, QStringLiteral(".INI")));
    // Tested before the first assignment, so a foreign file cannot leave the record half filled.
    if (ini.text("Identification", "ID") != QLatin1String(kIdentification)) return;

    // The paths the file names stay in their folders: the program and the extra shortcut's file
    // in the install folder, that below the install root, the file to open beside the setup
    // program. The software's name is the install folder's default name.
    option.ExecFile = ini.path("BasicOption", "ExecFile");
    option.ExecIcon = ini.path("BasicOption", "ExecIcon");
    option.ExecCategories = ini.text("BasicOption", "ExecCategories");
    option.SoftName = ini.text("BasicOption", "SoftName", QStringLiteral("ソフト"));
    option.DstSubFolder = ini.path("AdvanceOption", "DstSubFolder");
    option.ShortcutDesktop = ini.flag("AdvanceOption", "ShortcutDesktop", true);
    option.ShortcutPrograms = ini.flag("AdvanceOption", "ShortcutPrograms", false);
    option.ShortcutFolder = ini.text("AdvanceOption", "ShortcutFolder");
    // Without a program there is nothing for the main shortcuts to start, whatever the file's
    // switches say.
    if (option.ExecFile.isEmpty()) {
        option.ShortcutDesktop = false;
        option.ShortcutPrograms = false;
    }

    option.ExShortcutDesktop = ini.flag("AdvanceOption", "ExShortcutDesktop", false);
    option.ExShortcutPrograms = ini.flag("AdvanceOption", "ExShortcutPrograms", false);
    option.ExShortcutFile = ini.path("AdvanceOption", "ExShortcutFile");
    option.ExShortcutName = ini.text("AdvanceOption", "ExShortcutName");
    option.ExShortcutIcon = ini.path("AdvanceOption", "ExShortcutIcon");
    option.ExShortcutCategories = ini.text("AdvanceOption", "ExShortcutCategories");
    // SoftName must already be read here, since an extra shortcut bearing that same name is
    // switched off.
    if (option.ExShortcutFile.isEmpty() || option.ExShortcutName.isEmpty() ||
        option.ExShortcutName == option.SoftName) {
        option.ExShortcutDesktop = false;
        option.ExShortcutPrograms = false;
    }

    option.AfterOpen = ini.path("AdvanceOption", "AfterOpen");
    option.AfterOpenDialog = ini.flag("AdvanceOption", "AfterOpenDialog", false);
    option.AfterOpenDialogMsg = ini.text("AdvanceOption", "AfterOpenDialogMsg");
    option.StandAloneUninstUse = ini.flag("AdvanceOption", "StandAloneUninstUse", true);

    // Reached for a missing DstSubFolder and for a refused one such as "../x". SoftName came
    // through text(), so it needs its own check before serving as a folder.
    if (option.DstSubFolder.isEmpty())
        option.DstSubFolder = leadsOut(option.SoftName) ? QStringLiteral("ソフト") : option.SoftName;
    option.SourceDir = FileBesideProgram(programPath, option.SourceSubFolder);
    option.DstFolder = GetDefaultInstallRoot() + option.DstSubFolder;

    option.WallStretch = ini.flag("MenuView", "WallStretch", true);
    // The default 0xFFFF has red and green at 255 and blue at 0, which is yellow.
    option.ButtonColor = ini.integer("MenuView", "ButtonColor", 0xFFFF);
    option.ButtonAlign = ini.integer("MenuView", "ButtonAlign", 0);
    // The rectangles before any alignment: i = 2 gives 0, 60, 120, 90. AlignButtonRects adds its
    // offsets to such values.
    for (int i = 0; i < 4; ++i) option.ButtonRects[i] = ButtonRect{0, 30 * i, 120, 30 * i + 30};
}

}  // namespace kd::setup
