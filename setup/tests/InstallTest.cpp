#include "Cp932.h"
#include "Destination.h"
#include "FileNames.h"
#include "FreedesktopReaders.h"
#include "Helpers.h"
#include "Install.h"
#include "InstallLimits.h"
#include "InstallRecord.h"
#include "Registry.h"
#include "Scripted.h"
#include "SetupTestFiles.h"
#include "ShellFolders.h"
#include "StandaloneUninstall.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "Uninstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kd::setup;
using kd::Answer;
using kd::MessageButtons;
using kd::setup::testing::RecordingView;
using kd::setup::testing::ScriptedHost;

namespace {

const QString kAborted = "ユーザーの要求によりインストールが中断しました.\n"
                         "再びインストールを行う場合は、最初からやり直してください.";
const QString kSuccess = "インストールが正常に終了しました.";
const QString kTakenAway = "\nこのインストールで作ったファイルとフォルダは削除しました.";
const QByteArray kUninstaller = "\x7f" "ELF pretend uninstaller \x01\x02\x03";

QByteArray pattern(qint64 size, int seed)
{
    QByteArray b(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[int(i)] = char((i * 7 + seed + (i >> 13)) & 0xFF);
    return b;
}

using kd::setup::testing::exists;
using kd::setup::testing::readFile;
using kd::setup::testing::writeFile;

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Copy calls that, once armed, fail their n-th read or write of the copy (counting from 1; the
// writes of the install's journal are not counted), or the close of the descriptor last written
// to, as a full disk or a failing device would.
class FailingCalls : public CopyCalls {
public:
    bool armed = true;
    int failRead = 0;
    int failWrite = 0;
    bool failClose = false;

    // The kernel's copy works until failRange of its calls have been made (0: never works).
    int rangeCalls = 0;
    int failRangeAfter = 0;
    qint64 copyRange(int from, int to, qint64 n) override
    {
        return ++rangeCalls > failRangeAfter ? -1 : CopyCalls::copyRange(from, to, n);
    }
    qint64 read(int fd, char* b, qint64 n) override
    {
        return armed && ++reads_ == failRead ? -1 : CopyCalls::read(fd, b, n);
    }
    qint64 write(int fd, const char* b, qint64 n) override
    {
        if (ofJournal(fd)) return CopyCalls::write(fd, b, n);  // the run's record, not the copy
        written_ = fd;
        return armed && ++writes_ == failWrite ? -1 : CopyCalls::write(fd, b, n);
    }
    bool close(int fd) override
    {
        const bool ok = CopyCalls::close(fd);
        if (armed && failClose && fd == written_) {
            failClose = false;
            return false;
        }
        return ok;
    }

private:
    static bool ofJournal(int fd)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)).endsWith(kJournalSuffix);
    }

    int reads_ = 0;
    int writes_ = 0;
    int written_ = -1;
};

using kd::setup::testing::ScopedCopyCalls;

// A product on its setup medium: the SETUP tree, the options as the INI file would give them, and
// the uninstaller's program file.
class Install : public ::testing::Test {
protected:
    Install()
    {
        SetUninstallerProgram(kUninstaller);
        source = home.path("media/SETUP");
        option = kd::setup::testing::productWithEveryShortcut();
        option.SourceDir = source;
        option.DstSubFolder = "ソフト";
        option.DstFolder = GetDefaultInstallRoot() + option.DstSubFolder;
        folder = option.DstFolder;
        settingsKey = GetSettingsKey(engine, option.SoftName);
        uninstallKey = GetUninstallKey(engine, option.SoftName);
    }
    ~Install() override { SetUninstallerProgram({}); }

    // A small product: a program, a library, data in a sub-folder, an empty folder.
    void smallProduct()
    {
        writeFile(source + "/bin/prog", "#!/bin/sh\necho hello\n", 0755);
        writeFile(source + "/bin/lib.so", pattern(3000, 1), 0640);
        writeFile(source + "/readme.txt", "お読みください\n", 0644);
        writeFile(source + "/data/secret.dat", pattern(10, 2), 0600);
        QDir().mkpath(source + "/data/empty");
    }

    void prepare() { ASSERT_TRUE(PrepareInstall(engine, option)); }
    void run() { RunInstall(engine, option, view); }
    void prepareAndRun()
    {
        prepare();
        run();
    }

    // The labels shown while copying name (its "をコピー中" steps, as percentages).
    QList<int> percentsOf(const QString& name) const
    {
        QList<int> out;
        const QString prefix = name + " をコピー中\n(";
        for (const QString& s : view.statuses)
            if (s.startsWith(prefix)) out << s.mid(prefix.size()).chopped(2).toInt();
        return out;
    }

    QString userValue(const QString& name) const { return RegReadUserString(settingsKey, name, "<none>"); }
    bool installed() { return IsInstalled(engine, option); }
    void expectStoppedCleanly() const { kd::setup::testing::expectStoppedCleanly(view); }
    // A new medium and destination below fresh, for one row of a table.
    void freshProduct(const kd::testing::TempHome& fresh, qint64 bigSize, const QByteArray& first)
    {
        source = fresh.path("media/SETUP");
        option.SourceDir = source;
        option.DstFolder = GetDefaultInstallRoot() + "ソフト";
        folder = option.DstFolder;
        host.messages.shown.clear();
        writeFile(source + "/a.txt", first);
        writeFile(source + "/big", pattern(bigSize, 3));
        writeFile(source + "/c.txt", "after");
    }

    kd::testing::TempHome home;
    ScriptedHost host;
    Engine engine;
    QInstallerOption option;
    RecordingView view;
    QString source, folder, settingsKey, uninstallKey;
};

TEST_F(Install, ChunkBoundariesCopyIdenticallyWithTheirPercentages)
{
    // Total 1,572,865 bytes; names sort in this order.
    const qint64 sizes[] = {0, 1, 524287, 524288, 524289};
    for (int i = 0; i < 5; ++i)
        writeFile(source + QString("/f%1").arg(i), pattern(sizes[i], i), 0644);
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_EQ(option.TotalSize, 1572865u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(readFile(folder + QString("/f%1").arg(i)), pattern(sizes[i], i));
    }
    // Before each file, after each full chunk, after each file.
    EXPECT_EQ(percentsOf("f0"), (QList<int>{0, 0}));
    EXPECT_EQ(percentsOf("f1"), (QList<int>{0, 0}));
    EXPECT_EQ(percentsOf("f2"), (QList<int>{0, 33}));
    EXPECT_EQ(percentsOf("f3"), (QList<int>{33, 66, 66}));
    EXPECT_EQ(percentsOf("f4"), (QList<int>{66, 99, 100}));
    expectStoppedCleanly();
}

