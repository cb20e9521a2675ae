// Every writer of the suite on a full disk (the write-fault seam of FileWrite.h): the user is told
// "ディスクの空き容量が足りません。" (or the writer's own words for it), the file it would have
// replaced stays whole, and nothing is left beside it.
#include "AssetWriter.h"
#include "DesktopEntry.h"
#include "DiaryBackup.h"
#include "Fakes.h"
#include "FileWrite.h"
#include "HttpTestServers.h"
#include "IniFile.h"
#include "Install.h"
#include "InstallerOption.h"
#include "NewsFetch.h"
#include "NewsPage.h"
#include "RecentDocuments.h"
#include "Registry.h"
#include "Scripted.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <unistd.h>

namespace {

using kd::testing::readFile;
using kd::testing::writeFile;

// Matched as part of what the user is told, so a writer may put a file name or its own sentence
// around it. The death test at the end spells the same text out again, so a change of wording has
// to be made there too.
const QString kFullDisk = QStringLiteral("ディスクの空き容量が足りません。");

// One writer at work: prepare puts the files it will replace below root (and anything else it
// needs), run makes it write with the disk full and gives back what the user is told.
struct Writer {
    const char* name;
    // Each must exist once prepare has run; the test stops if one doesn't.
    QStringList kept;  // below root: the files that must stay whole
    // Runs before the write fault is set, so its own writes go through.
    std::function<void(const QString& root)> prepare;
    // An empty result means the writer reported no error; it then fails the check for the
    // full-disk text.
    std::function<QString(const QString& root)> run;
    QStringList told;  // what the user is told holds each of these ("<root>" for root), or the full-disk text
};

// The temporary files the write path would leave, below root.
QStringList leftovers(const QString& root)
{
    QStringList found;
    // Hidden is needed because the names looked for begin with a dot, and a plain listing of files
    // would pass over them.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // Only the last part of the path is compared: "/r/a/.kd-new1" gives ".kd-new1" and counts,
    // while an ordinary file inside a folder of such a name doesn't.
    while (it.hasNext())
        if (it.next().section(QLatin1Char('/'), -1).startsWith(QLatin1String(".kd-new"))) found << it.filePath();
    return found;
}

// Answers true for each item, so the emptying meets no refusal from its progress object and what
// it reports as failures comes from the work itself.
class Everyone : public kd::shell::TrashProgress {
public:
    bool item(int, int, const kd::shell::TrashItem&) override { return true; }
};

QString recentList()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
        "<bookmark href=\"file:///home/u/a.txt\" added=\"2024-01-01T00:00:00Z\"/>\n</xbel>\n");
}

// The paths and the program's name must agree with the files that the install case's prepare lays
// down: media/SETUP/prog is the new program, opt/ソフト/prog the installed one.
kd::setup::QInstallerOption product(const QString& root)
{
    kd::setup::QInstallerOption option;
    option.SoftName = QStringLiteral("ソフト");
    option.ExecFile = QStringLiteral("prog");
    option.SourceDir = root + QStringLiteral("/media/SETUP");
    option.DstFolder = root + QStringLiteral("/opt/ソフト");
    option.ShortcutDesktop = false;
    option.StandAloneUninstUse = false;
    return option;
}

}  // namespace

class FullDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // Static, because QCoreApplication keeps references to argc and argv for as long as it
            // lives, which is past the end of this function.
            static int argc = 1;
            static char name[] = "suite_fulldisk_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
};

