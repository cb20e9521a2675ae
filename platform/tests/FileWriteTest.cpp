// Whole-file writes: the cause of a failure in the user's words, new private files and folders
// for the owner alone, the seam that lets tests meet a full disk or a read-only file, modes and
// links at the path, copies that keep their holes, and saves killed on their way or running in
// another process at once.
#include "FileWrite.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kd;

namespace {

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. A
// link is followed, and -1 means that nothing could be examined.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A missing or unreadable file gives the same empty bytes as an empty one, so where that matters
// the tests also compare the folder's entries.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FileErrorText, TheSystemsCausesInJapanese)
{
    const struct {
        int error;
        const char* text;
    } rows[] = {
        {ENOSPC, "ディスクの空き容量が足りません。"},
        {EROFS, "読み取り専用の場所なので書き込めません。"},
        {EACCES, "アクセスする権限がありません。"},
        {EFBIG, "ファイルの大きさの上限を超えます。"},
        {EDQUOT, "ディスクの使用量が上限に達しています。"},
        {EISDIR, "ファイルがあるべき所にフォルダがあります。"},
    };
    for (const auto& r : rows) EXPECT_EQ(fileErrorText(r.error), QString::fromUtf8(r.text)) << r.error;
    // Anything else still names the system's cause, never an unknown error.
    const QString other = fileErrorText(EXDEV);
    EXPECT_TRUE(other.contains(QString::number(EXDEV))) << other.toStdString();
    EXPECT_FALSE(other.contains(QString::fromUtf8("未知")));
}

TEST(FileWrite, ASeamedFailureKeepsTheOldFileAndNamesItsCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("folvex.ini");
    ASSERT_TRUE(writeFileAtomically(path, "old", FileAccess::Shared));
    for (int error : {ENOSPC, EROFS, EACCES}) {
        // The function gives the error to fail with, or 0 to let the write go on. It refers to
        // error and path by reference, so it has to be taken out again before the loop variable
        // ends.
        setWriteFault([&](const QString& p) { return p == path ? error : 0; });
        QString why;
        EXPECT_FALSE(writeFileAtomically(path, "new", FileAccess::Shared, &why));
        EXPECT_EQ(why, fileErrorText(error));
        // Other files are written as usual.
        EXPECT_TRUE(writeFileAtomically(dir.filePath("other.ini"), "x", FileAccess::Shared));
        setWriteFault({});
        EXPECT_EQ(readAll(path), "old");
    }
    // Three failed saves have left no temporary file beside the two real ones.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"folvex.ini", "other.ini"}));
    EXPECT_TRUE(writeFileAtomically(path, "new", FileAccess::Shared));
    EXPECT_EQ(readAll(path), "new");
}

TEST(FileWrite, PrivateFilesAndFoldersAreTheOwnersAloneAndExistingOnesKeepTheirMode)
{
    // With this umask ordinary new files get 0644 and folders 0755, so the 0600 and 0700 below can
    // come only from the private access.
    kd::testing::ScopedUmask umask(022);  // as most desktops run
    QTemporaryDir dir;
    const QString tree = dir.filePath("Diary/20060315");
    ASSERT_TRUE(makeFolders(tree, FileAccess::Private));
    // The folder above was made by the same call and must be private as well, not just the last
    // one of the path.
    EXPECT_EQ(modeOf(dir.filePath("Diary")), 0700);
    EXPECT_EQ(modeOf(tree), 0700);
    ASSERT_TRUE(makeFolders(dir.filePath("shared/a"), FileAccess::Shared));
    EXPECT_EQ(modeOf(dir.filePath("shared/a")), 0755);

    // New files through the INI file, as the diary writes them.
    IniFile page(tree + "/Diary1.ini", FileAccess::Private);
    page.writeString("Memo", "0", QString::fromUtf8("ひみつ"));
    ASSERT_TRUE(page.updateFile());
    EXPECT_EQ(modeOf(tree + "/Diary1.ini"), 0600);
    IniFile shared(dir.filePath("KdClock.ini"));
    shared.writeInteger("Form1", "Left", 1);
    ASSERT_TRUE(shared.updateFile());
    EXPECT_EQ(modeOf(dir.filePath("KdClock.ini")), 0644);

    // A file that exists keeps the mode its owner gave it.
    const QString existing = tree + "/folvex.ini";
    ASSERT_TRUE(writeFileAtomically(existing, "[Page]\r\n", FileAccess::Shared));
    // 0640 is neither the 0600 of a new private file nor the 0644 of a new shared one, so finding
    // it after the save shows that it was kept.
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0640), 0);
    IniFile list(existing, FileAccess::Private);
    list.writeInteger("Page", "1", 3);
    ASSERT_TRUE(list.updateFile());
    EXPECT_EQ(modeOf(existing), 0640);
    // And a folder that exists keeps its mode too.
    ASSERT_EQ(::chmod(QFile::encodeName(tree).constData(), 0750), 0);
    // Folders that are already there count as success, not as an error.
    ASSERT_TRUE(makeFolders(tree, FileAccess::Private));
    EXPECT_EQ(modeOf(tree), 0750);
}