TEST_F(Install, TheKernelsCopyFallsBackToReadAndWriteAtAnyPoint)
{
    const QByteArray big = pattern(3 * kCopyChunkSize + 7, 5);
    writeFile(source + "/big", big);
    writeFile(source + "/small", "small");
    for (int works : {0, 1, 2, 3}) {
        SCOPED_TRACE(works);
        RegDeleteUserKey(settingsKey);
        FailingCalls calls;
        calls.failRangeAfter = works;
        ScopedCopyCalls scoped(&calls);
        option.DstFolder = folder + QString::number(works);
        prepareAndRun();
        EXPECT_EQ(host.messages.texts().last(), kSuccess);
        EXPECT_EQ(readFile(option.DstFolder + "/big"), big);
        EXPECT_EQ(readFile(option.DstFolder + "/small"), "small");
    }
}

TEST_F(Install, AFullInstallLeavesItsRecord)
{
    smallProduct();
    kd::testing::ScopedUmask umask(022);
    prepareAndRun();
    const QString notice = "フォルダ " + folder + " がありません.\nこのフォルダを新規に作成します.";
    EXPECT_EQ(host.messages.texts(), (QStringList{notice, kSuccess}));
    EXPECT_EQ(host.messages.shown[0].caption, "メッセージ");
    EXPECT_EQ(host.messages.shown[1].caption, "成功");

    // The log: files in scan order, the journal of the run (gone once it completed), itself, ".",
    // folders (inner first), the folder it made.
    const QString f = folder + "/";
    const QString log = f + "_setup.log";
    EXPECT_EQ(readFile(log),
              kd::cp932::encode(f + "bin/lib.so\r\n" + f + "bin/prog\r\n" + f + "data/secret.dat\r\n" +
                                f + "readme.txt\r\n" + log + ".part\r\n" + log + "\r\n.\r\n" + f + "bin/\r\n" +
                                f + "data/empty/\r\n" + f + "data/\r\n" + folder + "\r\n"));
    EXPECT_FALSE(exists(log + ".part"));

    // Contents and modes (the package's run bits under the umask); the uninstaller with its run
    // bit.
    EXPECT_EQ(readFile(f + "bin/prog"), "#!/bin/sh\necho hello\n");
    EXPECT_EQ(modeOf(f + "bin/prog"), 0755u);
    EXPECT_EQ(modeOf(f + "bin/lib.so"), 0644u);
    EXPECT_EQ(modeOf(f + "data/secret.dat"), 0644u);
    EXPECT_EQ(modeOf(f + "readme.txt"), 0644u);
    EXPECT_TRUE(QFileInfo(f + "data/empty").isDir());
    EXPECT_EQ(readFile(f + "_uninst"), kUninstaller);
    EXPECT_EQ(modeOf(f + "_uninst"), 0755u);

    // The registry, value by value and in order.
    const kd::shell::Registry user(kd::shell::RegistryRoot::CurrentUser);
    EXPECT_EQ(user.valueNames(settingsKey),
              (QStringList{"LogFile", "Path", "ShortcutDesktop", "ShortcutPrograms", "ShortcutFolder",
                           "ExShortcutDesktop", "ExShortcutPrograms", "ExShortcutName"}));
    const QStringList userValues{log, f + "bin/prog", "1", "1", "メーカー", "1", "1", "お読みください"};
    for (int i = 0; i < userValues.size(); ++i)
        EXPECT_EQ(userValue(user.valueNames(settingsKey)[i]), userValues[i]) << i;
    const kd::shell::Registry machine(kd::shell::RegistryRoot::LocalMachine);
    EXPECT_EQ(machine.valueNames(uninstallKey), (QStringList{"DisplayName", "DisplayIcon", "UninstallString"}));
    EXPECT_EQ(RegReadMachineString(uninstallKey, "DisplayName", ""), "ソフト");
    EXPECT_EQ(RegReadMachineString(uninstallKey, "DisplayIcon", ""), f + "bin/prog");
    EXPECT_EQ(RegReadMachineString(uninstallKey, "UninstallString", ""), f + "_uninst IDFMIDHEIDGH");
    EXPECT_TRUE(installed());

    // Four desktop entries: the program is started, the text opened; each passes the validator.
    const QStringList links = kd::setup::testing::shortcutLinks(option);
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        const QByteArray text = readFile(link);
        if (link == links[0] || link == links[2]) {
            EXPECT_TRUE(text.contains("Type=Application\n"));
            EXPECT_TRUE(text.contains(("Exec=\"" + f + "bin/prog\"\n").toUtf8()));
            EXPECT_TRUE(text.contains(("Path=" + f + "bin\n").toUtf8()));
            EXPECT_TRUE(text.contains("Name=ソフト\n"));
        } else {
            EXPECT_TRUE(text.contains("Type=Link\n"));
            EXPECT_TRUE(text.contains("Name=お読みください\n"));
        }
        EXPECT_EQ(kd::testing::desktopFileComplaints(link), QString());
    }
    EXPECT_EQ(option.DstFiles.size(), 4);
    EXPECT_EQ(option.DstDirs.size(), 3);
}

TEST_F(Install, AnExistingDestinationIsAskedAboutAndStaysAfterAnUninstall)
{
    smallProduct();
    writeFile(folder + "/mine.txt", "the user's own");
    const QString question = "フォルダ " + folder +
                             " は既に存在します.\nこのフォルダのファイルは上書きされる可能性があります.\n続行しますか？";

    host.messages.answers = {Answer::Cancel};
    prepareAndRun();
    EXPECT_EQ(host.messages.texts(), (QStringList{question, kAborted}));
    EXPECT_EQ(host.messages.shown[0].caption, "確認");
    EXPECT_EQ(host.messages.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_FALSE(exists(folder + "/bin"));
    expectStoppedCleanly();

    host.messages.shown.clear();
    run();
    EXPECT_EQ(host.messages.texts(), (QStringList{question, kSuccess}));
    EXPECT_FALSE(readFile(folder + "/_setup.log").contains(kd::cp932::encode(folder + "\r\n")));

    host.messages.shown.clear();
    RunUninstall(engine, option, view);
    EXPECT_EQ(host.messages.texts().last(), "アンインストールが正常に終了しました.");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"mine.txt"});
}

