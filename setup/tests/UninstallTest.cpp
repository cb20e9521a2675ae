/*
 * Checks the removal of an installed product against real files in a temporary home, with message
 * boxes and program starts caught by a scripted host. The fixture describes the product, install()
 * writes its files, log, shortcuts and registry values, and run() takes them away again. Tests
 * bend the options, the log or the disk around those two calls, then compare the boxes shown with
 * the files and keys left behind. The last test needs none of this and puts pairs of folder and
 * path straight to ConfinedPath and LiesWithin.
 */
#include "Cp932.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "Scripted.h"
#include "ShellFolders.h"
#include "SetupTestFiles.h"
#include "TempHome.h"
#include "Uninstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kd::setup;
using kd::Answer;
using kd::MessageButtons;
using kd::setup::testing::RecordingView;
using kd::setup::testing::ScriptedHost;

namespace {

const QString& kNotInstalled = kd::setup::testing::kUninstallNotInstalled;
const QString& kAborted = kd::setup::testing::kUninstallAborted;
const QString& kLogMissing = kd::setup::testing::kUninstallLogMissing;
const QString& kDone = kd::setup::testing::kUninstallDone;
using kd::setup::testing::exists;

void makeFile(const QString& path) { kd::setup::testing::writeFile(path); }

// A product installed as the install routine leaves it: files, folders, log, uninstaller,
// desktop entries on the desktop and in a menu folder, and both registry keys.
class Uninstall : public ::testing::Test {
protected:
    // Only describes the product; its files and keys come with install(). A test can therefore add
    // to files, dirs or option first, and a test for a product that is not installed calls the
    // code before or without install().
    Uninstall()
    {
        option = kd::setup::testing::productWithEveryShortcut();

        folder = home.root() + "/home/.local/opt/ソフト";
        log = folder + "/_setup.log";
        uninstaller = folder + "/_uninst";
        // The order matters: files[0] is the program that the Path value names, and the cancel
        // test counts on the deletion going through this list from the front.
        files = QStringList{folder + "/bin/prog", folder + "/bin/lib.so", folder + "/readme.txt",
                            folder + "/doc/a.txt"};
        dirs = QStringList{folder + "/bin/", folder + "/doc/"};
        desk = home.root() + "/home/Desktop";
        apps = home.root() + "/data/applications";
        // Four entries in a fixed order: main and extra on the desktop, then main and extra in the
        // menu.
        links = kd::setup::testing::shortcutLinks(option);
        settingsKey = GetSettingsKey(engine, option.SoftName);
        uninstallKey = GetUninstallKey(engine, option.SoftName);
    }

    // Can be called again after a run to put the product back. With withDot false the log is
    // written by hand and lists files only. The function returns void because ASSERT_TRUE needs
    // that, and a failed assertion leaves this function, not the test that called it.
    void install(bool withDot = true)
    {
        // The extra desktop entry belongs to no product, so a full run has to leave it alone.
        for (const QString& f : files + QStringList{uninstaller, desk + "/other.desktop"}) makeFile(f);
        kd::setup::testing::makeShortcuts(option, folder);
        QFile(files[0]).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (withDot) {
            ASSERT_TRUE(WriteInstallLog(files, log, dirs, folder));
        } else {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The hand-made log is CP932 text with CRLF line ends, and its own path is the last
            // line.
            f.write(kd::cp932::encode(files.join("\r\n") + "\r\n" + log + "\r\n"));
        }
        ASSERT_TRUE(RegWriteUserString(settingsKey, "LogFile", log));
        ASSERT_TRUE(RegWriteUserString(settingsKey, "Path", folder + "/bin/prog"));
        ASSERT_TRUE(RegWriteMachineString(uninstallKey, "DisplayName", option.SoftName));
        // The value is a path, a blank and the encoded name. The path decides which file is
        // considered as the uninstaller, so a test overwrites this value after install() to point
        // elsewhere.
        ASSERT_TRUE(RegWriteMachineString(uninstallKey, "UninstallString",
                                          uninstaller + " " + EncodeKeyName(engine, option.SoftName)));
    }

    void run() { RunUninstall(engine, option, view); }

