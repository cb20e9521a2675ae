// The backup: what it copies, two backups on one day, links, failures with their messages and
// what they leave, its progress and its stop, and the room it needs on a disk of its own.
#include "DiaryBackup.h"
#include "DiaryTree.h"
#include "FileWrite.h"
#include "SmallDisk.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

using namespace kd::diary;
using namespace kd::diary::testing;

namespace {

int mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        exe = dir.path() + "/";
        data = exe + "Diary";
        writeFile(data + "/folvex.ini", "[CurrentFolder]\r\n1=20240507\\\r\n\r\n");
        writePageList(data, "20240506", {"Diary1", "旅行"});
        writePage(data, "20240506", "Diary1", {"一行目", "二行目"});
        writePage(data, "20240506", "旅行", {"京都"});
        writePageList(data, "20240507", {"Diary1"});
        writeFile(data + "/20240507/Diary1.ini", QByteArray("[Picture]\r\n1=/home/me/photo.jpg\r\n", 33));
    }
    QTemporaryDir dir;
    QString exe, data;
    const QDate day{2024, 5, 7};
};

}  // namespace

TEST(BackupNames, FolderOfTheDay)
{
    EXPECT_EQ(backupFolderName(QDate(2024, 5, 7)), "Backup240507");
    EXPECT_EQ(backupFolderName(QDate(2000, 1, 2)), "Backup000102");
    EXPECT_EQ(backupFolderName(QDate(2099, 12, 31)), "Backup991231");
}

TEST_F(Backup, TwoBackupsOnOneDayCopyIntoOneFolderAndKeepWhatTheDiaryLost)
{
    BackupResult first = backupDiary(exe, day);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.folder, exe + "Backup240507/");
    EXPECT_EQ(first.files, 6);
    EXPECT_EQ(treeListing(exe + "Backup240507"), treeListing(data));
    EXPECT_EQ(backupReport(first), exe + QStringLiteral("Backup240507/\r\nにテキストデータをバックアップしました\r\n"
                                                        "※画像データはこのソフトのバックアップ対象ではありません"));
    EXPECT_EQ(mode(exe + "Backup240507"), 0700);
    EXPECT_EQ(mode(exe + "Backup240507/20240506"), 0700);
    EXPECT_EQ(mode(exe + "Backup240507/20240506/Diary1.ini"), 0600);

    // The diary changes: a page is deleted, another rewritten, a day added.
    const QStringList firstCopy = treeListing(exe + "Backup240507");
    QFile::remove(data + "/20240506/旅行.ini");
    writePage(data, "20240506", "Diary1", {"書き直し"});
    writePageList(data, "20240508", {"Diary1"});
    BackupResult second = backupDiary(exe, day);
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(second.files, 6);
    EXPECT_EQ(readFile(exe + "Backup240507/20240506/Diary1.ini"), readFile(data + "/20240506/Diary1.ini"));
    EXPECT_TRUE(QFile::exists(exe + "Backup240507/20240506/旅行.ini"));  // stays in the backup
    EXPECT_TRUE(QFile::exists(exe + "Backup240507/20240508/folvex.ini"));
    EXPECT_NE(treeListing(exe + "Backup240507"), firstCopy);

    // Another day's backup goes beside it; no backup holds another.
    BackupResult next = backupDiary(exe, day.addDays(1));
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(treeListing(exe + "Backup240508"), treeListing(data));
}

TEST_F(Backup, LinksAreNeverFollowed)
{
    QTemporaryDir outside;
    writeFile(outside.filePath("secret/key.txt"), "secret");
    writeFile(outside.filePath("victim.txt"), "untouched");
    // Links in the data folder are left out.
    ASSERT_TRUE(QFile::link(outside.filePath("secret"), data + "/linked-folder"));
    ASSERT_TRUE(QFile::link(outside.filePath("secret/key.txt"), data + "/20240506/linked.ini"));
    // A link in the backup where a copy goes is replaced, not written through.
    QDir().mkpath(exe + "Backup240507/20240506");
    ASSERT_TRUE(QFile::link(outside.filePath("victim.txt"), exe + "Backup240507/20240506/Diary1.ini"));

    BackupResult result = backupDiary(exe, day);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507/linked-folder"));
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507/20240506/linked.ini"));
    EXPECT_FALSE(QFileInfo(exe + "Backup240507/20240506/Diary1.ini").isSymLink());
    EXPECT_EQ(readFile(exe + "Backup240507/20240506/Diary1.ini"), readFile(data + "/20240506/Diary1.ini"));
    EXPECT_EQ(readFile(outside.filePath("victim.txt")), "untouched");

    // A linked folder in the backup stops it before anything is written there.
    QDir(exe + "Backup240507/20240507").removeRecursively();
    ASSERT_TRUE(QFile::link(outside.path(), exe + "Backup240507/20240507"));
    result = backupDiary(exe, day);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, QStringLiteral("バックアップ先の %1 はフォルダではありません。").arg(exe + "Backup240507/20240507"));
    EXPECT_FALSE(QFile::exists(outside.filePath("Diary1.ini")));
    EXPECT_FALSE(QFile::exists(outside.filePath("folvex.ini")));
}