// Each writer goes through the same steps in a home of its own: prepare, remember the kept files,
// set the fault, run, clear the fault, then compare. A writer whose entry ends after run is
// expected to give the plain full-disk text.
TEST_F(FullDisk, EveryWriterNamesItAndKeepsTheOldFile)
{
    using namespace kd;
    const Writer writers[] = {
        {"a settings file", {"KdClock/KdClock.ini"},
         [](const QString& root) { writeFile(root + "/KdClock/KdClock.ini", "[Form1]\r\nLeft=1\r\n\r\n"); },
         [](const QString& root) {
             IniFile ini(root + "/KdClock/KdClock.ini");
             ini.writeInteger(QStringLiteral("Form1"), QStringLiteral("Left"), 2);
             return ini.updateFile() ? QString() : ini.errorString();
         }},
        {"the news files", {"KdNews/society.ini"},
         [](const QString& root) {
             // The server has a file for each name the fetch knows, so that storing the files is
             // what fails, not fetching them.
             for (const char* name : news::kNewsFiles)
                 writeFile(root + "/server/" + name + ".txt", QByteArray("[") + name + "]\r\n1=new\r\n");
             writeFile(root + "/KdNews/society.ini", "[society]\r\n1=old\r\n");
         },
         [](const QString& root) {
             news::testing::FileServer server(root + "/server");
             news::NewsFetch fetch;
             bool finished = false;
             QObject::connect(&fetch, &news::NewsFetch::finished, [&] { finished = true; });
             // "no fetch" lacks the expected text, so a server or fetch that doesn't start fails
             // the case instead of passing unnoticed.
             if (!server.isRunning() || !fetch.start(server.address(), root + "/KdNews")) return QString("no fetch");
             news::testing::serveUntil([&] { return finished; }, 30000);
             return fetch.errorString();
         }},
        {"the news pages", {"KdNews/temp.htm"},
         [](const QString& root) { writeFile(root + "/KdNews/temp.htm", "old page"); },
         [](const QString& root) {
             QString error;
             news::saveNewsPages(root + "/KdNews", news::buildNewsPages(root + "/KdNews", "Black"), &error);
             return error;
         }},
        {"the registry store", {"config/kdsuite/HKCU.txt"},
         [](const QString&) { shell::Registry(shell::RegistryRoot::CurrentUser).setString("Software\\A", "X", "1"); },
         [](const QString&) {
             // No root is passed on: the store finds its file through the temporary home, which
             // therefore has to be set up before prepare runs.
             shell::Registry store(shell::RegistryRoot::CurrentUser);
             return store.setString("Software\\A", "X", "2") ? QString() : store.errorString();
         }},
        {"the recent documents", {"recently-used.xbel"},
         [](const QString& root) { writeFile(root + "/recently-used.xbel", recentList().toUtf8()); },
         [](const QString& root) { return shell::clearRecentDocuments(root + "/recently-used.xbel").error; }},
        {"a desktop entry", {"home/Desktop/ソフト.desktop"},
         [](const QString& root) {
             QDir().mkpath(root + "/home/Desktop");
             shell::writeDesktopEntry(root + "/home/Desktop/ソフト.desktop", {"ソフト", "/opt/a", {}, {}});
         },
         [](const QString& root) {
             QString error;
             shell::writeDesktopEntry(root + "/home/Desktop/ソフト.desktop", {"ソフト", "/opt/b", {}, {}}, &error);
             return error;
         }},
        {"the trash's directorysizes", {"data/Trash/directorysizes"},
         [](const QString& root) {
             writeFile(root + "/data/Trash/files/gone/x");
             writeFile(root + "/data/Trash/info/gone.trashinfo", "[Trash Info]\nPath=/home/u/gone\n"
                                                                  "DeletionDate=2024-01-01T00:00:00\n");
             // Lists the very item that the run empties, so the list has to be rewritten once the
             // item is gone.
             writeFile(root + "/data/Trash/directorysizes", "1 1 gone\n");
         },
         [](const QString& root) {
             const shell::Trash trash(shell::findTrashFolders(root + "/data/Trash", {}, ::getuid()));
             Everyone everyone;
             return trash.empty(trash.items(), everyone).failures.join('\n');
         },
         {"directorysizes: " + kFullDisk}},
        {"the install, which records itself before it copies", {"opt/ソフト/prog"},
         [](const QString& root) {
             writeFile(root + "/media/SETUP/prog", "new program");
             writeFile(root + "/opt/ソフト/prog", "old program");
         },
         [](const QString& root) {
             fakes::ScopedServices host;
             // Without an answer to this question the install wouldn't get as far as its writes.
             host.messages.answers = {Answer::Ok};  // the folder exists: go on
             setup::Engine engine;
             setup::QInstallerOption option = product(root);
             setup::testing::RecordingView view;
             setup::PrepareInstall(engine, option);
             setup::RunInstall(engine, option, view);
             // Holds the question about the existing folder as well as the error, which is why the
             // expected text is searched for and not compared whole.
             return host.messages.texts().join('\n');
         },
         {"レジストリの書込みに失敗しました.\n最初からやり直してください.\n" + kFullDisk}},
        {"the diary's backup", {"Backup240507/folvex.ini"},
         [](const QString& root) {
             writeFile(root + "/Diary/folvex.ini", "[CurrentFolder]\r\n1=20240507\\\r\n");
             // The folder's name follows from the date that run passes: 7 May 2024 gives
             // Backup240507. The two must change together.
             writeFile(root + "/Backup240507/folvex.ini", "an earlier backup");
         },
         [](const QString& root) { return diary::backupDiary(root, QDate(2024, 5, 7)).error; }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        kd::testing::TempHome home;
        const QString root = home.root();
        w.prepare(root);
        QMap<QString, QByteArray> before;
        for (const QString& f : w.kept) before[f] = readFile(root + "/" + f);
        // "<missing>" stands for a file that isn't there. Without this check, a file that prepare
        // failed to write would compare equal to itself afterwards and the test would prove
        // nothing.
        for (const QString& f : w.kept) ASSERT_NE(before[f], "<missing>") << f.toStdString();

        // The path is ignored, so each write that asks the seam fails with ENOSPC, whichever file
        // it is for.
        setWriteFault([](const QString&) { return ENOSPC; });
        const QString told = w.run(root);
        // The fault outlives the run unless it is cleared, and would then break the next writer's
        // prepare.
        setWriteFault({});

        // Taken by value, since the placeholder is replaced in the copy.
        for (QString e : w.told.isEmpty() ? QStringList{kFullDisk} : w.told) {
            e.replace("<root>", root);
            EXPECT_TRUE(told.contains(e)) << told.toStdString() << "\nwithout\n" << e.toStdString();
        }
        for (const QString& f : w.kept) EXPECT_EQ(readFile(root + "/" + f), before[f]) << f.toStdString();
        EXPECT_EQ(leftovers(root), QStringList());
    }
}

TEST(FullDiskDeathTest, ThePictureGeneratorNamesItAndEndsKeepingTheOldFile)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("chime.wav");
    ASSERT_TRUE(writeFile(old, "old sound"));
    // The block runs in a child process, so the fault set there never reaches this one and needs
    // no clearing. The child must end with code 1, and the message is matched against its standard
    // error.
    EXPECT_EXIT(
        {
            kd::setWriteFault([](const QString&) { return ENOSPC; });
            kd::assets::AssetWriter(dir.path()).bytes("chime.wav", "RIFF new sound");
        },
        ::testing::ExitedWithCode(1), "chime.wav: ディスクの空き容量が足りません。");
    // Child and parent share the folder on disk, so the parent sees what the child left. The
    // child's exit doesn't unwind the stack, so it doesn't remove the temporary folder first.
    EXPECT_EQ(readFile(old), "old sound");
    EXPECT_EQ(leftovers(dir.path()), QStringList());
}
