// The setup INI file on any bytes: the options keep the rules that tie them together whatever the
// file says, and a file without the identification leaves the record as it was.

#include "InstallerOption.h"
#include "SetupMenu.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool once = [] {
        // The registry (for the install root) in the temporary folder, never the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(dir.path()));
        return true;
    }();
    (void)once;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(dir.filePath(QStringLiteral("Setup.INI")));
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    kd::setup::Engine engine;
    kd::setup::QInstallerOption option;
    kd::setup::LoadSetupIni(engine, option, dir.filePath(QStringLiteral("setup")));

    const kd::setup::QInstallerOption initial;
    if (option.SourceDir.isEmpty()) {
        // Not accepted: nothing was read.
        check(option.SoftName == initial.SoftName && option.DstFolder.isEmpty() &&
              option.ButtonRects == initial.ButtonRects && option.ButtonColor == 0);
        return 0;
    }
    check(option.ButtonRects == kd::setup::SpriteButtonRects());
    if (option.ExecFile.isEmpty()) check(!option.ShortcutDesktop && !option.ShortcutPrograms);
    if (option.ExShortcutFile.isEmpty() || option.ExShortcutName.isEmpty() ||
        option.ExShortcutName == option.SoftName)
        check(!option.ExShortcutDesktop && !option.ExShortcutPrograms);
    check(!option.DstSubFolder.isEmpty() || option.SoftName.isEmpty());
    check(option.DstFolder == kd::setup::GetDefaultInstallRoot() + option.DstSubFolder);
    check(option.SourceDir.startsWith(dir.path()));
    return 0;
}
