// The trash found and emptied in a temporary home and in temporary "volumes": what goes, what a
// symbolic link keeps safe, which trashes are refused; and trash-cli's view of the same trash.

#include "TempHome.h"
#include "TestFiles.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kd::shell;

namespace {

// The assertion returns from this helper only, so a test goes on after a failed write, though it
// is marked as failed.
void write(const QString& path, const QByteArray& bytes = "x")
{
    ASSERT_TRUE(kd::testing::writeFile(path, bytes)) << path.toStdString();
}

// The target comes first and is stored as given, so a relative one counts from the folder that
// holds the link. That folder is created if needed.
void link(const QString& target, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

// The path is inserted unchanged, so the caller has to percent-encode it.
QByteArray info(const QByteArray& path) { return "[Trash Info]\nPath=" + path + "\nDeletionDate=2026-05-04T10:00:00\n"; }


// QFileInfo::exists follows links and is false for one whose target is gone. The second check
// counts such a link as existing too.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

QStringList entryNames(const QString& folder)
{
    // QDir lists broken links only with the System flag. Without it or Hidden, a leftover could be
    // missed and a folder taken for empty.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Records the items in the order they are deleted; stops before stopAt.
class Recorder : public TrashProgress {
public:
    QStringList names;
    int stopAt = -1;
    int busy = 0;
    // The check for stopAt comes before the name is recorded, so names holds just the items that
    // were let through. The default of -1 matches no index, and nothing is stopped.
    bool item(int index, int count, const TrashItem& item) override
    {
        EXPECT_GT(count, index);
        if (index == stopAt) return false;
        names << item.displayName();
        return true;
    }
    void working() override { ++busy; }
};

// The effective user owns the files these tests create, so this is the number the owner check and
// the folder names in volumes have to match.
const uint kUid = ::geteuid();

class TrashTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared. The temporary home has to stay
    // first, because the two paths below are made from it.
    kd::testing::TempHome home;
    QString trash = home.path(QStringLiteral("data")) + QStringLiteral("/Trash");
    QString outside = home.path(QStringLiteral("outside"));

    // This file lies outside the trash. Links in the tests lead to its folder, so its contents
    // show whether a deletion followed one.
    void SetUp() override { write(outside + QStringLiteral("/keep.txt"), "precious"); }
    QString volume(const QString& name) const { return home.path(QStringLiteral("volumes/") + name); }
};

}  // namespace

TEST_F(TrashTest, EmptiesFilesFoldersOrphansAndLinksWithoutFollowingThem)
{
    // An entry is a pair: files/NAME holds the data and info/NAME.trashinfo its original path. The
    // names below leave out one half or the other to cover both kinds of orphan.
    write(trash + "/files/a.txt");
    write(trash + "/info/a.txt.trashinfo", info("/home/u/Documents/a.txt"));
    write(trash + "/files/folder/x");
    write(trash + "/files/folder/sub/y");
    // From files/folder/sub the target ../.. is files/ itself, so following the link would lead
    // back to the folder being deleted and to its neighbours.
    link(QStringLiteral("../.."), trash + "/files/folder/sub/up");  // a link inside a folder
    write(trash + "/info/folder.trashinfo", info("/home/u/%E5%86%99%E7%9C%9F"));
    write(trash + "/files/orphan.bin");                          // no .trashinfo
    write(trash + "/info/gone.trashinfo", info("/home/u/gone"));  // no file
    link(outside, trash + "/files/outlink");                      // a link to a folder outside
    write(trash + "/info/outlink.trashinfo", info("/home/u/outlink"));
    write(trash + "/files/locked/inner");
    // With mode 0500 the owner may list and enter the folder but not remove what is in it. For a
    // user other than root it must be made writable before it can be emptied.
    ASSERT_EQ(::chmod(QFile::encodeName(trash + "/files/locked").constData(), 0500), 0);
    write(trash + "/info/locked.trashinfo", info("/home/u/locked"));
    write(trash + "/info/README", "not an entry");  // left alone: no .trashinfo
    // Both lines name folders that are about to go, so the file should hold no line afterwards.
    write(trash + "/directorysizes", "10 1 folder\n20 2 locked\n");

    // No volumes are passed, so only the home trash can be found.
    const TrashLocations where = findTrashFolders(trash, {}, kUid);
    ASSERT_EQ(where.folders.size(), 1);
    EXPECT_TRUE(where.refused.isEmpty());
    const Trash t(where);
    const QList<TrashItem> items = t.items();
    QStringList shown;
    for (const TrashItem& i : items) shown << QStringLiteral("%1 %2%3").arg(i.displayName(), i.hasFile ? "F" : "-", i.hasInfo ? "I" : "-");
    EXPECT_EQ(shown, (QStringList{"a.txt FI", "写真 FI", "gone -I", "locked FI", "orphan.bin F-", "outlink FI"}));

    Recorder progress;
    const EmptyResult r = t.empty(items, progress);
    // An orphaned file and an orphaned info count as one item each, like a complete pair. README
    // is not an item and is not counted.
    EXPECT_EQ(r.removed, 6);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join('\n').toStdString();
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(progress.names, (QStringList{"a.txt", "写真", "gone", "locked", "orphan.bin", "outlink"}));
    EXPECT_EQ(entryNames(trash + "/files"), QStringList());
    EXPECT_EQ(entryNames(trash + "/info"), QStringList{"README"});
    EXPECT_EQ(kd::testing::readFile(trash + "/directorysizes"), QByteArray());
    // What the links pointed at is untouched.
    EXPECT_EQ(kd::testing::readFile(outside + "/keep.txt"), QByteArray("precious"));
    EXPECT_TRUE(exists(home.root() + "/data"));
    // The same object lists the trash anew when asked, so it sees the deletions.
    EXPECT_TRUE(t.items().isEmpty());
}

TEST_F(TrashTest, FindsTheTrashesOfVolumesAndRefusesTheUnsafeOnes)
{
    const QString uid = QString::number(kUid);
    // v1: a shared, sticky .Trash with this user's folder in it.
    const QString v1 = volume("v1");
    write(v1 + "/.Trash/" + uid + "/files/one");
    // In a volume's trash the path may be relative; it then counts from the top folder of the
    // volume.
    write(v1 + "/.Trash/" + uid + "/info/one.trashinfo", info("docs/one"));
    // The leading 1 in 01777 is the sticky bit: all may create entries in the folder, but users
    // cannot remove or rename those of others.
    ASSERT_EQ(::chmod(QFile::encodeName(v1 + "/.Trash").constData(), 01777), 0);
    // v2: the user's own .Trash-$uid.
    const QString v2 = volume("v2");
    write(v2 + "/.Trash-" + uid + "/files/two");
    // v3: .Trash-$uid is a link to a folder elsewhere: refused, never emptied.
    const QString v3 = volume("v3");
    write(outside + "/fake-trash/files/keep");
    link(outside + "/fake-trash", v3 + "/.Trash-" + uid);
    // v4: a shared .Trash without the sticky bit.
    const QString v4 = volume("v4");
    write(v4 + "/.Trash/" + uid + "/files/four");
    // Only the sticky bit differs from v1, so it alone must cause the refusal.
    ASSERT_EQ(::chmod(QFile::encodeName(v4 + "/.Trash").constData(), 0777), 0);
    // v5: a shared .Trash that is itself a link to a sticky folder.
    const QString v5 = volume("v5");
    write(outside + "/sticky/" + uid + "/files/keep");
    // The target has the mode of a proper shared trash. Whoever checks it only through the link
    // would find nothing to refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(outside + "/sticky").constData(), 01777), 0);
    link(outside + "/sticky", v5 + "/.Trash");
    // v6: .Trash-$uid is a file, not a folder.
    const QString v6 = volume("v6");
    write(v6 + "/.Trash-" + uid);
    // v7: nothing; v8: a shared sticky .Trash with no folder of this user's.
    const QString v7 = volume("v7");
    const QString v8 = volume("v8");
    write(v8 + "/.Trash/99999/files/other-user");
    // No folder of this user's means there is nothing to use and nothing to refuse, so v8 appears
    // in neither list.
    ASSERT_EQ(::chmod(QFile::encodeName(v8 + "/.Trash").constData(), 01777), 0);
    // v9: a trash of this user's name that belongs to someone else (only root can make one).
    const QString v9 = volume("v9");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        write(v9 + "/.Trash-" + uid + "/files/nine");
        // Giving a folder to another owner needs root, so v9 is filled in only then and otherwise
        // stays without a trash.
        ASSERT_EQ(::chown(QFile::encodeName(v9 + "/.Trash-" + uid).constData(), 4242, 4242), 0);
    }