    // An empty text stands for a missing key, which works because install() writes a Path that is
    // not empty.
    bool settingsKeyExists() const { return !RegReadUserString(settingsKey, "Path", "").isEmpty(); }
    bool uninstallKeyExists() const
    {
        // The default comes back when there is nothing to read; it differs from the product name
        // that install() stores.
        return RegReadMachineString(uninstallKey, "DisplayName", "gone") != "gone";
    }
    void expectStoppedCleanly() const { kd::setup::testing::expectStoppedCleanly(view); }

    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // before the host, the engine and the view, and outlasts them.
    kd::testing::TempHome home;
    ScriptedHost host;
    Engine engine;
    QInstallerOption option;
    RecordingView view;
    QString folder, log, uninstaller, desk, apps, settingsKey, uninstallKey;
    QStringList files, dirs, links;
};

TEST_F(Uninstall, AFullRunRemovesEverythingTheInstallMade)
{
    install();
    engine.CancelFlag = true;  // left over from an earlier page: cleared at the start
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    EXPECT_EQ(host.messages.shown[0].caption, CaptionText(Caption::Success));
    for (const QString& p : files + links + QStringList{log, uninstaller, folder})
        EXPECT_FALSE(exists(p)) << p.toStdString();
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());  // the submenu went with its entries
    EXPECT_TRUE(exists(desk + "/other.desktop"));
    EXPECT_TRUE(exists(apps));
    EXPECT_FALSE(settingsKeyExists());
    EXPECT_FALSE(uninstallKeyExists());
    EXPECT_FALSE(IsInstalled(engine, option));
    expectStoppedCleanly();
    // The log counts as a file beside the four of the product, so the total is five and each file
    // adds 20 percent.
    EXPECT_TRUE(view.statuses.contains("ファイルを削除しています... (100％)"));
    EXPECT_TRUE(view.statuses.contains("ファイルを削除しています... (20％)"));  // 1 of 5
    // The run leaves in the option what it took from the log, with the log as the last file and
    // the install folder as the last folder, after the subfolders that must be gone before it can
    // be removed.
    EXPECT_EQ(option.DstFiles, files + QStringList{log});
    EXPECT_EQ(option.DstDirs, dirs + QStringList{folder});
}

