// The backup: what it copies, two backups on one day, links, and failures with their messages.
#include "DiaryBackup.h"
#include "DiaryTree.h"
#include "FileWrite.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(first.ok) << first.error.toStdString();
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
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.files, 6);
    EXPECT_EQ(readFile(exe + "Backup240507/20240506/Diary1.ini"), readFile(data + "/20240506/Diary1.ini"));
    EXPECT_TRUE(QFile::exists(exe + "Backup240507/20240506/旅行.ini"));  // stays in the backup
    EXPECT_TRUE(QFile::exists(exe + "Backup240507/20240508/folvex.ini"));
    EXPECT_NE(treeListing(exe + "Backup240507"), firstCopy);

    // Another day's backup goes beside it; no backup holds another.
    BackupResult next = backupDiary(exe, day.addDays(1));
    ASSERT_TRUE(next.ok);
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
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507/linked-folder"));
    EXPECT_FALSE(QFileInfo::exists(exe + "Backup240507/20240506/linked.ini"));
    EXPECT_FALSE(QFileInfo(exe + "Backup240507/20240506/Diary1.ini").isSymLink());
    EXPECT_EQ(readFile(exe + "Backup240507/20240506/Diary1.ini"), readFile(data + "/20240506/Diary1.ini"));
    EXPECT_EQ(readFile(outside.filePath("victim.txt")), "untouched");

    // A linked folder in the backup stops it before anything is written there.
    QDir(exe + "Backup240507/20240507").removeRecursively();
    ASSERT_TRUE(QFile::link(outside.path(), exe + "Backup240507/20240507"));
    result = backupDiary(exe, day);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("バックアップ先の %1 はフォルダではありません。").arg(exe + "Backup240507/20240507"));
    EXPECT_FALSE(QFile::exists(outside.filePath("Diary1.ini")));
    EXPECT_FALSE(QFile::exists(outside.filePath("folvex.ini")));
}

TEST_F(Backup, FailuresStopTheBackupWithAMessageThatSaysWhatAndWhere)
{
    // Where the backup folder belongs there is a file.
    writeFile(exe + "Backup240507", "not a folder");
    BackupResult result = backupDiary(exe, day);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(backupReport(result),
              QStringLiteral("バックアップできませんでした。\r\nバックアップ先の %1 はフォルダではありません。\r\nバックアップ先: %2")
                  .arg(exe + "Backup240507", exe + "Backup240507/"));
    QFile::remove(exe + "Backup240507");

    // A disk that fills up at the third file.
    int writes = 0;
    kd::setWriteFault([&](const QString&) { return ++writes == 3 ? ENOSPC : 0; });
    result = backupDiary(exe, day);
    kd::setWriteFault({});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.files, 2);
    EXPECT_TRUE(result.error.endsWith(QStringLiteral(" に書き込めません。\nディスクの空き容量が足りません。")))
        << result.error.toStdString();

    // A disk that damages what it writes: the check finds it.
    struct DamagingDisk : kd::FileCalls {
        qint64 copyRange(int, int, qint64) override { return -1; }
        qint64 write(int fd, const char* bytes, qint64 size) override
        {
            return FileCalls::write(fd, bytes, size / 2 + 1) < 0 ? -1 : size;
        }
    } damaging;
    kd::setFileCalls(&damaging);
    result = backupDiary(exe, day);
    kd::setFileCalls(nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.files, 2);  // the two whole copies of the attempt before are left as they are
    EXPECT_TRUE(result.error.endsWith(QStringLiteral(" のコピーが元のファイルと一致しません。"))) << result.error.toStdString();
}