    // The home trash has not been created in this test. A missing one is neither found nor
    // refused, so the lists below hold volumes only.
    const TrashLocations where = findTrashFolders(trash, {v1, v2, v3, v4, v5, v6, v7, v8, v9}, kUid);
    QStringList found;
    for (const TrashFolder& f : where.folders) found << f.path;
    EXPECT_EQ(found, (QStringList{v1 + "/.Trash/" + uid, v2 + "/.Trash-" + uid}));
    QStringList refused;
    for (const RefusedTrash& r : where.refused) refused << QStringLiteral("%1 %2").arg(r.path).arg(int(r.reason));
    // Results keep the order in which the volumes were passed. For v5 the path reported is the
    // user's folder, although the link is the .Trash above it.
    QStringList expected{QStringLiteral("%1 %2").arg(v3 + "/.Trash-" + uid).arg(int(TrashRefusal::SymbolicLink)),
                         QStringLiteral("%1 %2").arg(v4 + "/.Trash/" + uid).arg(int(TrashRefusal::NotSticky)),
                         QStringLiteral("%1 %2").arg(v5 + "/.Trash/" + uid).arg(int(TrashRefusal::SymbolicLink)),
                         QStringLiteral("%1 %2").arg(v6 + "/.Trash-" + uid).arg(int(TrashRefusal::NotAFolder))};
    if (asRoot)
        expected << QStringLiteral("%1 %2").arg(v9 + "/.Trash-" + uid).arg(int(TrashRefusal::NotOwned));
    EXPECT_EQ(refused, expected);