TEST_F(Uninstall, ALogWithoutTheDotLineDeletesFilesButNoFolder)
{
    install(false);
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    for (const QString& p : files + QStringList{log}) EXPECT_FALSE(exists(p)) << p.toStdString();
    // The folders stay even when emptied, because no line of this log names them.
    for (const QString& d : dirs + QStringList{folder}) EXPECT_TRUE(exists(d)) << d.toStdString();
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(Uninstall, AMissingLogAnsweredOkRemovesOnlyShortcutsAndKeys)
{
    install();
    QFile::remove(log);
    // Without the log nothing tells which files belong to the product, so Ok goes on with the
    // shortcuts and keys alone.
    host.messages.answers = {Answer::Ok};
    run();
    EXPECT_EQ(host.messages.texts(), (QStringList{kLogMissing, kDone}));
    EXPECT_EQ(host.messages.shown[0].buttons, MessageButtons::OkCancel);
    // The uninstaller file stays as well, although the key that names it goes.
    for (const QString& p : files + QStringList{uninstaller}) EXPECT_TRUE(exists(p)) << p.toStdString();
    for (const QString& l : links) EXPECT_FALSE(exists(l)) << l.toStdString();
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
    EXPECT_FALSE(settingsKeyExists());
    EXPECT_FALSE(uninstallKeyExists());
}

TEST_F(Uninstall, AMissingLogAnsweredCancelChangesNothing)
{
    install();
    QFile::remove(log);
    host.messages.answers = {Answer::Cancel};
    run();
    // The question comes before the first change, so Cancel leaves the shortcuts and both keys as
    // they were.
    EXPECT_EQ(host.messages.texts(), (QStringList{kLogMissing, kAborted}));
    for (const QString& p : files + links) EXPECT_TRUE(exists(p)) << p.toStdString();
    EXPECT_TRUE(settingsKeyExists());
    EXPECT_TRUE(uninstallKeyExists());
    expectStoppedCleanly();
}

TEST_F(Uninstall, AFolderHoldingAForeignFileStays)
{
    install();
    // The log does not name this file, so doc and the install folder above it are not empty when
    // their turn comes. That is no error: the run still ends with the success box.
    makeFile(folder + "/doc/mine.txt");
    run();
    EXPECT_TRUE(exists(folder + "/doc/mine.txt"));
    EXPECT_FALSE(exists(folder + "/doc/a.txt"));
    EXPECT_FALSE(exists(folder + "/bin"));
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
}

TEST_F(Uninstall, CancelAfterSomeFilesThenAFullRun)
{
    install();
    const int k = 2;
    int deleted = 0;
    // The hook sees other steps too, so only texts of the file deletion are counted. Comparing
    // with == makes the request once, at the second file.
    view.onStep = [&] {
        if (view.text.startsWith("ファイルを削除しています... (") && ++deleted == k)
            RequestCancel(engine);
    };
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kAborted});
    // With k = 2, files[0] and files[1] are gone while files[2] and files[3] stand. The log has to
    // survive a cancelled run, since the next run reads its list from it.
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(exists(files[i]), i >= k) << i;
    EXPECT_TRUE(exists(log));
    for (const QString& d : dirs + links) EXPECT_TRUE(exists(d)) << d.toStdString();
    EXPECT_TRUE(settingsKeyExists());
    expectStoppedCleanly();

    view.onStep = nullptr;
    host.messages.shown.clear();
    run();  // starts again from the log; the files already gone fail silently
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    for (const QString& p : files + links + QStringList{log, folder}) EXPECT_FALSE(exists(p));
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(Uninstall, AnEmptySoftNameIsRefused)
{
    install();
    // settingsKey was worked out in the constructor from the full name, so the checks below still
    // look at the product's real key.
    option.SoftName.clear();
    run();
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].caption, CaptionText(Caption::Error));
    EXPECT_EQ(host.messages.shown[0].text, "ソフト名が設定されていません.");
    for (const QString& p : files + links + QStringList{log, uninstaller}) EXPECT_TRUE(exists(p));
    EXPECT_TRUE(settingsKeyExists());
    // Not one step was reported: the name is checked before the work begins.
    EXPECT_EQ(view.steps, 0);
    EXPECT_EQ(GetInstalledPath(engine, ""), "");
    // The parent of every product's key is never taken for the key of an empty name.
    EXPECT_FALSE(RegDeleteUserKey(GetSettingsKey(engine, "")));
    EXPECT_TRUE(settingsKeyExists());
}

TEST_F(Uninstall, NothingOutsideTheRecordedFolderIsDeleted)
{
    const QString outside = home.root() + "/home/precious";
    makeFile(outside + "/a.txt");
    makeFile(outside + "/_uninst");
    makeFile(folder + "/keep.dat");
    ASSERT_TRUE(QFile::link(outside, folder + "/link"));
    // A relative line of the log is made, and must survive, inside the temporary tree.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(home.root());
    // Four ways for a line to lead out of the folder: a plain absolute path, a ".." part, a link
    // inside the folder, and a relative path.
    files << outside + "/a.txt" << folder + "/../precious/a.txt" << folder + "/link/a.txt"
          << "relative/a.txt";
    dirs << outside + "/" << "/";
    install();
    // This must follow install(), which writes the value itself. The file name is the right one
    // here, only its folder is wrong.
    ASSERT_TRUE(RegWriteMachineString(uninstallKey, "UninstallString",
                                      outside + "/_uninst " + EncodeKeyName(engine, option.SoftName)));
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    EXPECT_TRUE(exists(outside + "/a.txt"));
    EXPECT_TRUE(exists(outside + "/_uninst"));
    EXPECT_TRUE(exists(uninstaller));  // UninstallString named another file
    EXPECT_FALSE(exists(folder + "/bin/prog"));

    // The uninstaller path is taken only when it is this product's uninstaller file.
    for (const QString& other : {folder + "/keep.dat", folder + "/_uninst_", folder + "/sub/_uninst"}) {
        // The first is some other file of the folder, the second has a name that only begins like
        // the uninstaller's, and the third has the right name one folder too deep.
        SCOPED_TRACE(other.toStdString());
        host.messages.shown.clear();
        makeFile(other);
        // The run before has removed the product, so each round installs it afresh before changing
        // the uninstall string.
        install();
        ASSERT_TRUE(RegWriteMachineString(uninstallKey, "UninstallString",
                                          other + " " + EncodeKeyName(engine, option.SoftName)));
        run();
        EXPECT_EQ(host.messages.texts(), QStringList{kDone});
        EXPECT_TRUE(exists(other));
    }
    EXPECT_TRUE(exists(home.root() + "/relative/a.txt"));
    // The working folder belongs to the whole process, so it is put back for the tests that run
    // later.
    QDir::setCurrent(cwd);
}