TEST_F(Install, InstallThenUninstallLeavesNothingOfIt)
{
    smallProduct();
    prepareAndRun();
    ASSERT_TRUE(installed());
    RunUninstall(engine, option, view);
    EXPECT_FALSE(installed());
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(QDir(home.root() + "/home/Desktop").isEmpty());
    EXPECT_TRUE(QDir(home.root() + "/data/applications").isEmpty());
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
}

TEST_F(Install, TheMenuShowsTheFolderWithItsIconsUntilEitherUninstallerRemovesIt)
{
    // The program and a second one, each with its picture, as a family's suite: the menu entries
    // lie in the submenu of the shortcut folder and under their categories; a path with blanks,
    // a percent sign, a dollar, quotes and a backslash stays whole through the escapes of Exec
    // and Icon, as the desktops read them.
    option.DstFolder = GetDefaultInstallRoot() + "ソフト 100% \"$x\" \\ `y`";
    folder = option.DstFolder;
    writeFile(source + "/bin/prog", "#!/bin/sh\n", 0755);
    writeFile(source + "/bin/prog.png", "picture");
    writeFile(source + "/diary/diary", "#!/bin/sh\n", 0755);
    writeFile(source + "/diary/diary.png", "picture");
    option.ExecIcon = "bin/prog.png";
    option.ExecCategories = "Utility;";
    option.ExShortcutFile = "diary/diary";
    option.ExShortcutIcon = "diary/diary.png";
    option.ExShortcutCategories = " Office ; ";
    option.ExShortcutDesktop = false;
    const QString f = folder + "/";
    const QString menu = kd::shell::mergedMenusFolder() + "/morrowquill-69549d5648888178.menu";
    const QString directory =
        kd::shell::desktopDirectoriesFolder() + "/morrowquill-69549d5648888178.directory";
    // Another program's submenu in the same folders.
    const QByteArray foreign = "<Menu><Name>Applications</Name><Menu><Name>Games</Name></Menu></Menu>";
    writeFile(kd::shell::mergedMenusFolder() + "/other.menu", foreign);

    const auto uninstallers = {
        +[](Engine& engine, QInstallerOption& option, RecordingView& view) {
            RunUninstall(engine, option, view);
        },
        +[](Engine& engine, QInstallerOption& option, RecordingView&) {
            UninstallSoftware(EncodeKeyName(engine, option.SoftName), QString());
        },
    };
    for (const auto& uninstall : uninstallers) {
        host.messages.shown.clear();
        prepareAndRun();
        ASSERT_EQ(host.messages.texts().last(), kSuccess);
        QStringList links = kd::setup::testing::shortcutLinks(option);
        links.removeAt(1);  // no extra shortcut on the desktop
        for (const QString& link : links) EXPECT_EQ(kd::testing::desktopFileComplaints(link), QString());
        EXPECT_EQ(kd::setup::testing::menuFiles(), (QStringList{menu, kd::shell::mergedMenusFolder() + "/other.menu", directory}));
        EXPECT_EQ(kd::testing::desktopFileComplaints(directory), QString());

        const QString prog = "\t" + f + "bin/prog.png\tUtility;\t" + f + "bin/prog";
        const QString diary = "\t" + f + "diary/diary.png\tOffice;\t" + f + "diary/diary";
        const QString progId = "\t" + QFileInfo(links[1]).fileName();
        const QString diaryId = "\t" + QFileInfo(links[2]).fileName();
        EXPECT_EQ(kd::testing::xdgMenuTree().join('\n').toStdString(),
                  QStringList({"Office/\t", "Office/お読みください" + diaryId + diary, "Utility/\t",
                               "Utility/ソフト" + progId + prog, "メーカー/\tfolder",
                               "メーカー/お読みください" + diaryId + diary, "メーカー/ソフト" + progId + prog})
                      .join('\n')
                      .toStdString());

        uninstall(engine, option, view);
        EXPECT_FALSE(installed());
        for (const QString& link : links) EXPECT_FALSE(exists(link)) << link.toStdString();
        EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList{kd::shell::mergedMenusFolder() + "/other.menu"});
        EXPECT_EQ(readFile(kd::shell::mergedMenusFolder() + "/other.menu"), foreign);
        EXPECT_EQ(kd::testing::xdgMenuTree().join('\n').toStdString(), "");
        EXPECT_FALSE(exists(f + "bin/prog.png"));  // the pictures went with the install log
    }
}

TEST_F(Install, ACancelTakesAwayWhatTheRunMadeAndNothingElse)
{
    // Cancelled after the first or the second chunk of "big", into a new folder, and into a folder
    // that held a file of the same name and one of the user's own.
    for (const bool folderExisted : {false, true}) {
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(QString("existed %1, chunk %2").arg(folderExisted).arg(k).toStdString());
            kd::testing::TempHome fresh;
            freshProduct(fresh, 3 * kCopyChunkSize + 5, "before");
            if (folderExisted) {
                writeFile(folder + "/a.txt", "old");
                writeFile(folder + "/mine.txt", "the user's own");
            }
            int chunks = 0;
            view.onStep = [&] {
                if (view.text.startsWith("big をコピー中") && view.position > 6 && ++chunks == k)
                    RequestCancel(engine);
            };
            prepareAndRun();
            view.onStep = nullptr;
            EXPECT_EQ(host.messages.texts().last(), kAborted + kTakenAway);
            EXPECT_FALSE(installed());
            expectStoppedCleanly();
            EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).keyExists(settingsKey));
            if (!folderExisted) {
                EXPECT_FALSE(exists(folder));
                EXPECT_FALSE(exists(GetDefaultInstallRoot()));  // made by the run too
                continue;
            }
            // What stood there stays: the user's file, and the file the run replaced (with the
            // package's bytes, which the run had put in its place).
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      (QStringList{"a.txt", "mine.txt"}));
            EXPECT_EQ(readFile(folder + "/a.txt"), "before");
            EXPECT_EQ(readFile(folder + "/mine.txt"), "the user's own");
        }
    }
}

