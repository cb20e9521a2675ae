/*
 * Checks the menu files that put shortcuts into submenus, first as text and then on disk. The
 * first test feeds the reader both its own writer's output and foreign or broken input. The others
 * work in a temporary home that already holds another program's submenu, add and remove entries,
 * and compare the files left in the folders. The resulting menu tree is read as well, since
 * correct files alone would not show that two submenus meet under one parent.
 */
#include "DesktopMenu.h"
#include "FreedesktopReaders.h"
#include "ShellFolders.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace kd::shell;
using kd::testing::readFile;
using kd::testing::writeFile;

namespace {

TEST(MergedMenu, ReadsBackWhatItWritesAndOnlyFileNamesOfItsKind)
{
    const QList<MenuLevel> levels{{"kd-outer", "外 & <側>", "folder"}, {"kd-inner", "内", ""}};
    const QByteArray text = mergedMenuText(levels, {"kd-a.desktop", "kd-b.desktop"});
    const MergedMenu menu = readMergedMenu(text);
    EXPECT_EQ(menu.entryIds, (QStringList{"kd-a.desktop", "kd-b.desktop"}));
    // The levels come back from the outermost to the innermost.
    EXPECT_EQ(menu.directories, (QStringList{"kd-outer.directory", "kd-inner.directory"}));
    // The shown names live in the ".directory" files, never in the menu file.
    EXPECT_FALSE(text.contains("外"));

    struct Row {
        const char* name;
        QByteArray text;
        QStringList entries;
        QStringList directories;
    };
    // Leaves two Menu elements open, so a row that adds to it has to close both to be well formed.
    const QByteArray head = "<!DOCTYPE Menu><Menu><Name>Applications</Name><Menu><Name>x</Name>";
    // The row that is cut short holds one complete file name before its end, and still expects
    // nothing: names gathered before an error must not be handed out.
    const Row rows[] = {
        {"names leading out of the folder or of another kind are passed over",
         head + "<Directory>../d.directory</Directory><Directory>d.menu</Directory>"
                "<Include><Filename>../evil.desktop</Filename><Filename>sub/x.desktop</Filename>"
                "<Filename>.desktop</Filename><Filename>x.txt</Filename><Filename>ok.desktop</Filename>"
                "</Include></Menu></Menu>",
         {"ok.desktop"}, {}},
        {"blanks around a name are dropped, a name comes once",
         head + "<Include><Filename> a.desktop\n</Filename><Filename>a.desktop</Filename>"
                "<Or><Filename>b.desktop</Filename></Or></Include></Menu></Menu>",
         {"a.desktop", "b.desktop"}, {}},
        {"another program's menu with categories reads as it is",
         "<Menu><Name>Applications</Name><Menu><Name>Games</Name><Directory>Games.directory</Directory>"
         "<Include><Category>Game</Category></Include></Menu></Menu>",
         {}, {"Games.directory"}},
        {"a file cut short is no menu", head + "<Include><Filename>a.desktop</Filename>", {}, {}},
        {"text that is no XML is no menu", "[Desktop Entry]\nName=x\n", {}, {}},
        {"an empty file is no menu", "", {}, {}},
    };
    for (const Row& r : rows) {
        // Names the row in a failure message, as all rows share the same two checks.
        SCOPED_TRACE(r.name);
        const MergedMenu m = readMergedMenu(r.text);
        EXPECT_EQ(m.entryIds, r.entries);
        EXPECT_EQ(m.directories, r.directories);
    }
}

// Two shortcut folders of one maker, "メーカー/ツール" and "メーカー/ゲーム", share their first level;
// another program has a submenu of its own in the same folders.
class UserMenu : public ::testing::Test {
protected:
    // The body runs after all members are built, so the temporary home is in place and the foreign
    // texts are filled in before the first file is written.
    UserMenu()
    {
        for (const char* id : {"kd-x.desktop", "kd-y.desktop", "kd-z.desktop"})
            writeFile(applicationsMenuFolder() + "/" + id,
                      QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=/bin/true\n");
        writeFile(mergedMenusFolder() + "/other.menu", foreignMenu);
        writeFile(desktopDirectoriesFolder() + "/other.directory", foreignDirectory);
    }

    // Sorted by name, so the result can be compared with a fixed list. Hidden files are included,
    // which would reveal a leftover file whose name starts with a dot.
    QStringList files(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    kd::testing::TempHome home;
    // Declared before the two lists below because their initialisers copy it; members are built in
    // the order of declaration.
    const MenuLevel maker{"kd-maker", "メーカー", "folder"};
    const QList<MenuLevel> tools{maker, {"kd-tools", "ツール", "folder"}};
    const QList<MenuLevel> games{maker, {"kd-games", "ゲーム", "folder"}};
    // Lists kd-x.desktop, which the tests also put into a submenu of their own, so that removing
    // it there can be shown to leave this file alone.
    const QByteArray foreignMenu =
        "<Menu><Name>Applications</Name><Menu><Name>other</Name><Directory>other.directory"
        "</Directory><Include><Filename>kd-x.desktop</Filename></Include></Menu></Menu>";
    const QByteArray foreignDirectory = "[Desktop Entry]\nType=Directory\nName=Other\n";
};

TEST_F(UserMenu, SubmenusAreReadByTheMenuAndGoWithTheirLastEntry)
{
    QString error;
    ASSERT_TRUE(addMenuEntry(tools, "kd-x.desktop", &error)) << error.toStdString();
    ASSERT_TRUE(addMenuEntry(tools, "kd-y.desktop", &error));
    ASSERT_TRUE(addMenuEntry(tools, "kd-y.desktop", &error));  // once only
    ASSERT_TRUE(addMenuEntry(games, "kd-z.desktop", &error));
    EXPECT_EQ(readMergedMenu(readFile(mergedMenusFolder() + "/kd-tools.menu")).entryIds,
              (QStringList{"kd-x.desktop", "kd-y.desktop"}));
    // Each submenu has one menu file, named after its innermost level; the shared first level has
    // none of its own.
    EXPECT_EQ(files(mergedMenusFolder()), (QStringList{"kd-games.menu", "kd-tools.menu", "other.menu"}));
    // In contrast, every level has a directory file, and the shared one exists once.
    EXPECT_EQ(files(desktopDirectoriesFolder()), (QStringList{"kd-games.directory", "kd-maker.directory",
                                                              "kd-tools.directory", "other.directory"}));
    for (const QString& f : QStringList{"kd-maker", "kd-tools", "kd-games"})
        EXPECT_EQ(kd::testing::desktopFileComplaints(desktopDirectoriesFolder() + "/" + f + ".directory"),
                  QString())
            << f.toStdString();

    // The two submenus meet under one first level.
    QStringList shown;
    // Keeps the first two tab-separated fields of a line: the place in the tree, and the icon or
    // the entry's file name.
    for (const QString& line : kd::testing::xdgMenuTree()) shown << line.section('\t', 0, 1);
    // kd-x.desktop shows up twice, under "Other" and under the maker's tools, because both menu
    // files name it.
    EXPECT_EQ(shown, (QStringList{"Other/\t", "Other/kd-x.desktop\tkd-x.desktop", "メーカー/\tfolder",
                                  "メーカー/ゲーム/\tfolder", "メーカー/ゲーム/kd-z.desktop\tkd-z.desktop",
                                  "メーカー/ツール/\tfolder", "メーカー/ツール/kd-x.desktop\tkd-x.desktop",
                                  "メーカー/ツール/kd-y.desktop\tkd-y.desktop"}));

    // An entry out: the submenu stays with the other.
    removeMenuEntry(tools, "kd-x.desktop");
    EXPECT_EQ(readMergedMenu(readFile(mergedMenusFolder() + "/kd-tools.menu")).entryIds,
              QStringList{"kd-y.desktop"});
    // An entry whose file the user deleted counts as gone: the last one out takes the submenu,
    // but the shared first level stays while the other submenu names it.
    QFile::remove(applicationsMenuFolder() + "/kd-y.desktop");
    // kd-x.desktop is already out, so this call takes no entry away itself. It makes the list be
    // looked at again: only kd-y.desktop is left, its file is gone, and so the submenu counts as
    // empty.
    removeMenuEntry(tools, "kd-x.desktop");
    EXPECT_FALSE(QFileInfo::exists(mergedMenusFolder() + "/kd-tools.menu"));
    EXPECT_FALSE(QFileInfo::exists(desktopDirectoriesFolder() + "/kd-tools.directory"));
    // kd-games.menu still names the maker's directory file at this point.
    EXPECT_TRUE(QFileInfo::exists(desktopDirectoriesFolder() + "/kd-maker.directory"));

    // The last submenu out takes the first level; the other program's files stay as they were,
    // though its submenu lists one of the entries.
    removeMenuEntry(games, "kd-z.desktop");
    // Three files go with this one entry: the menu file of the games, their directory file and the
    // maker's, which no menu file names any longer.
    EXPECT_EQ(files(mergedMenusFolder()), QStringList{"other.menu"});
    EXPECT_EQ(files(desktopDirectoriesFolder()), QStringList{"other.directory"});
    // Compared byte for byte, so even an equivalent rewrite of the foreign file would fail.
    EXPECT_EQ(readFile(mergedMenusFolder() + "/other.menu"), foreignMenu);
    EXPECT_EQ(readFile(desktopDirectoriesFolder() + "/other.directory"), foreignDirectory);
    // The files are gone by now; this makes sure that no empty first level is left in the tree
    // either.
    const QStringList after = kd::testing::xdgMenuTree();
    EXPECT_FALSE(after.join('\n').contains("メーカー")) << after.join('\n').toStdString();
}

TEST_F(UserMenu, AMenuFileThatCannotBeWrittenIsReported)
{
    // A folder where the menu file should be.
    ASSERT_TRUE(QDir().mkpath(mergedMenusFolder() + "/kd-tools.menu"));
    QString error;
    // The folder in the way has the exact name of the menu file, so the failure comes from that
    // file and not from the folder around it.
    EXPECT_FALSE(addMenuEntry(tools, "kd-x.desktop", &error));
    EXPECT_FALSE(error.isEmpty());

    // A file where the menus' folder should be.
    ASSERT_TRUE(QDir(mergedMenusFolder()).removeRecursively());
    // Works only because the folder and its contents were removed just before; a file cannot take
    // the place of a folder.
    writeFile(mergedMenusFolder(), "not a folder");
    // Otherwise the message of the first failure could satisfy the check below.
    error.clear();
    EXPECT_FALSE(addMenuEntry(tools, "kd-x.desktop", &error));
    EXPECT_TRUE(error.contains("applications-merged")) << error.toStdString();

    // The plain file still blocks the menus' folder here, so success shows that an empty list of
    // levels does not touch the disk there.
    EXPECT_TRUE(addMenuEntry({}, "kd-x.desktop"));  // no submenu: nothing to write
}

}  // namespace