TEST_F(Backup, FailuresStopTheBackupAndTakeBackWhatItMade)
{
    // Where the backup folder belongs there is a file: nothing is written.
    writeFile(exe + "Backup240507", "not a folder");
    BackupResult result = backupDiary(exe, day);
    EXPECT_EQ(result.outcome, BackupOutcome::Refused);
    EXPECT_EQ(backupReport(result),
              QStringLiteral("バックアップできませんでした。\r\nバックアップ先の %1 はフォルダではありません。\r\n"
                             "何も書き込んでいません。\r\nバックアップ先: %2")
                  .arg(exe + "Backup240507", exe + "Backup240507/"));
    QFile::remove(exe + "Backup240507");
    const QStringList before = treeListing(exe);

    // A disk that fills up at the third file: the two copies made and their folders go again.
    BackupControl inOrder;
    inOrder.workers = 1;
    int writes = 0;
    kd::setWriteFault([&](const QString&) { return ++writes == 3 ? ENOSPC : 0; });
    result = backupDiary(exe, day, inOrder);
    kd::setWriteFault({});
    EXPECT_EQ(result.outcome, BackupOutcome::Failed);
    EXPECT_EQ(result.files, 2);
    EXPECT_TRUE(result.error.endsWith(QStringLiteral(" に書き込めません。\nディスクの空き容量が足りません。")))
        << result.error.toStdString();
    EXPECT_EQ(treeListing(exe), before);
    EXPECT_TRUE(backupReport(result).contains(QStringLiteral("\r\n書きかけのバックアップは削除しました。\r\n")))
        << backupReport(result).toStdString();

    // A disk that damages what it writes: the check finds it, and nothing is left.
    struct DamagingDisk : kd::FileCalls {
        qint64 copyRange(int, int, qint64) override { return -1; }
        qint64 write(int fd, const char* bytes, qint64 size) override
        {
            return FileCalls::write(fd, bytes, size / 2 + 1) < 0 ? -1 : size;
        }
    } damaging;
    kd::setFileCalls(&damaging);
    result = backupDiary(exe, day, inOrder);
    kd::setFileCalls(nullptr);
    EXPECT_EQ(result.outcome, BackupOutcome::Failed);
    EXPECT_EQ(result.files, 0);
    EXPECT_TRUE(result.error.endsWith(QStringLiteral(" のコピーが元のファイルと一致しません。"))) << result.error.toStdString();
    EXPECT_EQ(treeListing(exe), before);
}

TEST_F(Backup, AFailureBesideAnEarlierBackupKeepsItsFiles)
{
    ASSERT_TRUE(backupDiary(exe, day).ok());
    // Since then: one page rewritten (a copy to replace), one day added (copies to make).
    writePage(data, "20240506", "Diary1", {"書き直した一行目"});
    writePageList(data, "20240508", {"Diary1"});
    writePage(data, "20240508", "Diary1", {"新しい日"});
    const QStringList earlier = treeListing(exe + "Backup240507");

    // The disk fills up at the last copy to make, after the page rewritten was replaced.
    BackupControl inOrder;
    inOrder.workers = 1;
    int writes = 0;
    kd::setWriteFault([&](const QString&) { return ++writes == 3 ? ENOSPC : 0; });
    const BackupResult result = backupDiary(exe, day, inOrder);
    kd::setWriteFault({});
    ASSERT_EQ(result.outcome, BackupOutcome::Failed);
    EXPECT_FALSE(result.folderMade);
    EXPECT_EQ(result.replaced, 1);
    // What stood there stays, the page rewritten as copied now; the new day's folder is gone.
    EXPECT_EQ(readFile(exe + "Backup240507/20240506/Diary1.ini"), readFile(data + "/20240506/Diary1.ini"));
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507/20240508"));
    QStringList now = treeListing(exe + "Backup240507"), expected = earlier;
    expected.replaceInStrings(QRegularExpression("^20240506/Diary1.ini=.*"),
                              "20240506/Diary1.ini=" + QString::fromLatin1(readFile(data + "/20240506/Diary1.ini").toHex()));
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(backupReport(result).contains(
        QStringLiteral("このバックアップで作ったファイルは削除しました。前からあったバックアップのファイルは残っています"
                       "（うち 1 個は今回のコピーに置き換わっています）。")))
        << backupReport(result).toStdString();
}