TEST_F(Install, AFailedReadWriteOrCloseRemovesTheFileAndAsks)
{
    // The failures are counted from the first read or write of "big".
    const struct {
        const char* what;
        int failRead, failWrite;
        bool failClose;
        bool reading;
        Answer answer;
    } rows[] = {
        {"second write, go on", 0, 2, false, false, Answer::Yes},
        {"second write, stop", 0, 2, false, false, Answer::No},
        {"first read, go on", 1, 0, false, true, Answer::Yes},
        {"second read, stop", 2, 0, false, true, Answer::No},
        {"close after the last write, go on", 0, 0, true, false, Answer::Yes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kd::testing::TempHome fresh;
        freshProduct(fresh, 2 * kCopyChunkSize + 1, "x");
        prepare();

        FailingCalls calls;
        calls.armed = false;
        calls.failRead = row.failRead;
        calls.failWrite = row.failWrite;
        calls.failClose = row.failClose;
        ScopedCopyCalls scoped(&calls);
        view.onStep = [&] {
            if (view.text.startsWith("big をコピー中")) calls.armed = true;
            if (view.text.startsWith("c.txt")) calls.armed = false;
        };
        host.messages.answers = {Answer::Ok, row.answer};
        run();
        view.onStep = nullptr;

        const QString failedPath = row.reading ? source + "/big" : folder + "/big";
        const QString question = "ファイル " + failedPath + " の" +
                                 (row.reading ? "読み込み" : "書き込み") + "に失敗しました.\n続行しますか？";
        ASSERT_GE(host.messages.shown.size(), 2u);
        EXPECT_EQ(host.messages.shown[1].text, question);
        EXPECT_EQ(host.messages.shown[1].caption, "エラー");
        EXPECT_EQ(host.messages.shown[1].buttons, MessageButtons::YesNo);
        EXPECT_FALSE(exists(folder + "/big"));
        if (row.answer == Answer::Yes) {
            EXPECT_EQ(host.messages.texts().last(), kSuccess);
            EXPECT_EQ(readFile(folder + "/a.txt"), "x");
            EXPECT_EQ(readFile(folder + "/c.txt"), "after");
            // The bar still reached its end, and the skipped file is in the log.
            EXPECT_EQ(percentsOf("c.txt").last(), 100);
            EXPECT_TRUE(readFile(folder + "/_setup.log").contains(kd::cp932::encode(folder + "/big\r\n")));
            EXPECT_TRUE(installed());
        } else {
            // "No" stops the install, which takes away what it made.
            EXPECT_EQ(host.messages.texts().last(), kAborted + kTakenAway);
            EXPECT_FALSE(exists(folder));
            EXPECT_FALSE(installed());
            expectStoppedCleanly();
        }
        RegDeleteUserKey(settingsKey);
    }
}

TEST_F(Install, FilesThatCannotBeOpenedAreAskedAbout)
{
    writeFile(source + "/a.txt", pattern(100, 1));
    writeFile(source + "/b.txt", pattern(300, 2));
    writeFile(source + "/c.txt", pattern(600, 3));
    prepare();
    QFile::remove(source + "/a.txt");           // gone since the scan: nothing to count
    QDir().mkpath(folder + "/b.txt");           // a folder where the file goes: its size counts
    host.messages.answers = {Answer::Ok, Answer::Yes, Answer::Yes};
    run();
    EXPECT_EQ(host.messages.texts().mid(1, 2),
              (QStringList{"ファイル " + source + "/a.txt の読み込みに失敗しました.\n続行しますか？",
                           "ファイル " + folder + "/b.txt の書き込みに失敗しました.\n続行しますか？"}));
    EXPECT_EQ(percentsOf("b.txt"), (QList<int>{0, 30}));
    EXPECT_EQ(percentsOf("c.txt"), (QList<int>{30, 90}));
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
}

TEST_F(Install, LinksAndSpecialFilesAreNeitherReadNorWrittenThrough)
{
    const QString outside = home.path("outside");
    writeFile(outside + "/precious", "keep me");
    writeFile(source + "/a.txt", "a");
    writeFile(source + "/b.txt", "b");
    ASSERT_TRUE(QFile::link(source + "/a.txt", source + "/link-to-file"));
    ASSERT_TRUE(QFile::link(source, source + "/loop"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + "/fifo").constData(), 0644), 0);
    prepare();
    EXPECT_EQ(option.SourceFiles, (QStringList{source + "/a.txt", source + "/b.txt"}));
    EXPECT_TRUE(option.SourceDirs.isEmpty());

    // A link standing where a file goes is not written through.
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(outside + "/precious", folder + "/b.txt"));
    host.messages.answers = {Answer::Ok, Answer::Yes};
    run();
    EXPECT_EQ(host.messages.shown[1].text,
              "ファイル " + folder + "/b.txt の書き込みに失敗しました.\n続行しますか？");
    EXPECT_EQ(readFile(outside + "/precious"), "keep me");
    EXPECT_EQ(readFile(folder + "/a.txt"), "a");
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
}

TEST_F(Install, ALogThatCannotBeSavedStopsBeforeTheShortcutsAndTakesAwayWhatItMade)
{
    smallProduct();
    const QString log = folder + "/_setup.log";
    kd::setWriteFault([&](const QString& path) { return path == log ? ENOSPC : 0; });
    prepareAndRun();
    kd::setWriteFault({});
    ASSERT_EQ(host.messages.shown.size(), 2u);
    EXPECT_EQ(host.messages.shown[1].caption, "エラー");
    EXPECT_EQ(host.messages.shown[1].text,
              "インストール情報ファイル " + log +
                  " を保存できませんでした.\nディスクやフォルダが書込み可能かどうか確認した上で最初からやり直してください." +
                  kTakenAway);
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(QDir(home.root() + "/home/Desktop").isEmpty());
    EXPECT_FALSE(installed());
    expectStoppedCleanly();
}

TEST_F(Install, ARegistryThatCannotBeWrittenStopsTheInstallAndTakesAwayWhatItMade)
{
    smallProduct();
    writeFile(home.root() + "/opt-before/keep", "the user's");  // a file of the user's elsewhere
    const QString registry = kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).fileName();
    const QString machine = kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).fileName();
    // The registry's writes, in order: the settings key naming the log (before anything is
    // copied), the settings key whole, the uninstall key.
    const struct {
        const char* what;
        QString file;
        int failing;  // which write of that file fails
    } rows[] = {
        {"the run's first record", registry, 1},
        {"the settings key", registry, 2},
        {"the uninstall key", machine, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host.messages.shown.clear();
        int writes = 0;
        kd::setWriteFault([&](const QString& path) { return path == row.file && ++writes == row.failing ? EIO : 0; });
        prepareAndRun();
        kd::setWriteFault({});
        // The message says why, then that the run took away what it made.
        EXPECT_EQ(host.messages.texts().last(),
                  "レジストリの書込みに失敗しました.\n最初からやり直してください.\n"
                  "ディスクの読み書きに失敗しました（入出力エラー）。\n"
                  "このインストールで作ったファイルとフォルダは削除しました.");
        EXPECT_EQ(host.messages.shown.back().caption, "エラー");
        expectStoppedCleanly();
        // Nothing of the run is left, the folder it made included; nothing counts as installed.
        EXPECT_FALSE(exists(folder));
        EXPECT_FALSE(exists(GetDefaultInstallRoot()));
        EXPECT_TRUE(QDir(home.root() + "/home/Desktop").isEmpty());
        EXPECT_TRUE(QDir(home.root() + "/data/applications").isEmpty());
        EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).keyExists(settingsKey));
        EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
        EXPECT_EQ(readFile(home.root() + "/opt-before/keep"), "the user's");
    }
}