    const Trash t(where);
    const QList<TrashItem> items = t.items();
    ASSERT_EQ(items.size(), 2);
    // The stored docs/one is joined to the volume's folder, not to the trash's own.
    EXPECT_EQ(items[0].originalPath, QFile::encodeName(v1) + "/docs/one");  // relative to the volume
    // This file has no info, so its name in the trash is shown.
    EXPECT_EQ(items[1].displayName(), QStringLiteral("two"));
    Recorder progress;
    EXPECT_EQ(t.empty(items, progress).removed, 2);
    EXPECT_FALSE(exists(v1 + "/.Trash/" + uid + "/files/one"));
    EXPECT_FALSE(exists(v2 + "/.Trash-" + uid + "/files/two"));
    // One file behind each refusal and another user's file: emptying the accepted trashes must not
    // reach them.
    for (const QString& kept : {outside + "/fake-trash/files/keep", v4 + "/.Trash/" + uid + "/files/four",
                                outside + "/sticky/" + uid + "/files/keep", v8 + "/.Trash/99999/files/other-user"})
        EXPECT_TRUE(exists(kept)) << kept.toStdString();
    if (asRoot) {
        EXPECT_TRUE(exists(v9 + "/.Trash-" + uid + "/files/nine"));
    }
}

TEST_F(TrashTest, AFilesFolderSwappedForALinkAfterListingIsNotFollowed)
{
    // The name is the same as that of the file outside. Once files/ is a link, deleting this entry
    // by its path would hit that file.
    write(trash + "/files/keep.txt");
    write(trash + "/info/keep.txt.trashinfo", info("/home/u/keep.txt"));
    // The items are listed while files/ is still a real folder, and emptying has to check it again
    // instead of relying on this.
    const Trash t(findTrashFolders(trash, {}, kUid));
    const QList<TrashItem> items = t.items();
    ASSERT_EQ(items.size(), 1);

    // Between the question and the deleting, files/ becomes a link to a folder with the same name.
    ASSERT_TRUE(QDir(trash + "/files").removeRecursively());
    link(outside, trash + "/files");
    Recorder progress;
    const EmptyResult r = t.empty(items, progress);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(r.failures.size(), 1);
    EXPECT_EQ(kd::testing::readFile(outside + "/keep.txt"), QByteArray("precious"));
    // The info is kept when its file could not be deleted; otherwise the original path would be
    // lost.
    EXPECT_TRUE(exists(trash + "/info/keep.txt.trashinfo"));  // the entry stays whole
}