namespace {

// Everything in folder, hidden files too.
QStringList entriesOf(const QString& folder)
{
    // Hidden is needed because the temporary names begin with a dot, and System because dangling
    // links and FIFOs are listed only with it.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The system's calls, as on a file system without unnamed files when unnamed is false; a save
// that reaches killAt is killed there (SIGKILL), one that reaches its rename runs atPublish first.
class TestCalls : public FileCalls {
public:
    // As they stand, these defaults pass every call on to the system; a test changes only the one
    // it needs.
    bool unnamed = true;
    bool inKernel = true;
    bool kill = false;
    // Counts only while kill is true.
    WriteStep killAt = WriteStep::Write;
    std::function<void()> atPublish;

    int openUnnamed(int dirfd, int flags, int mode) override
    {
        if (unnamed) return FileCalls::openUnnamed(dirfd, flags, mode);
        // The answer of a file system that has no unnamed files. errno is set because a failed
        // open tells its cause there.
        errno = EOPNOTSUPP;
        return -1;
    }
    qint64 copyRange(int from, int to, qint64 size) override
    {
        // A failure here makes the copy fall back to reading and writing the bytes itself.
        return inKernel ? FileCalls::copyRange(from, to, size) : -1;
    }
    int reach(const QString&, WriteStep step) override
    {
        // SIGKILL cannot be caught, so no destructor and no clean-up runs after it, just as when a
        // process is killed from outside.
        if (kill && step == killAt) ::raise(SIGKILL);
        // Runs just before the new file takes its place, when its contents are complete, so a test
        // can stop a save there. The 0 returned afterwards lets the step go on.
        if (step == WriteStep::Publish && atPublish) atPublish();
        return 0;
    }
};

using ScopedCalls = kd::testing::ScopedFileCalls;

}  // namespace

TEST(FileWriteDeathTest, ASaveKilledOnItsWayKeepsTheOldFileAndTheNextSaveClearsWhatItLeft)
{
    // An unnamed file disappears with its process. To replace a file it must first be linked under
    // a temporary name and then renamed, so only a kill between the two leaves something. A new
    // one is linked straight to its final name. A named file stands in the folder from the start,
    // so a kill leaves it at either step.
    const struct {
        const char* what;
        bool unnamed;
        bool existed;   // the save replaces a file
        WriteStep killAt;
        bool leftover;  // ".kd-new0" stands after the kill
    } rows[] = {
        {"unnamed file replacing one, killed at the write", true, true, WriteStep::Write, false},
        {"unnamed file replacing one, killed between its link and its rename", true, true, WriteStep::Publish, true},
        {"unnamed new file, killed as it takes its name", true, false, WriteStep::Publish, false},
        {"named file replacing one, killed at the write", false, true, WriteStep::Write, true},
        {"named file replacing one, killed before its rename", false, true, WriteStep::Publish, true},
        {"named new file, killed at the write", false, false, WriteStep::Write, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("KdClock.ini");
        if (row.existed) {
            ASSERT_TRUE(writeFileAtomically(path, "old", FileAccess::Shared));
        }
        // What no save may take away: the user's own copies (one named as the temporary files of
        // other programs' saves are), names near the temporary ones, a link where one would be.
        ASSERT_TRUE(kd::testing::writeFile(dir.filePath("KdClock.ini.backup"), "mine"));
        ASSERT_TRUE(kd::testing::writeFile(dir.filePath("KdClock.ini.XqTzRw"), "mine"));
        ASSERT_TRUE(kd::testing::writeFile(dir.filePath(".kd-new"), "mine"));
        // The save below clears ".kd-new3" but must leave this name alone: a number behind the
        // prefix does not by itself make a file a temporary one.
        ASSERT_TRUE(kd::testing::writeFile(dir.filePath(".kd-new8"), "mine"));
        ASSERT_TRUE(QFile::link(dir.filePath("KdClock.ini.backup"), dir.filePath(".kd-new1")));
        // Taken before the kill, so both later comparisons show exactly what the saves added or
        // removed.
        const QStringList bystanders = entriesOf(dir.path());

        // The statement runs in a child process, so neither the calls set in it nor the kill touch
        // this one. _Exit(0) is reached only if the save was not killed, and the test then fails
        // because no signal ended the child.
        EXPECT_EXIT(
            {
                TestCalls calls;
                calls.unnamed = row.unnamed;
                calls.kill = true;
                calls.killAt = row.killAt;
                setFileCalls(&calls);
                writeFileAtomically(path, "new", FileAccess::Shared);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        // For a file that did not exist, the empty result alone proves little; the list of entries
        // below shows that no half-made file stands at the path.
        EXPECT_EQ(readAll(path), row.existed ? "old" : "");
        QStringList left = bystanders;
        if (row.leftover) left << ".kd-new0";
        // The name was added at the end, while entriesOf sorts by name, so the lists match only
        // after sorting.
        left.sort();
        EXPECT_EQ(entriesOf(dir.path()), left);

        // The next save of the file, on the same kind of file system, leaves nothing of its own,
        // of the killed one, or of one killed earlier while other saves held the first names. (A
        // new file made unnamed leaves no name behind, and looks for none.)
        if (row.existed || !row.unnamed) {
            ASSERT_TRUE(kd::testing::writeFile(dir.filePath(".kd-new3"), "half a save"));
        }
        // kill is false in this new object, so this save runs to its end. It is declared before
        // scoped and so outlives it.
        TestCalls calls;
        calls.unnamed = row.unnamed;
        ScopedCalls scoped(&calls);
        ASSERT_TRUE(writeFileAtomically(path, "next", FileAccess::Shared));
        EXPECT_EQ(readAll(path), "next");
        QStringList after = bystanders;
        if (!row.existed) after << "KdClock.ini";
        after.sort();
        EXPECT_EQ(entriesOf(dir.path()), after);
        // ".kd-new1" is a link to this file, so a save that wrote through the link would have
        // changed it.
        EXPECT_EQ(readAll(dir.filePath("KdClock.ini.backup")), "mine");
    }
}

// A temporary file may be cleared only when no running save holds it. A child process is stopped
// just before its rename while this process saves the same path.
TEST(FileWrite, TheNewFileOfASaveRunningInAnotherProcessIsLeftAlone)
{
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed files" : "named files");
        QTemporaryDir dir;
        const QString path = dir.filePath("HKCU.txt");
        // The file has to exist: a new unnamed file would take its final name without a temporary
        // one, and there would be nothing for the parent to leave alone.
        ASSERT_TRUE(writeFileAtomically(path, "old", FileAccess::Private));
        // ready carries the child's word that it has reached its rename, go the parent's word to
        // continue. Each side closes the ends it does not use, so that a read ends when the other
        // side is gone.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child's save waits at its rename, whole under its temporary name, until the
            // parent says go (or goes away).
            ::close(ready[0]);
            ::close(go[1]);
            TestCalls calls;
            calls.unnamed = unnamed;
            calls.atPublish = [&] {
                char c = 0;
                // The read blocks until a byte comes or the parent's end is closed; both let the
                // save go on, so its result is not needed.
                if (::write(ready[1], &c, 1) == 1) (void)!::read(go[0], &c, 1);
            };
            setFileCalls(&calls);
            // _Exit skips the destructors, among them that of dir, which would remove the folder
            // while the parent still uses it. The exit code carries the result of the save to the
            // parent.
            std::_Exit(writeFileAtomically(path, "child", FileAccess::Private) ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        // Whatever happens below, the child is not left waiting.
        struct Reaper {
            // 0 once the child has been waited for, so that the destructor does not wait again.
            pid_t pid;
            int go, ready;
            // Runs also when an ASSERT leaves the test early. go must be closed before the wait:
            // the child may still be reading from it, and the two would then wait for each other.
            ~Reaper()
            {
                ::close(go);
                ::close(ready);
                if (pid > 0) ::waitpid(pid, nullptr, 0);
            }
        } reaper{child, go[1], ready[0]};

        char c = 0;
        // If the child ends before its rename, the pipe closes and the read gives 0, so the test
        // fails here and does not hang.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        const QStringList during = entriesOf(dir.path());
        EXPECT_EQ(during, (QStringList{".kd-new0", "HKCU.txt"}));

        // This process saves the same file meanwhile, beside the child's new file.
        TestCalls calls;
        calls.unnamed = unnamed;
        ScopedCalls scoped(&calls);
        // atPublish is not set in this process, so its save goes through without waiting, although
        // the first temporary name is taken by the child.
        EXPECT_TRUE(writeFileAtomically(path, "parent", FileAccess::Private));
        EXPECT_EQ(readAll(path), "parent");
        // Unchanged entries mean two things: the parent's own temporary file is gone, and the
        // child's is still there.
        EXPECT_EQ(entriesOf(dir.path()), during);

        ASSERT_EQ(::write(go[1], "g", 1), 1);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        reaper.pid = 0;
        // The child's rename must still succeed although the file at the path was replaced in the
        // meantime.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readAll(path), "child");  // the save that ends last wins, whole
        EXPECT_EQ(entriesOf(dir.path()), QStringList{"HKCU.txt"});
        EXPECT_EQ(modeOf(path), 0600);
    }
}

TEST(FileWrite, ModesOfNewAndReplacedFiles)
{
    // A mode of -1 leaves the choice to the access or to the old file. A mode that is given is cut
    // by the umask and takes the place of the old file's: 0777 under 022 gives 0755, and 0666
    // under 002 gives 0664, even over a file with 0755.
    const struct {
        const char* what;
        mode_t umask;
        int existing;  // the old file's mode, -1 for none
        FileAccess access;
        int mode;
        int expected;
    } rows[] = {
        {"new, shared", 022, -1, FileAccess::Shared, -1, 0644},
        {"new, shared, strict umask", 077, -1, FileAccess::Shared, -1, 0600},
        {"new, private, whatever the umask", 0, -1, FileAccess::Private, -1, 0600},
        {"an existing file keeps its mode", 022, 0640, FileAccess::Private, -1, 0640},
        {"a program", 022, -1, FileAccess::Shared, 0777, 0755},
        {"a program, strict umask", 077, -1, FileAccess::Shared, 0777, 0700},
        {"a program over a world-writable one", 022, 0777, FileAccess::Shared, 0777, 0755},
        {"data over a program, group umask", 002, 0755, FileAccess::Shared, 0666, 0664},
    };
    // Each row must give the same mode whether the new file was first made without a name or with
    // one.
    for (bool unnamed : {true, false}) {
        TestCalls calls;
        calls.unnamed = unnamed;
        ScopedCalls scoped(&calls);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (unnamed ? ", unnamed files" : ", named files"));
            QTemporaryDir dir;
            const QString path = dir.filePath("file");
            if (row.existing >= 0) {
                ASSERT_TRUE(kd::testing::writeFile(path, "old"));
                // chmod is not cut by the umask, so the old file has exactly the mode in the row,
                // even 0777.
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(row.existing)), 0);
            }
            // Set only after the folder and the old file are made, so it bears on the save alone.
            kd::testing::ScopedUmask umask(row.umask);
            WriteOptions options;
            options.access = row.access;
            options.mode = row.mode;
            ASSERT_TRUE(writeFileAtomically(path, "new", options));
            EXPECT_EQ(modeOf(path), row.expected);
            EXPECT_EQ(readAll(path), "new");
        }
    }
}