TEST_F(Install, TakenRecordNames)
{
    smallProduct();
    QDir().mkpath(folder);
    QString name = "_";
    for (int i = 0; i < 10; ++i, name += "_") {
        writeFile(folder + "/" + name + "uninst", "old");
        if (i < 9) writeFile(folder + "/" + name + "setup.log", "old");
    }
    // Nine log names taken: the tenth is used. Ten uninstaller names taken: none is written and
    // no uninstall key, but the install succeeds.
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_EQ(userValue("LogFile"), folder + "/__________setup.log");
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
    EXPECT_EQ(readFile(folder + "/_uninst"), "old");

    // Now all ten log names are taken.
    ASSERT_TRUE(RegDeleteUserKey(settingsKey));
    host.messages.shown.clear();
    run();
    EXPECT_EQ(host.messages.texts().last(),
              "インストール情報ファイルの作成に失敗しました.\n既にインストールが行われている可能性があります.");
    EXPECT_FALSE(installed());
    expectStoppedCleanly();
}

TEST_F(Install, AnUninstallerNotWrittenWholeIsNotRegistered)
{
    smallProduct();
    prepare();
    kd::setWriteFault([&](const QString& path) { return path == folder + "/_uninst" ? ENOSPC : 0; });
    run();
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_FALSE(exists(folder + "/_uninst"));
    EXPECT_TRUE(installed());
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));

    // Without an uninstaller program nothing is written or registered either.
    RegDeleteUserKey(settingsKey);
    SetUninstallerProgram({});
    kd::setWriteFault({});
    run();
    EXPECT_FALSE(exists(folder + "/_uninst"));
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
}

TEST_F(Install, OptionsSwitchOffShortcutsAndTheUninstaller)
{
    smallProduct();
    option.ShortcutDesktop = option.ShortcutPrograms = false;
    option.ExShortcutDesktop = option.ExShortcutPrograms = false;
    option.StandAloneUninstUse = false;
    option.ExecFile.clear();
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_FALSE(exists(home.root() + "/home/Desktop"));
    EXPECT_FALSE(exists(folder + "/_uninst"));
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
    EXPECT_EQ(userValue("Path"), folder + "/");  // the install folder when there is no program
    EXPECT_FALSE(view.statuses.contains("ショートカットの作成しています..."));
}

TEST_F(Install, AShortcutThatCannotBeMadeIsReportedAndTheInstallGoesOn)
{
    smallProduct();
    writeFile(home.root() + "/home/Desktop", "a file where the desktop folder should be");
    option.ShortcutPrograms = option.ExShortcutPrograms = option.ExShortcutDesktop = false;
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().mid(1),
              (QStringList{"ショートカットの作成に失敗しました.", kSuccess}));
    EXPECT_TRUE(installed());
}

TEST_F(Install, AMenuEntryWhoseSubmenuCannotBeWrittenIsReportedAndNotLeftBehind)
{
    smallProduct();
    writeFile(kd::shell::mergedMenusFolder(), "a file where the menus' folder should be");
    option.ShortcutDesktop = option.ExShortcutDesktop = option.ExShortcutPrograms = false;
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().mid(1), (QStringList{"ショートカットの作成に失敗しました.", kSuccess}));
    EXPECT_TRUE(QDir(home.root() + "/data/applications").isEmpty());
    EXPECT_TRUE(installed());
}

TEST_F(Install, ATreeOfEmptyFilesCountsFiles)
{
    for (const char* name : {"a", "b", "c", "d"}) writeFile(source + "/" + name, "");
    prepareAndRun();
    EXPECT_EQ(option.TotalSize, 0u);
    EXPECT_EQ(percentsOf("a"), (QList<int>{0, 25}));
    EXPECT_EQ(percentsOf("d"), (QList<int>{75, 100}));
    EXPECT_EQ(host.messages.texts().last(), kSuccess);

    // An empty tree installs the record alone.
    RegDeleteUserKey(settingsKey);
    option.SourceDir = home.path("media/nothing");
    option.DstFolder = folder + "2";
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_EQ(readFile(folder + "2/_setup.log"),
              kd::cp932::encode(folder + "2/_setup.log.part\r\n" + folder + "2/_setup.log\r\n.\r\n" + folder +
                                "2\r\n"));
}

TEST_F(Install, PrepareRefusesAnInstalledOrNamelessProduct)
{
    smallProduct();
    ASSERT_TRUE(RegWriteUserString(settingsKey, "Path", "/somewhere/prog"));
    option.TotalSize = 7;
    EXPECT_FALSE(PrepareInstall(engine, option));
    EXPECT_EQ(host.messages.texts(),
              QStringList{"ソフトは既にインストールされています.\n再インストールはアンインストールしてから行ってください."});
    EXPECT_EQ(host.messages.shown[0].caption, "警告");
    EXPECT_EQ(option.TotalSize, 7u);

    host.messages.shown.clear();
    option.SoftName.clear();
    EXPECT_FALSE(PrepareInstall(engine, option));
    run();
    EXPECT_EQ(host.messages.texts(), (QStringList{"ソフト名が設定されていません.", "ソフト名が設定されていません."}));
    EXPECT_EQ(view.steps, 0);
    EXPECT_FALSE(exists(folder));
}