TEST_F(Uninstall, ListsChangedByAnotherRoutineMeanwhileDoNotBreakTheRun)
{
    install();
    // The run has to work from copies of its own. Read from the option after a step, the empty
    // DstFiles would leave files behind, "/" would be taken as a folder to remove, and the cleared
    // flag would keep the desktop shortcut.
    view.onStep = [&] {
        option.DstFiles.clear();
        option.DstDirs = QStringList{"/"};
        option.ShortcutDesktop = false;
    };
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    for (const QString& p : files + links + QStringList{log, folder}) EXPECT_FALSE(exists(p));
}

TEST_F(Uninstall, StandAloneUninstallerOffKeepsItsFileAndKey)
{
    install();
    // The install folder stays only because the uninstaller file is still in it.
    option.StandAloneUninstUse = false;
    run();
    EXPECT_TRUE(exists(uninstaller));
    EXPECT_TRUE(exists(folder));
    EXPECT_TRUE(uninstallKeyExists());
    EXPECT_FALSE(settingsKeyExists());
}

TEST_F(Uninstall, ShortcutChoicesOfTheOptionsDecideWhichLinksGo)
{
    install();
    // Switching off the extra desktop entry and the main menu entry spares links[1] and links[2];
    // the other two go.
    option.ExShortcutDesktop = false;
    option.ShortcutPrograms = false;
    run();
    EXPECT_FALSE(exists(links[0]));
    EXPECT_TRUE(exists(links[1]));
    EXPECT_TRUE(exists(links[2]));
    EXPECT_FALSE(exists(links[3]));
    // The submenu stays with the entry left in it, which it alone lists now.
    const QString menu = kd::shell::mergedMenusFolder() + "/" +
                         ShortcutMenuLevels(option.ShortcutFolder).last().id + ".menu";
    // The menu lists its entries by file name, without their folder.
    EXPECT_EQ(kd::shell::readMergedMenu(kd::setup::testing::readFile(menu)).entryIds,
              QStringList{QFileInfo(links[2]).fileName()});
}

TEST_F(Uninstall, NotInstalledSaysSoAndTouchesNothing)
{
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kNotInstalled});
    EXPECT_EQ(host.messages.shown[0].caption, CaptionText(Caption::Warning));
    // The view still holds this text, so the run ended before it reported any status.
    EXPECT_EQ(view.text, "unset");
}

TEST_F(Uninstall, StartInstalledProgram)
{
    StartInstalledProgram(engine, option);
    EXPECT_EQ(host.messages.texts(), QStringList{kNotInstalled + "\nインストールを行ってください."});
    EXPECT_TRUE(host.processes.started.empty());

    install();
    host.messages.shown.clear();
    EXPECT_TRUE(IsInstalled(engine, option));
    StartInstalledProgram(engine, option);
    EXPECT_TRUE(host.messages.shown.empty());
    ASSERT_EQ(host.processes.started.size(), 1u);
    EXPECT_EQ(host.processes.started[0].program, folder + "/bin/prog");
    // The program starts in the folder it lies in, bin, and not in the install folder above it.
    EXPECT_EQ(host.processes.started[0].workingFolder, folder + "/bin/");
}