TEST(FileWrite, WhatStandsAtThePathIsFollowedReplacedOrRefusedAsAsked)
{
    enum Standing { Link, DanglingLink, LinkToFolder, Fifo, Folder };
    const struct {
        const char* what;
        AtPath at;
        Standing standing;
        // An errno value, whose text must then be the reason given.
        int error;             // 0: written
        bool pathIsLink;       // the path is still a link afterwards
        // Null where the target is no file to be read; it is then not checked.
        const char* target;    // what the link's target holds afterwards
    } rows[] = {
        {"a link is followed", AtPath::FollowLink, Link, 0, true, "new"},
        {"a dangling link makes its target", AtPath::FollowLink, DanglingLink, 0, true, "new"},
        {"a link is replaced, its target left alone", AtPath::ReplaceLink, Link, 0, false, "old"},
        {"a link is refused", AtPath::RegularOnly, Link, EEXIST, true, "old"},
        {"a link to a folder is no file", AtPath::FollowLink, LinkToFolder, EISDIR, true, nullptr},
        {"a FIFO is replaced", AtPath::ReplaceLink, Fifo, 0, false, nullptr},
        {"a FIFO is refused", AtPath::RegularOnly, Fifo, EEXIST, false, nullptr},
        {"a folder is never replaced", AtPath::ReplaceLink, Folder, EISDIR, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("entry");
        const QString target = dir.filePath("target");
        switch (row.standing) {
        // Link writes the target and then shares the next case, which makes the link; DanglingLink
        // makes the same link without a target.
        case Link: ASSERT_TRUE(kd::testing::writeFile(target, "old")); [[fallthrough]];
        case DanglingLink: ASSERT_TRUE(QFile::link(target, path)); break;
        case LinkToFolder: ASSERT_TRUE(QDir().mkdir(target) && QFile::link(target, path)); break;
        case Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        case Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
        }
        WriteOptions options;
        options.atPath = row.at;
        QString why;
        EXPECT_EQ(writeFileAtomically(path, "new", options, &why), row.error == 0);
        // After a successful write the reason stays empty.
        EXPECT_EQ(why, row.error ? fileErrorText(row.error) : QString());
        EXPECT_EQ(QFileInfo(path).isSymLink(), row.pathIsLink);
        if (row.target) {
            EXPECT_EQ(readAll(target), row.target);
        }
        // Only written rows are read back: opening a refused FIFO would block, since nobody writes
        // to it. The path reads as "new" both when the link was followed and when it was replaced.
        if (row.error == 0) {
            EXPECT_EQ(readAll(path), "new");
        }
        // Neither a write nor a refusal may leave a temporary file.
        EXPECT_FALSE(entriesOf(dir.path()).join(' ').contains("kd-new"));
    }
}

namespace {

struct Shape {
    const char* what;
    // May lie beyond the last data, and the file then ends in a hole.
    qint64 size;
    QList<QPair<qint64, QByteArray>> data;  // bytes at offsets; the rest is holes
};

// Counts the space taken on the disk in units of 512 bytes, not the length of the file, so holes
// do not count. -1 if the file cannot be examined.
qint64 blocksOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) : -1;
}

}  // namespace