TEST_F(Backup, ProgressAfterEachFileAndAStopTakenBetweenTwo)
{
    std::atomic<bool> stop{false};
    std::vector<std::pair<int, int>> seen;
    BackupControl watch;
    watch.stop = &stop;
    watch.workers = 1;
    watch.progress = [&](int done, int total) {
        seen.emplace_back(done, total);
        if (done == 4) stop.store(true);
    };
    const BackupResult stopped = backupDiary(exe, day, watch);
    EXPECT_EQ(stopped.outcome, BackupOutcome::Stopped);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}}));
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507"));
    EXPECT_TRUE(backupReport(stopped).startsWith(QStringLiteral("バックアップを中止しました。\r\n書きかけのバックアップは削除しました。")))
        << backupReport(stopped).toStdString();

    // With workers side by side, one call at a time, counting up.
    seen.clear();
    stop.store(false);
    watch.workers = 3;
    watch.progress = [&](int done, int total) { seen.emplace_back(done, total); };
    EXPECT_TRUE(backupDiary(exe, day, watch).ok());
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
}

// On a small disk of its own: the room the backup needs is looked at before it writes anything,
// copies already equal need none, and a disk that fills up while it copies is as full as before
// once it has failed.
class BackupOnASmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.isMounted()) GTEST_SKIP() << disk.why().toStdString();
        exe = disk.path() + "/";
        data = exe + "Diary";
        writeFile(data + "/folvex.ini", "[CurrentFolder]\r\n1=20240507\\\r\n\r\n");
        for (int d = 1; d <= 5; ++d) {
            const QString dayName = QStringLiteral("202405%1").arg(d, 2, 10, QLatin1Char('0'));
            writePageList(data, dayName, {"Diary1", "Diary2"});
            writePage(data, dayName, "Diary1", {QString(3000, QChar(0x6674))});  // 6 KB: two blocks
            writePage(data, dayName, "Diary2", {"短い"});
        }
    }
    SmallDisk disk{4 * 1024 * 1024};
    QString exe, data;
    const QDate day{2024, 5, 7};
};

TEST_F(BackupOnASmallDisk, TooLittleRoomStopsTheBackupBeforeItWritesAnything)
{
    // 5 days: 5 folders and 16 files of 21 blocks in all, with the room kept for saves.
    const qint64 needs = (5 + 21) * 4096 + kKeepFree;
    disk.fill("filler", needs - 4096);
    const QStringList before = treeListing(exe);
    const BackupResult result = backupDiary(exe, day);
    EXPECT_EQ(result.outcome, BackupOutcome::NoRoom);
    EXPECT_EQ(result.needed, needs + 4096);  // the backup folder itself
    EXPECT_EQ(result.available, disk.freeBytes());
    EXPECT_EQ(treeListing(exe), before);
    EXPECT_TRUE(backupReport(result).startsWith(QStringLiteral(
        "バックアップできませんでした。\r\nバックアップ先のディスクの空き容量が足りません。\r\nバックアップには 1.1 MB "
        "の空きが要りますが、")))
        << backupReport(result).toStdString();
    EXPECT_TRUE(backupReport(result).contains(QStringLiteral("\r\n何も書き込んでいません。\r\n")));

    // With room for it the same backup goes through.
    QFile::remove(exe + "filler");
    EXPECT_TRUE(backupDiary(exe, day).ok());
}

TEST_F(BackupOnASmallDisk, CopiesAlreadyEqualNeedNoRoom)
{
    ASSERT_TRUE(backupDiary(exe, day).ok());
    writePage(data, "20240503", "Diary2", {"書き直し"});
    // Room for what changed, not for another whole copy.
    disk.fill("filler", kKeepFree + 3 * 4096);
    const BackupResult again = backupDiary(exe, day);
    EXPECT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(readFile(exe + "Backup240507/20240503/Diary2.ini"), readFile(data + "/20240503/Diary2.ini"));
    // Another day's backup is a whole copy, which does not fit.
    EXPECT_EQ(backupDiary(exe, day.addDays(1)).outcome, BackupOutcome::NoRoom);
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240508"));
}

TEST_F(BackupOnASmallDisk, ADiskFilledMeanwhileIsAsFullAsBeforeOnceTheBackupFailed)
{
    // Another program fills the disk while the backup copies its third file; the copy fails on
    // the real disk, and what the backup made goes again.
    qint64 freeBefore = -1;
    std::atomic<int> writes{0};
    kd::setWriteFault([&](const QString&) {
        if (++writes == 3) {
            disk.fill("filler");
            freeBefore = disk.freeBytes();
        }
        return 0;
    });
    const qint64 atStart = disk.freeBytes();
    const BackupResult result = backupDiary(exe, day);
    kd::setWriteFault({});
    EXPECT_EQ(result.outcome, BackupOutcome::Failed);
    EXPECT_TRUE(result.error.endsWith(QStringLiteral("ディスクの空き容量が足りません。"))) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507"));
    EXPECT_TRUE(result.notRemoved.isEmpty());
    // Full but for what the two copies and their folder took, given back.
    EXPECT_GT(disk.freeBytes(), freeBefore);
    QFile::remove(exe + "filler");
    EXPECT_EQ(disk.freeBytes(), atStart);
}