TEST_F(Install, InstalledModesFollowThePackagesRunBitsUnderTheUmask)
{
    // Source modes in the package, and the names they are installed under.
    const struct {
        const char* name;
        mode_t source;
        bool program;  // installed with run bits
    } files[] = {
        {"KdLaunch", 0777, true},   // world-writable in the package: never so installed
        {"prog", 0755, true},
        {"owner-runs", 0700, true},
        {"group-writable.dat", 0664, false},
        {"private.dat", 0600, false},
        {"readme.txt", 0644, false},
    };
    for (const auto& f : files) writeFile(source + "/" + f.name, "x", f.source);
    for (const mode_t umask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(umask);
        RegDeleteUserKey(settingsKey);
        option.DstFolder = folder + QString::number(umask, 8);
        kd::testing::ScopedUmask scoped(umask);
        prepareAndRun();
        ASSERT_EQ(host.messages.texts().last(), kSuccess);
        for (const auto& f : files)
            EXPECT_EQ(modeOf(option.DstFolder + "/" + f.name), (f.program ? 0777u : 0666u) & ~umask) << f.name;
        EXPECT_EQ(modeOf(option.DstFolder + "/_uninst"), 0777u & ~umask);
    }

    // Installing over an earlier copy gives the new modes too, and never writes through the old
    // file (a program that is running keeps its own).
    RegDeleteUserKey(settingsKey);
    option.DstFolder = folder + "22";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(option.DstFolder + "/KdLaunch").constData(), &before), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(option.DstFolder + "/KdLaunch").constData(), 0777), 0);
    kd::testing::ScopedUmask scoped(022);
    host.messages.answers = {Answer::Ok};  // the folder exists: go on
    prepareAndRun();
    ASSERT_EQ(host.messages.texts().last(), kSuccess);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(option.DstFolder + "/KdLaunch").constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0755u);
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(Install, ASparseFileIsInstalledWithItsHoles)
{
    // 64 MiB with a few bytes of data at its start, in its middle and at its end.
    const qint64 size = 64 * 1024 * 1024;
    {
        QDir().mkpath(source);
        QFile f(source + "/disk.img");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (qint64 at : {qint64(0), size / 2 + 3, size - 5}) ASSERT_TRUE(f.seek(at) && f.write("data!", 5) == 5);
    }
    writeFile(source + "/z.txt", "after");  // copied after it
    prepareAndRun();
    ASSERT_EQ(host.messages.texts().last(), kSuccess);
    const QString copy = folder + "/disk.img";
    struct stat from {}, to {};
    ASSERT_EQ(::stat(QFile::encodeName(source + "/disk.img").constData(), &from), 0);
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &to), 0);
    EXPECT_EQ(to.st_size, size);
    EXPECT_LE(to.st_blocks, from.st_blocks + 8);  // as du counts: holes took no disk
    EXPECT_TRUE(readFile(copy) == readFile(source + "/disk.img"));
    // The bar counted the holes as bytes and reached its end.
    EXPECT_EQ(percentsOf("z.txt"), (QList<int>{99, 100}));
}

TEST(CopyProgress, Table)
{
    const struct {
        quint64 copied, total;
        qint64 done, count;
        qint64 maximum, position;
        int percent;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0},                          // nothing at all
        {0, 0, 1, 4, 4, 1, 25},                         // empty files: by files
        {50, 200, 0, 3, 200, 50, 25},
        {250, 200, 3, 3, 200, 200, 100},                // grew since the scan: clamped
        {1ull << 62, 1ull << 62, 1, 1, qint64(1ull << 62), qint64(1ull << 62), 100},
        {(1ull << 63) + 5, ~0ull, 0, 1, INT64_MAX, INT64_MAX, 50},
    };
    for (const auto& r : rows) {
        const CopyProgress p = CopyProgressOf(r.copied, r.total, r.done, r.count);
        EXPECT_EQ(p.maximum, r.maximum) << r.copied << " " << r.total;
        EXPECT_EQ(p.position, r.position) << r.copied << " " << r.total;
        EXPECT_EQ(p.percent, r.percent) << r.copied << " " << r.total;
    }
}

TEST(MapToDestination, MovesEveryPathToTheNewRoot)
{
    QStringList dirs, files;
    MapToDestination("/media/SETUP", "/opt/ソフト/", {"/media/SETUP/a/", "/media/SETUP/"},
                     {"/media/SETUP/a/x", "/media/SETUP/y"}, dirs, files);
    EXPECT_EQ(dirs, (QStringList{"/opt/ソフト/a/", "/opt/ソフト/"}));
    EXPECT_EQ(files, (QStringList{"/opt/ソフト/a/x", "/opt/ソフト/y"}));
}

}  // namespace

// --- names: bytes, code pages, lengths -------------------------------------------------------