TEST(FileWrite, ACopyKeepsItsBytesAndLeavesItsHolesOut)
{
    constexpr qint64 MiB = 1024 * 1024;
    const QByteArray page(4096, 'd');
    // The offset 5 MiB + 5 puts data across the boundary of a block. The one of 64 MiB - 3 puts 3
    // bytes before the 64 MiB mark and 4093 after it, so a copy that works in pieces has to join
    // them without loss.
    const Shape shapes[] = {
        {"data, a hole, data, a hole at the end", 8 * MiB, {{0, page}, {5 * MiB + 5, page}}},
        {"nothing but a hole", 8 * MiB, {}},
        {"data across a piece's end", 65 * MiB, {{64 * MiB - 3, page}}},
        {"empty", 0, {}},
        {"no holes", 3 * 4096 + 1, {{0, page + page + page + "e"}}},
    };
    // The file systems a home folder lies on here: ext4 below the temporary folder, tmpfs.
    QStringList roots{QDir::tempPath()};
    // Left out where this folder does not exist, so the test still runs with the temporary folder
    // alone.
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir()) roots << QStringLiteral("/dev/shm");
    for (const QString& root : roots) {
        for (bool inKernel : {true, false}) {
            TestCalls calls;
            calls.inKernel = inKernel;
            ScopedCalls scoped(&calls);
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(root, inKernel ? "copy_file_range" : "read and write", shape.what)
                                 .toStdString());
                // Made below the root under test, so that both the original and the copy lie on
                // that file system.
                QTemporaryDir dir(root + QStringLiteral("/kd-copy-XXXXXX"));
                ASSERT_TRUE(dir.isValid());
                const QString from = dir.filePath("from"), to = dir.filePath("to");
                {
                    QFile f(from);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    // Writing after a seek beyond the end leaves a hole in between.
                    for (const auto& [at, bytes] : shape.data) ASSERT_TRUE(f.seek(at) && f.write(bytes) == bytes.size());
                    // Stretches the file to its full size with a hole at the end; for the shape
                    // without data this makes the whole file. The block then closes it, so that
                    // everything is written before the copy reads it.
                    ASSERT_TRUE(f.resize(shape.size));
                }
                // The copy has to replace these bytes entirely; with the empty shape nothing of
                // them may remain.
                ASSERT_TRUE(kd::testing::writeFile(to, "old"));
                QString why;
                ASSERT_TRUE(copyFileAtomically(from, to, WriteOptions{}, &why)) << why.toStdString();
                EXPECT_EQ(QFileInfo(to).size(), shape.size);
                // Compared inside EXPECT_TRUE so that a failure does not print many megabytes.
                EXPECT_TRUE(readAll(to) == readAll(from));
                // Holes stay holes: the copy takes no more of the disk than the original.
                EXPECT_LE(blocksOf(to), blocksOf(from) + 8);
                EXPECT_EQ(entriesOf(dir.path()), (QStringList{"from", "to"}));
            }
        }
    }
}

