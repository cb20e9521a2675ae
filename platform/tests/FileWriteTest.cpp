// Whole-file writes: the cause of a failure in the user's words, new private files and folders
// for the owner alone, and the seam that lets tests meet a full disk or a read-only file.
#include "FileWrite.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>

using namespace kd;

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The umask most desktops run with, for the length of a test.
class Umask022 {
public:
    Umask022() : old_(::umask(022)) {}
    ~Umask022() { ::umask(old_); }

private:
    mode_t old_;
};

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
        setWriteFault([&](const QString& p) { return p == path ? error : 0; });
        QString why;
        EXPECT_FALSE(writeFileAtomically(path, "new", FileAccess::Shared, &why));
        EXPECT_EQ(why, fileErrorText(error));
        // Other files are written as usual.
        EXPECT_TRUE(writeFileAtomically(dir.filePath("other.ini"), "x", FileAccess::Shared));
        setWriteFault({});
        EXPECT_EQ(readAll(path), "old");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"folvex.ini", "other.ini"}));
    EXPECT_TRUE(writeFileAtomically(path, "new", FileAccess::Shared));
    EXPECT_EQ(readAll(path), "new");
}

TEST(FileWrite, PrivateFilesAndFoldersAreTheOwnersAloneAndExistingOnesKeepTheirMode)
{
    Umask022 umask;
    QTemporaryDir dir;
    const QString tree = dir.filePath("Diary/20060315");
    ASSERT_TRUE(makeFolders(tree, FileAccess::Private));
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
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0640), 0);
    IniFile list(existing, FileAccess::Private);
    list.writeInteger("Page", "1", 3);
    ASSERT_TRUE(list.updateFile());
    EXPECT_EQ(modeOf(existing), 0640);
    // And a folder that exists keeps its mode too.
    ASSERT_EQ(::chmod(QFile::encodeName(tree).constData(), 0750), 0);
    ASSERT_TRUE(makeFolders(tree, FileAccess::Private));
    EXPECT_EQ(modeOf(tree), 0750);
}
