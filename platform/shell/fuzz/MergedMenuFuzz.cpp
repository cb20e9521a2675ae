// The menu files of the user's submenus on any bytes. The reader gives only names of files that
// stay in their folders, each once; what it reads, written again, reads back the same; and a
// submenu whose menu file holds anything takes an entry and gives it back: its entries afterwards
// are those that are still there, then the new one, and the file goes with the last of them. One
// read takes time linear in the file's size.

#include "DesktopMenu.h"
#include "FuzzCheck.h"
#include "ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace kd::shell;

namespace {

void checkNames(const QStringList& names, const QString& suffix)
{
    KD_FUZZ_CHECK(QSet<QString>(names.begin(), names.end()).size() == names.size());
    for (const QString& n : names)
        KD_FUZZ_CHECK(n.size() > suffix.size() && n.endsWith(suffix) && !n.contains(QLatin1Char('/')) &&
                      n == n.trimmed());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::fuzz::TimeBudget budget;
    const MergedMenu menu = readMergedMenu(bytes);
    budget.check(size);
    checkNames(menu.entryIds, QStringLiteral(".desktop"));
    checkNames(menu.directories, QStringLiteral(".directory"));

    QList<MenuLevel> levels;
    for (const QString& d : menu.directories) levels.append({d.chopped(10), QStringLiteral("名"), {}});
    if (levels.isEmpty()) levels.append({QStringLiteral("kd-level"), QStringLiteral("名"), {}});
    const MergedMenu again = readMergedMenu(mergedMenuText(levels, menu.entryIds));
    KD_FUZZ_CHECK(again.entryIds == menu.entryIds);
    if (!menu.directories.isEmpty()) KD_FUZZ_CHECK(again.directories == menu.directories);

    // The input as the menu file of a submenu of ours, with one of the entries it may name there.
    kd::fuzz::temporaryHome();
    const QList<MenuLevel> ours{{QStringLiteral("kd-fuzz"), QStringLiteral("名"), {}}};
    const QString menuFile = mergedMenusFolder() + QStringLiteral("/kd-fuzz.menu");
    QDir().mkpath(mergedMenusFolder());
    QDir().mkpath(applicationsMenuFolder());
    kd::fuzz::writeFile(menuFile, bytes);
    kd::fuzz::writeFile(applicationsMenuFolder() + QStringLiteral("/kd-live.desktop"), "x");
    KD_FUZZ_CHECK(addMenuEntry(ours, QStringLiteral("kd-new.desktop")));
    QStringList expected;
    if (menu.entryIds.contains(QStringLiteral("kd-live.desktop"))) expected << QStringLiteral("kd-live.desktop");
    expected << QStringLiteral("kd-new.desktop");
    QFile written(menuFile);
    KD_FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    KD_FUZZ_CHECK(readMergedMenu(written.readAll()).entryIds == expected);
    QFile::remove(applicationsMenuFolder() + QStringLiteral("/kd-live.desktop"));
    removeMenuEntry(ours, QStringLiteral("kd-new.desktop"));
    KD_FUZZ_CHECK(!QFileInfo::exists(menuFile));
    KD_FUZZ_CHECK(!QFileInfo::exists(desktopDirectoriesFolder() + QStringLiteral("/kd-fuzz.directory")));
    return 0;
}
