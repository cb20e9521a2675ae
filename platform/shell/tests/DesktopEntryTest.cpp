/*
 * Checks the text of the desktop entries that are written, and which files may be removed, on real
 * files in temporary folders. Most tests write an entry, read it back as text to pin the exact
 * escaping, and then have the validator confirm that the whole file is well formed. The two checks
 * complement each other: a file can be valid and still hold the wrong path. Whether the target is
 * executable decides which kind of entry is expected, so the target file has to exist before the
 * entry is written.
 */
#include "DesktopEntry.h"
#include "FreedesktopReaders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using namespace kd::shell;

namespace {

// A file that cannot be opened reads as empty. A check that some text is absent would pass on
// that, so the tests assert the write first.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The assertion needs a function returning void, and on failure it leaves only this helper, not
// the test that called it.
void makeFile(const QString& path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// desktop-file-validate's verdict: empty when the file is valid, without as much as a hint.
QString validate(const QString& path) { return kd::testing::desktopFileComplaints(path); }

TEST(DesktopEntry, ExecQuotesEveryReservedCharacter)
{
    // Even a plain path is expected in quotes. Inside them the double quote, backtick, dollar sign
    // and backslash each get a backslash; the percent sign is doubled instead, because a single
    // one starts a field code.
    EXPECT_EQ(quoteExecArgument("/opt/a b/prog"), "\"/opt/a b/prog\"");
    EXPECT_EQ(quoteExecArgument("a\"b`c$d\\e"), "\"a\\\"b\\`c\\$d\\\\e\"");
    EXPECT_EQ(quoteExecArgument("100%"), "\"100%%\"");
    EXPECT_EQ(quoteExecArgument(""), "\"\"");
}

TEST(DesktopEntry, AnExecutableBecomesAValidApplicationEntry)
{
    QTemporaryDir dir;
    // Blanks, a dollar sign, a percent sign and non-ASCII letters all land in Exec through this
    // one path.
    const QString folder = dir.path() + "/ソフト $x 100%";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/prog\\name";
    makeFile(target, true);
    const QString link = dir.path() + "/ソフト.desktop";
    ASSERT_TRUE(writeDesktopEntry(link, {"ソフト\nname", target, {"--x"}, folder}));

    const QString text = readAll(link);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    // The line break in the name must come out as the two characters "\n", or the rest of the name
    // would start a line of its own.
    EXPECT_TRUE(text.contains("\nName=ソフト\\nname\n"));
    // The quoting rule doubles the backslash, the string escape doubles it again.
    QString escaped = folder;
    // In the file the dollar sign ends up behind two backslashes and the single backslash of the
    // target becomes four. The percent sign is only doubled, as the string escape does not touch
    // it.
    EXPECT_TRUE(text.contains("\nExec=\"" + escaped.replace("$", "\\\\$").replace("%", "%%") +
                              "/prog\\\\\\\\name\" \"--x\"\n"))
        << text.toStdString();
    // This is about the entry file itself, not the program it starts.
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    EXPECT_EQ(validate(link), QString());
}

TEST(DesktopEntry, AnythingElseBecomesAValidLinkEntry)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/読んで #1.txt";
    makeFile(target, false);
    const QString link = dir.path() + "/readme.desktop";
    ASSERT_TRUE(writeDesktopEntry(link, {"読んで", target, {}, dir.path()}));
    const QString text = readAll(link);
    EXPECT_TRUE(text.contains("\nType=Link\n"));
    // Slashes are exempt from the encoding, while the blank becomes "%20" and "#" becomes "%23"; a
    // bare "#" would start a fragment and cut the path short.
    EXPECT_TRUE(text.contains("\nURL=file://" + QUrl::toPercentEncoding(target, "/") + "\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Exec="));
    EXPECT_EQ(validate(link), QString());
}

TEST(DesktopEntry, IconAndCategoriesAreWrittenForMenus)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/prog";
    makeFile(target, true);
    // A picture path with blanks, an accent, a percent sign, quotes and a backslash: in Icon only
    // the backslash is escaped; a leading blank of the name is kept as "\s".
    const QString icon = dir.path() + "/Café 100% \"x\" \\ y.png";
    // Only two of the seven categories survive: the others hold a blank, repeat a word, are not
    // ASCII, are empty or contain the separator.
    DesktopEntry entry{" ソフト", target, {}, {}, icon,
                       {"Utility", "Bad word", "X-Kd_1", "Utility", "ユーティリティ", "", "A;B"}};
    const QString link = dir.path() + "/x.desktop";
    ASSERT_TRUE(writeDesktopEntry(link, entry));
    const QString text = readAll(link);
    EXPECT_TRUE(text.contains("\nName=\\sソフト\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nCategories=Utility;X-Kd_1;\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=" + dir.path() + "/Café 100% \"x\" \\\\ y.png\n")) << text.toStdString();
    EXPECT_EQ(validate(link), QString());

    // A document's link entry has an icon but no categories, which only applications carry;
    // categories of no valid word at all give no line.
    entry.target = dir.path() + "/readme.txt";
    // Without the executable bit the same entry, categories included, now has to come out as a
    // link.
    makeFile(entry.target, false);
    ASSERT_TRUE(writeDesktopEntry(link, entry));
    EXPECT_FALSE(readAll(link).contains("Categories"));
    EXPECT_TRUE(readAll(link).contains("\nIcon="));
    EXPECT_EQ(validate(link), QString());
    entry.target = target;
    entry.categories = {"日本語", ";"};
    entry.icon.clear();
    // The file written before had an Icon line, so its absence also shows that the old content is
    // replaced.
    ASSERT_TRUE(writeDesktopEntry(link, entry));
    EXPECT_FALSE(readAll(link).contains("Categories"));
    EXPECT_FALSE(readAll(link).contains("Icon"));

    const QString directory = dir.path() + "/x.directory";
    QFile f(directory);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(directoryEntryText("ルピカ\nシリーズ", "folder"));
    f.close();
    // Comparing the whole text pins the order of the lines too, and that nothing else is added.
    EXPECT_EQ(readAll(directory), "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=ルピカ\\nシリーズ\nIcon=folder\n");
    EXPECT_EQ(validate(directory), QString());
}

TEST(DesktopEntry, WriteFailsIntoAMissingFolder)
{
    QTemporaryDir dir;
    QString error;
    // The folder "none" is left out on purpose: the writer must report it rather than create it.
    EXPECT_FALSE(writeDesktopEntry(dir.path() + "/none/x.desktop", {"x", "/bin/true", {}, {}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DesktopEntry, RemoveTakesOnlyDesktopEntries)
{
    QTemporaryDir dir;
    // The content is just "x", so the removal expected below goes by the file's name and kind, not
    // by what it holds.
    makeFile(dir.path() + "/a.desktop", false);
    makeFile(dir.path() + "/a.txt", false);
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/folder.desktop"));

    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/a.txt"));
    // The suffix alone is not enough: a folder that carries it must stay.
    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/folder.desktop"));
    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/missing.desktop"));
    EXPECT_TRUE(removeDesktopEntry(dir.path() + "/a.desktop"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/folder.desktop"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/a.desktop"));
}

}  // namespace