TEST(FileWrite, ACopyThatFailsSaysWhichSideAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString to = dir.filePath("to");
    ASSERT_TRUE(kd::testing::writeFile(to, "old"));
    ASSERT_TRUE(kd::testing::writeFile(dir.filePath("from"), "new"));
    QString why;
    bool readFailed = false;
    // The source is missing, so the failure is one of reading, and the old file at the target is
    // not touched.
    EXPECT_FALSE(copyFileAtomically(dir.filePath("missing"), to, WriteOptions{}, &why, &readFailed));
    EXPECT_TRUE(readFailed);
    EXPECT_EQ(why, fileErrorText(ENOENT));

    // Only the target fails here, while the source can be read, so the cause lies on the writing
    // side.
    setWriteFault([&](const QString& p) { return p == to ? ENOSPC : 0; });
    EXPECT_FALSE(copyFileAtomically(dir.filePath("from"), to, WriteOptions{}, &why, &readFailed));
    setWriteFault({});
    // The first copy left this true, so the second must have set it back itself.
    EXPECT_FALSE(readFailed);
    EXPECT_EQ(why, fileErrorText(ENOSPC));
    EXPECT_EQ(readAll(to), "old");
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"from", "to"}));
}

TEST(FileWrite, ANewFileMadeInPlaceGoesAgainWhenItsWriteFailsOrIsDropped)
{
    WriteOptions inPlace;
    // Bears only on a file that is not there yet; one that exists keeps its contents until the new
    // ones are complete.
    inPlace.newInPlace = true;
    for (const bool existed : {false, true}) {
        // The first fails while the bytes are written, the second when they are all there but the
        // file is not yet in place.
        for (const WriteStep step : {WriteStep::Write, WriteStep::Publish}) {
            SCOPED_TRACE(std::string(existed ? "replacing a file" : "a new file") +
                         (step == WriteStep::Write ? ", failing at the write" : ", failing before it is placed"));
            QTemporaryDir dir;
            const QString path = dir.filePath("prog");
            if (existed) {
                ASSERT_TRUE(kd::testing::writeFile(path, "old"));
            }
            setWriteFault([](const QString&) { return ENOSPC; }, step);
            QString why;
            EXPECT_FALSE(writeFileAtomically(path, "new", inPlace, &why));
            setWriteFault({});
            EXPECT_EQ(why, fileErrorText(ENOSPC));
            // A new file already stands at its final name while it is written, so the failed save
            // has to remove it; an old one must stay, with nothing beside it.
            EXPECT_EQ(entriesOf(dir.path()), existed ? QStringList{"prog"} : QStringList{});
            if (existed) {
                EXPECT_EQ(readAll(path), "old");
            }
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("prog");
    {
        // Goes out of scope without being finished, as when a program gives up a save halfway. Its
        // destructor then has to remove the file.
        FileWriter dropped(path, inPlace);
        ASSERT_TRUE(dropped.open() && dropped.write("half"));
        EXPECT_TRUE(QFileInfo::exists(path));  // made at its name from the start
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // The dropped attempt leaves nothing that hinders a later save at the same name.
    ASSERT_TRUE(writeFileAtomically(path, "whole", inPlace));
    EXPECT_EQ(readAll(path), "whole");
}
