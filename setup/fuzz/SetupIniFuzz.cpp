// The setup INI file on any bytes. Without the exact identification the option record stays as it
// was. With it, the record keeps the rules between its keys (no main shortcut without a program,
// no extra shortcut without a file and a name of its own, the four button areas as the menu's
// sprite has them), and every path it names stays in the folder it belongs to: the install folder
// below the install root, the program and the extra shortcut's file in the install folder, the
// file opened afterwards beside the setup program. Reading takes time linear in the file's size.

#include "FuzzCheck.h"
#include "InstallerOption.h"

#include <QDir>

#include <cstdint>

using namespace kd::setup;

namespace {

// Whether relative, joined to folder as the programs join it, names folder or a path below it.
bool staysIn(const QString& folder, const QString& relative)
{
    const QString root = QDir::cleanPath(folder);
    const QString joined = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    return joined == root || joined.startsWith(root + QLatin1Char('/'));
}

bool sameRecord(const QInstallerOption& a, const QInstallerOption& b)
{
    return a.SourceDir == b.SourceDir && a.DstFolder == b.DstFolder && a.DstSubFolder == b.DstSubFolder
           && a.SourceSubFolder == b.SourceSubFolder && a.ExecFile == b.ExecFile
           && a.ExecIcon == b.ExecIcon && a.ExecCategories == b.ExecCategories
           && a.SoftName == b.SoftName && a.ShortcutDesktop == b.ShortcutDesktop
           && a.ShortcutPrograms == b.ShortcutPrograms && a.ShortcutFolder == b.ShortcutFolder
           && a.ExShortcutDesktop == b.ExShortcutDesktop
           && a.ExShortcutPrograms == b.ExShortcutPrograms && a.ExShortcutName == b.ExShortcutName
           && a.ExShortcutFile == b.ExShortcutFile && a.ExShortcutIcon == b.ExShortcutIcon
           && a.ExShortcutCategories == b.ExShortcutCategories
           && a.StandAloneUninstUse == b.StandAloneUninstUse
           && a.AfterOpen == b.AfterOpen && a.AfterOpenDialog == b.AfterOpenDialog
           && a.AfterOpenDialogMsg == b.AfterOpenDialogMsg && a.ButtonRects == b.ButtonRects
           && a.WallStretch == b.WallStretch && a.ButtonColor == b.ButtonColor
           && a.ButtonAlign == b.ButtonAlign && a.SourceDirs == b.SourceDirs
           && a.SourceFiles == b.SourceFiles && a.DstDirs == b.DstDirs && a.DstFiles == b.DstFiles
           && a.TotalSize == b.TotalSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The registry, and with it the install root, lives in the run's own home folder.
    const QString media = kd::fuzz::temporaryHome().path(QStringLiteral("media"));
    const QString program = media + QStringLiteral("/setup");
    kd::fuzz::writeFile(media + QStringLiteral("/Setup.INI"), kd::fuzz::bytesOf(data, size));
    Engine engine;
    QInstallerOption option;
    kd::fuzz::TimeBudget budget;
    LoadSetupIni(engine, option, program);
    budget.check(size);

    const QInstallerOption initial;
    if (option.SourceDir.isEmpty()) {  // not accepted
        KD_FUZZ_CHECK(sameRecord(option, initial));
        return 0;
    }
    const QString root = GetDefaultInstallRoot();
    KD_FUZZ_CHECK(option.SourceDir == media + QStringLiteral("/SETUP"));
    KD_FUZZ_CHECK(option.SourceSubFolder == initial.SourceSubFolder);
    KD_FUZZ_CHECK(option.DstSubFolder == option.SoftName || !option.DstSubFolder.isEmpty());
    KD_FUZZ_CHECK(option.DstFolder == root + option.DstSubFolder);
    if (option.ExecFile.isEmpty()) KD_FUZZ_CHECK(!option.ShortcutDesktop && !option.ShortcutPrograms);
    if (option.ExShortcutFile.isEmpty() || option.ExShortcutName.isEmpty()
        || option.ExShortcutName == option.SoftName)
        KD_FUZZ_CHECK(!option.ExShortcutDesktop && !option.ExShortcutPrograms);
    for (int i = 0; i < 4; ++i)
        KD_FUZZ_CHECK(option.ButtonRects[i] == (ButtonRect{0, 30 * i, 120, 30 * i + 30}));
    KD_FUZZ_CHECK(option.SourceDirs.isEmpty() && option.SourceFiles.isEmpty()
                  && option.DstDirs.isEmpty() && option.DstFiles.isEmpty() && option.TotalSize == 0);

    KD_FUZZ_CHECK(staysIn(root, option.DstSubFolder));
    KD_FUZZ_CHECK(staysIn(option.DstFolder, option.ExecFile));
    KD_FUZZ_CHECK(staysIn(option.DstFolder, option.ExShortcutFile));
    KD_FUZZ_CHECK(staysIn(option.DstFolder, option.ExecIcon));
    KD_FUZZ_CHECK(staysIn(option.DstFolder, option.ExShortcutIcon));
    KD_FUZZ_CHECK(staysIn(media, option.AfterOpen));
    return 0;
}