namespace {

// Writes a file whose path may hold bytes that are no UTF-8 (kd::decodeFileName), its folders made.
void writeNative(const QString& path, const QByteArray& bytes)
{
    const qsizetype slash = path.lastIndexOf('/');
    QString folder;
    for (const QString& part : path.left(slash).split('/', Qt::SkipEmptyParts)) {
        folder += "/" + part;
        ::mkdir(kd::encodeFileName(folder).constData(), 0755);
    }
    const int fd = ::open(kd::encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readNative(const QString& path)
{
    QByteArray bytes;
    const int fd = ::open(kd::encodeFileName(path).constData(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, int(n));
    ::close(fd);
    return bytes;
}

// The names in a folder as the system has them, sorted.
QList<QByteArray> namesIn(const QString& folder)
{
    QList<QByteArray> names;
    if (DIR* d = ::opendir(kd::encodeFileName(folder).constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names << e->d_name;
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(Install, AUserCalledJoseInstallsCafeAndShiftJisNamesAndUninstallsCleanly)
{
    // The home folder "josé"; in the package "café.txt", and a file and a folder named in
    // Shift-JIS bytes ("表.txt", "ソフト"), as unpacking an archive made on Windows leaves them.
    const QString jose = home.root() + "/josé";
    QDir().mkpath(jose);
    qputenv("HOME", QFile::encodeName(jose));  // TempHome puts the test's own back
    source = home.path("media/SETUP");
    option.SourceDir = source;
    option.DstFolder = GetDefaultInstallRoot() + "ソフト";
    folder = option.DstFolder;
    ASSERT_TRUE(folder.startsWith(jose + "/.local/opt/"));
    ASSERT_TRUE(IsValidFolderPath(folder));
    const QString hyou = kd::decodeFileName("\x95\x5C.txt");
    const QString soft = kd::decodeFileName("\x83\x5C\x83\x74\x83\x67");
    writeFile(source + "/bin/prog", "#!/bin/sh\n", 0755);
    writeFile(source + "/readme.txt", "read me");
    writeFile(source + "/café.txt", "café");
    writeNative(source + "/" + hyou, "hyou");
    writeNative(source + "/" + soft + "/inner.txt", "inner");

    const auto uninstallers = {
        +[](Engine& engine, QInstallerOption& option, RecordingView& view) { RunUninstall(engine, option, view); },
        +[](Engine& engine, QInstallerOption& option, RecordingView&) {
            UninstallSoftware(EncodeKeyName(engine, option.SoftName), option.DstFolder + "/_uninst");
        },
    };
    for (const auto& uninstall : uninstallers) {
        host.messages.shown.clear();
        prepareAndRun();
        ASSERT_EQ(host.messages.texts().last(), kSuccess) << host.messages.texts().join('|').toStdString();
        EXPECT_EQ(namesIn(folder), (QList<QByteArray>{"_setup.log", "_uninst", "bin", "café.txt", "readme.txt",
                                                       "\x83\x5C\x83\x74\x83\x67", "\x95\x5C.txt"}));
        EXPECT_EQ(readNative(folder + "/" + hyou), "hyou");
        EXPECT_EQ(readNative(folder + "/" + soft + "/inner.txt"), "inner");
        EXPECT_EQ(readFile(folder + "/café.txt"), "café");
        // The log: code page 932 where it holds the path, its own form where it does not.
        const QByteArray log = readFile(folder + "/_setup.log");
        EXPECT_TRUE(log.contains("%" + kd::encodeFileName(jose).replace("\xC3\xA9", "%C3%A9") +
                                 "/.local/opt/\x83\x5C\x83\x74\x83\x67/%95\\.txt\r\n"))
            << log.toStdString();
        EXPECT_TRUE(log.contains("/caf%C3%A9.txt\r\n"));

        uninstall(engine, option, view);
        EXPECT_FALSE(installed());
        EXPECT_FALSE(exists(folder)) << namesIn(folder).join(' ').toStdString();
        EXPECT_TRUE(QDir(jose + "/Desktop").isEmpty());
        EXPECT_TRUE(QDir(home.root() + "/data/applications").isEmpty());
        EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
        EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).keyExists(settingsKey));
        EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).keyExists(uninstallKey));
    }
}

TEST_F(Install, AFolderThatCannotBeReadIsAskedAboutBeforeAnythingIsCopied)
{
    writeFile(source + "/a.txt", "a");
    writeFile(source + "/locked/b.txt", "b");
    writeFile(source + "/z.txt", "z");
    // Root reads every folder: the fault comes through the copy's calls.
    class LockedFolder : public CopyCalls {
    public:
        int openFolder(const QString& path) override
        {
            if (!path.endsWith("/locked/")) return CopyCalls::openFolder(path);
            errno = EACCES;
            return -1;
        }
    } calls;
    ScopedCopyCalls scoped(&calls);
    const QString question = "フォルダ " + source + "/locked の読み込みに失敗しました.\n続行しますか？";

    host.messages.answers = {Answer::No};
    EXPECT_FALSE(PrepareInstall(engine, option));
    EXPECT_EQ(host.messages.texts(), QStringList{question});
    EXPECT_EQ(host.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(host.messages.shown[0].caption, "エラー");
    EXPECT_FALSE(exists(folder));

    // Going on without it is the user's choice: the folder is made, empty.
    host.messages.shown.clear();
    host.messages.answers = {Answer::Yes};
    prepareAndRun();
    EXPECT_EQ(host.messages.texts().first(), question);
    EXPECT_EQ(host.messages.texts().last(), kSuccess);
    EXPECT_EQ(readFile(folder + "/z.txt"), "z");
    EXPECT_TRUE(QDir(folder + "/locked").isEmpty());
}

TEST(InstallLimits, EachLimitAndOnePastIt)
{
    kd::testing::TempHome home;  // the desktop folder the shortcut names go to
    const QString kanji63 = QString(63, QChar(0x8868));  // 表: 2 bytes in code page 932
    const struct {
        const char* what;
        QString softName;
        QString extraName;  // of a shortcut on the desktop
        QString named;      // what the message names; empty when the names fit
    } names[] = {
        {"127 bytes", QString(127, 'a'), "x", ""},
        {"128 bytes", QString(128, 'a'), "x", QString(128, 'a') + "」が長すぎる"},
        {"63 kanji and a letter: 127 bytes", kanji63 + "a", "x", ""},
        {"64 kanji: 128 bytes", kanji63 + QChar(0x8868), "x", "128 バイト"},
        {"é, which code page 932 lacks", "café", "x", "文字「é」"},
        {"the wave dash, which it would read back as U+FF5E", QString("A") + QChar(0x301C) + "B", "x",
         QString("文字「") + QChar(0x301C) + "」"},
        {"a desktop entry of 255 bytes", "soft", QString(247, 'e'), ""},
        {"a desktop entry of 256 bytes", "soft", QString(248, 'e'), QString(248, 'e') + "」の名前が長すぎる"},
    };
    for (const auto& row : names) {
        SCOPED_TRACE(row.what);
        QInstallerOption option;
        option.SoftName = row.softName;
        option.ShortcutDesktop = true;
        option.ExShortcutDesktop = true;
        option.ExShortcutName = row.extraName;
        const QString problem = SoftNameProblem(option);
        EXPECT_EQ(problem.isEmpty(), row.named.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(problem.contains(row.named)) << problem.toStdString();
    }

    // Paths: a name of 255 bytes and of 256; a whole path of 4095 bytes and of 4096 (the record's
    // files, "__________setup.log.part" at their longest, are shorter than the tree's here).
    const QString root = "/opt/soft";
    QString deep = root;
    while (deep.size() < 4095 - 201) deep += "/" + QString(200, 'd');
    const auto fileOf = [&](int length) { return deep + "/" + QString(length - deep.size() - 1, 'f'); };
    const struct {
        const char* what;
        QString folder;
        QStringList files;
        bool fits;
    } paths[] = {
        {"a name of 255 bytes", root, {root + "/" + QString(255, 'n')}, true},
        {"a name of 256 bytes", root, {root + "/" + QString(256, 'n')}, false},
        {"85 kana names: 255 bytes", root, {root + "/" + QString(85, QChar(0x30BD))}, true},
        {"86 kana names: 258 bytes", root, {root + "/" + QString(86, QChar(0x30BD))}, false},
        {"a path of 4095 bytes", root, {fileOf(4095)}, true},
        {"a path of 4096 bytes", root, {fileOf(4096)}, false},
        {"an install folder name of 256 bytes", "/opt/" + QString(256, 'i'), {}, false},
        {"an install folder that holds a byte the registry cannot", QString("/opt/") + QChar(0xD800), {}, false},
    };
    for (const auto& row : paths) {
        SCOPED_TRACE(row.what);
        const QString problem = PathProblem(row.folder, {}, row.files);
        EXPECT_EQ(problem.isEmpty(), row.fits) << problem.left(200).toStdString();
    }
}

TEST_F(Install, ANameTooLongToRegisterIsRefusedBeforeAnythingIsMadeAndTheLongestWorksThrough)
{
    smallProduct();
    option.ShortcutDesktop = option.ExShortcutDesktop = false;
    option.SoftName = QString(128, 'S');
    EXPECT_FALSE(PrepareInstall(engine, option));
    run();
    ASSERT_EQ(host.messages.shown.size(), 2u);
    for (const auto& shown : host.messages.shown) {
        EXPECT_EQ(shown.caption, "エラー");
        EXPECT_TRUE(shown.text.contains(option.SoftName) && shown.text.contains("128 バイト")) << shown.text.toStdString();
    }
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(exists(GetDefaultInstallRoot()));
    EXPECT_FALSE(installed());

    // 127 bytes: installed, and removed by the uninstaller with the argument the key gives it.
    host.messages.shown.clear();
    option.SoftName = QString(127, 'S');
    settingsKey = GetSettingsKey(engine, option.SoftName);
    prepareAndRun();
    ASSERT_EQ(host.messages.texts().last(), kSuccess);
    const QString uninstallString =
        RegReadMachineString(GetUninstallKey(engine, option.SoftName), "UninstallString", "");
    ASSERT_EQ(uninstallString, folder + "/_uninst " + EncodeKeyName(engine, option.SoftName));
    EXPECT_EQ(UninstallerMain(QStringList{uninstallString}, folder + "/_uninst", {}), 0);
    EXPECT_FALSE(installed());
    EXPECT_FALSE(exists(folder));
}

// --- an install that is killed ---------------------------------------------------------------

TEST_F(Install, WhatAKilledInstallMadeIsTakenAwayByTheNextRun)
{
    // Killed while copying, after the desktop's shortcuts were made, and with everything made
    // but the registry's values; each into a folder that held a file of the package's and one of
    // the user's own.
    const struct {
        const char* what;
        std::function<bool(const RecordingView&)> at;
    } rows[] = {
        {"copying", [](const RecordingView& v) { return v.text.startsWith("big をコピー中") && v.position > 100; }},
        {"making shortcuts", [](const RecordingView& v) { return v.text == "ショートカットの作成しています..." && v.position == 50; }},
        {"before the registry", [](const RecordingView& v) { return v.text == "レジストリに書込みをしています..."; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kd::testing::TempHome fresh;
        freshProduct(fresh, 3 * kCopyChunkSize, "package");
        writeFile(source + "/sub/d.txt", "in a folder");
        writeFile(folder + "/a.txt", "old");
        writeFile(folder + "/mine.txt", "the user's own");
        prepare();

        // The run, in a process of its own that is killed on the way.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            view.onStep = [&] {
                if (row.at(view)) ::kill(::getpid(), SIGKILL);
            };
            run();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_TRUE(exists(folder + "/_setup.log.part"));
        ASSERT_TRUE(exists(folder + "/c.txt") || exists(folder + "/big"));
        ASSERT_FALSE(installed());

        // The next run finds what it made, and takes it away before it installs.
        host.messages.shown.clear();
        prepare();
        EXPECT_EQ(host.messages.texts(),
                  QStringList{"前回のインストールは途中で終わっていました.\nそのインストールで作ったファイルとフォルダは削除しました."});
        EXPECT_EQ(host.messages.shown[0].caption, "メッセージ");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"a.txt", "mine.txt"}));
        EXPECT_EQ(readFile(folder + "/mine.txt"), "the user's own");
        EXPECT_TRUE(QDir(fresh.root() + "/home/Desktop").isEmpty());
        EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
        EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).keyExists(settingsKey));

        // And installs as usual.
        host.messages.shown.clear();
        run();
        EXPECT_EQ(host.messages.texts().last(), kSuccess);
        EXPECT_TRUE(installed());
    }
}

TEST_F(Install, ADesktopEntryTheUserHadBeforeStaysWhenTheInstallStops)
{
    // The user has an entry of the program's name on the desktop; the extra shortcut's is new.
    // The run stops after its shortcuts: a registry that cannot be written, or a kill (undone by
    // the next run).
    const auto desktopEntry = [](const QString& name) {
        QString link;
        EXPECT_TRUE(MakeShortcutPath(DesktopFolder, QString(), name, &link, nullptr));
        return link;
    };
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "failed");
        kd::testing::TempHome fresh;
        freshProduct(fresh, 10, "a");
        const QString usersEntry = desktopEntry(option.SoftName);
        const QString extraEntry = desktopEntry(option.ExShortcutName);
        const QString registry = kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).fileName();
        writeFile(source + "/bin/prog", "#!/bin/sh\n", 0755);
        writeFile(source + "/readme.txt", "read me");
        writeFile(usersEntry, "[Desktop Entry]\nName=the user's own\n");
        prepare();

        if (killed) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                view.onStep = [&] {
                    if (view.text == "レジストリに書込みをしています...") ::kill(::getpid(), SIGKILL);
                };
                run();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_TRUE(exists(extraEntry));
            prepare();  // the next run takes away what the killed one made
        } else {
            int writes = 0;  // the second write of the settings key: its values after the copy
            kd::setWriteFault([&](const QString& path) { return path == registry && ++writes == 2 ? EIO : 0; });
            run();
            kd::setWriteFault({});
            EXPECT_TRUE(host.messages.texts().last().endsWith(kTakenAway)) << host.messages.texts().last().toStdString();
        }
        EXPECT_FALSE(installed());
        EXPECT_TRUE(exists(usersEntry));  // replaced by the run, as a file of the package's would be
        EXPECT_FALSE(exists(extraEntry));
        EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
        EXPECT_FALSE(exists(folder + "/bin/prog"));
    }
}

TEST_F(Install, AJournalThatNamesPlacesOutsideTheInstallFolderTakesAwayNothingThere)
{
    // A settings key of a run under way whose journal was written by someone else.
    writeFile(home.root() + "/outside/precious", "keep");
    QDir().mkpath(home.root() + "/outside/empty");
    QDir().mkpath(folder);
    writeFile(folder + "/ours", "made by the run");
    const QString log = folder + "/_setup.log";
    ASSERT_TRUE(RegWriteUserString(settingsKey, "LogFile", log));
    writeFile(log + ".part", "*setup journal\r\n" + kd::cp932::encode(home.root() + "/outside/precious\r\n" + home.root() +
                                                                       "/outside/empty/\r\n" + folder + "/../outside/precious\r\n" +
                                                                       folder + "/ours\r\n"));
    prepare();
    EXPECT_EQ(readFile(home.root() + "/outside/precious"), "keep");
    EXPECT_TRUE(QFileInfo(home.root() + "/outside/empty").isDir());
    EXPECT_FALSE(exists(folder + "/ours"));
    EXPECT_FALSE(exists(log + ".part"));
    EXPECT_FALSE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).keyExists(settingsKey));
}
