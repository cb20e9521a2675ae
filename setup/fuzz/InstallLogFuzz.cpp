// The install log, and the uninstall that reads it, on any bytes.
//
// The input is the uninstall key's UninstallString on its first line and the install log after
// it; "$I" in either stands for the install folder and "$O" for a folder beside it, so that the
// fuzzer can name paths inside, outside and through a link that leads out of the install folder.
//
// The log reads as absolute paths only, and what it lists is written back and read again as the
// same paths. Every path that the uninstall's filter lets through lies in the install folder, by
// its text and where it really is. Then a real uninstall runs on a fresh install folder (only when
// every path of the input lies in this target's own temporary tree, so that nothing else could be
// touched whatever the uninstall did): afterwards everything outside the install folder is still
// there, and every file the log lists inside it is gone. The same bytes, read as the journal of an
// install that was killed, take nothing away outside the install folder either. Reading and
// filtering take time linear in the log's size.

#include "Cp932.h"
#include "Fakes.h"
#include "FuzzCheck.h"
#include "Helpers.h"
#include "InstallJournal.h"
#include "InstallRecord.h"
#include "Uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

using namespace kd::setup;

namespace {

class QuietView : public ProgressView {
public:
    void setStatusText(const QString&) override {}
    void setProgress(qint64, qint64) override {}
    void processMessages() override {}
};

bool textWithin(const QString& root, const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    return clean == root || clean.startsWith(root + QLatin1Char('/'));
}

bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    kd::fuzz::writeFile(path, "data");
}

// Everything below folder (links not followed), as relative paths.
QStringList contents(const QString& folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The registry and the install root live in the run's own home folder.
    const QString tree = QDir::cleanPath(kd::fuzz::temporaryHome().root());
    const QString installRoot = GetDefaultInstallRoot();
    const QString install = installRoot + QStringLiteral("soft");
    const QString outside = installRoot + QStringLiteral("outside");

    QByteArray input = kd::fuzz::bytesOf(data, size);
    input.replace("$I", QFile::encodeName(install)).replace("$O", QFile::encodeName(outside));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray uninstallLine = lineEnd < 0 ? input : input.left(lineEnd);
    const QByteArray log = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    // A fresh install: files and a folder inside, a link that leads outside, the log, the
    // uninstaller; beside it a folder of things that must survive.
    QDir(install).removeRecursively();
    QDir(outside).removeRecursively();
    for (const char* name : {"/keep.txt", "/empty/.hidden", "/_uninst", "/sub/x.txt"})
        makeFile(outside + QLatin1String(name));
    QDir().mkpath(outside + QStringLiteral("/void"));
    for (const char* name : {"/a.txt", "/sub/b.txt", "/_uninst"}) makeFile(install + QLatin1String(name));
    QDir().mkpath(install + QStringLiteral("/hollow"));
    KD_FUZZ_CHECK(QFile::link(outside, install + QStringLiteral("/link")));
    const QString logPath = install + QStringLiteral("/_setup.log");
    kd::fuzz::writeFile(logPath, log);

    // The log as text.
    QStringList files, dirs;
    kd::fuzz::TimeBudget budget;
    ParseInstallLog(log, &files, &dirs);
    QStringList inside;
    for (const QString& path : files + dirs)
        if (LiesWithin(install, path)) inside << path;
    budget.check(size_t(log.size()));

    for (const QString& path : files + dirs) {
        KD_FUZZ_CHECK(path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1Char('\n')));
    }
    if (!files.isEmpty()) {
        QStringList again, againDirs;
        ParseInstallLog(InstallLogText(files.mid(0, files.size() - 1), files.last(), dirs, QString()),
                        &again, &againDirs);
        KD_FUZZ_CHECK(again == files && againDirs == dirs);
    }

    // The filter lets through only what is in the install folder, by text and where it really is.
    const QString realInstall = QFileInfo(install).canonicalFilePath();
    for (const QString& path : inside) {
        KD_FUZZ_CHECK(textWithin(install, path));
        if (QDir::cleanPath(path) == install) continue;
        const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
        if (QFileInfo::exists(parent))
            KD_FUZZ_CHECK(textWithin(realInstall, QFileInfo(parent).canonicalFilePath()));
    }

    // A real uninstall, only when nothing the input names lies outside this target's tree.
    Engine engine;
    QInstallerOption option;
    option.SoftName = QStringLiteral("soft");
    const QString uninstallString = kd::cp932::decode(uninstallLine);
    const QString encoded = QLatin1Char(' ') + EncodeKeyName(engine, option.SoftName);
    QStringList named = files + dirs;
    if (uninstallString.endsWith(encoded)) named << uninstallString.chopped(encoded.size());
    for (const QString& path : named)
        if (path.startsWith(QLatin1Char('/')) && !textWithin(tree, path)) return 0;

    kd::fakes::ScopedServices fakes;  // message boxes answer with their default (OK)
    option.ShortcutDesktop = false;
    QuietView view;
    const QString settingsKey = GetSettingsKey(engine, option.SoftName);
    KD_FUZZ_CHECK(RegWriteUserString(settingsKey, QStringLiteral("LogFile"), logPath));
    KD_FUZZ_CHECK(RegWriteUserString(settingsKey, QStringLiteral("Path"), install + QStringLiteral("/a.txt")));
    KD_FUZZ_CHECK(RegWriteMachineString(GetUninstallKey(engine, option.SoftName),
                                        QStringLiteral("UninstallString"), uninstallString));
    QStringList insideFiles;
    for (const QString& f : files)
        if (LiesWithin(install, f) && QFileInfo(f).isFile()) insideFiles << f;
    const QStringList before = contents(outside);

    RunUninstall(engine, option, view);

    KD_FUZZ_CHECK(contents(outside) == before);
    for (const QString& f : insideFiles) KD_FUZZ_CHECK(!exists(f));
    KD_FUZZ_CHECK(RegReadUserString(settingsKey, QStringLiteral("Path"), QString()).isEmpty());

    // The same lines as the journal of a killed install, found by the next run.
    kd::fuzz::writeFile(JournalPathOf(logPath), "*setup journal\r\n" + log);
    KD_FUZZ_CHECK(RegWriteUserString(settingsKey, QStringLiteral("LogFile"), logPath));
    KD_FUZZ_CHECK(RollBackInterruptedInstall(engine, option));
    KD_FUZZ_CHECK(contents(outside) == before);
    KD_FUZZ_CHECK(!exists(JournalPathOf(logPath)));
    return 0;
}