TEST_F(Uninstall, LinksInTheFolderLeadNoDeletionOutsideIt)
{
    // Beside the install folder: a folder of the user's, reached from inside through a link and
    // through a link to that link.
    const QString outside = home.root() + "/home/.local/opt/outside";
    for (const QString& f : {outside + "/victim", outside + "/sub/inner"}) makeFile(f);
    QDir().mkpath(outside + "/keep");
    QDir().mkpath(folder);
    // The link text is relative to the folder holding the link, so out leads to outside/sub, and
    // mid leads there through out. The system follows a link before it applies "..":
    // folder/out/../victim becomes outside/sub/../victim, that is outside/victim, though the text
    // alone looks like folder/victim.
    ASSERT_TRUE(QFile::link("../outside/sub", folder + "/out"));
    ASSERT_TRUE(QFile::link("out", folder + "/mid"));
    // Lines whose text stays inside the folder but which the system resolves outside it, lines
    // with "." parts, and lines through the links without dots.
    const QStringList hostile{folder + "/out/../victim", folder + "/mid/../victim", folder + "/out/inner",
                              folder + "/mid/inner", folder + "/./bin/prog", folder + "/bin/./lib.so"};
    files << hostile;
    // The folder keep is empty, so an attempt to remove it would succeed; that it survives shows
    // that the line was refused.
    dirs << folder + "/out/../keep/" << folder + "/mid/../keep/" << folder + "/out/" << folder + "/./doc/";
    install();
    run();
    EXPECT_EQ(host.messages.texts(), QStringList{kDone});
    for (const QString& p : {outside + "/victim", outside + "/sub/inner", outside + "/keep", outside + "/sub"})
        EXPECT_TRUE(exists(p)) << p.toStdString();
    // A folder line naming a link removes neither the link nor the folder it leads to.
    EXPECT_TRUE(exists(folder + "/out"));
    // The lines with "." parts name files[0] and files[1] again. Those two go because of their
    // plain lines.
    for (const QString& p : QStringList{files[0], files[1], files[2], files[3]})
        EXPECT_FALSE(exists(p)) << p.toStdString();
    // Refused lines do not even reach the list that the run leaves in the option.
    for (const QString& h : hostile) EXPECT_FALSE(option.DstFiles.contains(h)) << h.toStdString();
}

TEST(ConfinedPath, Table)
{
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a link, and ConfinedPath answers with
    // links in the parent path resolved, so the expected results are built on the real path.
    const QString real = QFileInfo(dir.path()).canonicalFilePath();
    const QString root = dir.path() + "/s";
    // Only the parent has to exist: s/a/b is accepted although b is never made, while s/missing/b
    // is refused.
    QDir().mkpath(root + "/a");
    QDir().mkpath(dir.path() + "/soft");
    QDir().mkpath(dir.path() + "/elsewhere/x");
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", root + "/link"));
    ASSERT_TRUE(QFile::link(root + "/a", root + "/inner"));
    const struct {
        QString folder;
        QString path;
        QString deleted;  // empty: nothing may be deleted
    } rows[] = {
        {root, root, real + "/s"},
        {root, root + "/", real + "/s"},
        {root + "/", root + "/a", real + "/s/a"},
        {root, root + "/a/b", real + "/s/a/b"},
        {root, root + "//a/b", real + "/s/a/b"},
        {root, root + "/inner/b", real + "/s/a/b"},     // a link that stays inside
        {root, root + "/link", real + "/s/link"},       // the link itself, not where it leads
        {root, root + "/link/x", ""},                  // through a link to outside
        {root, root + "/a/../a/b", ""},                // ".." parts are refused
        {root, root + "/./a", ""},                     // and "." parts
        {root, root + "/missing/b", ""},               // nothing there to delete
        {root, dir.path() + "/soft/a", ""},            // a name that only begins like the folder
        {root, dir.path(), ""},
        {root, "a", ""},
        {"", root + "/a", ""},
        {"/", "/etc/passwd", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ConfinedPath(r.folder, r.path), r.deleted) << r.folder.toStdString() << " " << r.path.toStdString();
        // Both functions must agree: a path lies within the folder exactly when ConfinedPath gives
        // a path to delete.
        EXPECT_EQ(LiesWithin(r.folder, r.path), !r.deleted.isEmpty()) << r.path.toStdString();
    }
}

}  // namespace