TEST_F(TrashTest, StopsWhenAskedAndKeepsTheSizesOfFoldersLeft)
{
    for (const char* name : {"a", "b", "c"}) {
        // The entries are folders because directorysizes records the sizes of folders.
        write(trash + "/files/" + name + "/inside");
        write(trash + "/info/" + name + ".trashinfo", info(QByteArray("/home/u/") + name));
    }
    write(trash + "/directorysizes", "1 1 a\n2 2 b\n3 3 c\n");
    const Trash t(findTrashFolders(trash, {}, kUid));
    Recorder progress;
    // Item 0 is deleted and item 1 is refused before its deletion, so a goes while b and c stay.
    progress.stopAt = 1;
    const EmptyResult r = t.empty(t.items(), progress);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(entryNames(trash + "/files"), (QStringList{"b", "c"}));
    // Only the line of the deleted folder is gone. The sizes are brought up to date even when the
    // run is stopped early.
    EXPECT_EQ(kd::testing::readFile(trash + "/directorysizes"), QByteArray("2 2 b\n3 3 c\n"));

    // A directorysizes that is a link is not written through.
    ASSERT_TRUE(QFile::remove(trash + "/directorysizes"));
    write(outside + "/sizes", "2 2 b\n");
    link(outside + "/sizes", trash + "/directorysizes");
    // A new Recorder is needed, since the first would stop at index 1 again.
    Recorder all;
    EXPECT_EQ(t.empty(t.items(), all).removed, 2);
    // Both folders are deleted, so writing through the link would have removed the line for b from
    // the file outside.
    EXPECT_EQ(kd::testing::readFile(outside + "/sizes"), QByteArray("2 2 b\n"));
}

TEST_F(TrashTest, AgreesWithTrashCli)
{
    const QString put = QStandardPaths::findExecutable(QStringLiteral("trash-put"));
    const QString list = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    if (put.isEmpty() || list.isEmpty()) GTEST_SKIP() << "trash-cli is not installed (scripts/deps.sh)";
    const QString docs = home.path(QStringLiteral("docs"));
    write(docs + "/letter.txt", "dear");
    write(docs + "/album/photo.jpg");
    write(docs + "/album/old/photo2.jpg");
    link(outside, docs + "/shortcut");
    // The programs inherit the environment set by TempHome, so they work on the temporary trash
    // and not on the real one. A timeout is recorded as a failure, but the output so far is still
    // returned.
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    run(put, {docs + "/letter.txt", docs + "/album", docs + "/shortcut"});
    ASSERT_FALSE(exists(docs + "/letter.txt"));
    auto listed = [&] {
        QStringList ours;
        // Only lines that name the test's folder count, and each is cut to start at the path,
        // which drops what trash-list prints before it. Sorting makes the result independent of
        // the listing order.
        for (const QString& line : run(list, {}).split('\n'))
            if (line.contains(docs)) ours << line.mid(line.indexOf(docs));
        ours.sort();
        return ours;
    };
    const QStringList before = listed();
    // A folder is trashed as one entry, so the photos inside album are not listed on their own.
    EXPECT_EQ(before, (QStringList{docs + "/album", docs + "/letter.txt", docs + "/shortcut"}));

    // The folder is taken from the same variable that the external programs read, so both sides
    // look at one trash.
    const Trash t(findTrashFolders(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash", {}, kUid));
    QStringList ours;
    // The original path is kept as bytes in the file system's encoding and has to be decoded
    // before it can be compared with text.
    for (const TrashItem& i : t.items()) ours << QFile::decodeName(i.originalPath);
    ours.sort();
    EXPECT_EQ(ours, before);

    Recorder progress;
    const EmptyResult r = t.empty(t.items(), progress);
    // The file, the folder with all its contents and the link make three. The link is removed
    // without touching the folder it points to.
    EXPECT_EQ(r.removed, 3);
    // The outside program also has to find the trash empty, which a check with our own reader
    // alone would not prove.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(kd::testing::readFile(outside + "/keep.txt"), QByteArray("precious"));
}
