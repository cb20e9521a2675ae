// recently-used.xbel read from bytes, and cleared in a temporary home.

#include "RecentDocuments.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kd::shell;

namespace {

// The first address is percent-encoded UTF-8 and its bookmark has content. The second bookmark is
// a single empty element, so a reader that expects an info block would count one document instead
// of two.
const QByteArray kTwoDocuments =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <bookmark href=\"file:///home/u/%E6%97%A5%E8%A8%98.txt\" added=\"2026-05-04T10:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>\n"
    "    </metadata></info>\n"
    "  </bookmark>\n"
    "  <bookmark href=\"file:///home/u/photo.jpg\"/>\n"
    "</xbel>\n";

// ASSERT_TRUE returns from the function it stands in and needs that function to return void. A
// failed write therefore ends only this helper: the test is marked failed but goes on.
void write(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(kd::testing::writeFile(path, bytes)) << path.toStdString();
}

}  // namespace

TEST(RecentDocumentsList, ReadsTheBookmarks)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        int count;  // -1: not a list
    };
    const Row rows[] = {
        {"two documents", kTwoDocuments, 2},
        {"the empty list we write", emptyRecentDocuments(), 0},
        {"no bookmarks", "<xbel version=\"1.0\"></xbel>", 0},
        {"another root", "<html><bookmark href=\"x\"/></html>", -1},
        {"cut short", kTwoDocuments.left(kTwoDocuments.size() / 2), -1},
        {"not XML", "hello", -1},
        {"empty", "", -1},
    };
    for (const Row& r : rows) {
        // The result is optional. An unreadable list becomes -1 and an empty list 0, so the table
        // tells "no documents" apart from "not a list".
        const auto hrefs = readRecentBookmarks(r.bytes);
        EXPECT_EQ(hrefs ? int(hrefs->size()) : -1, r.count) << r.name;
    }
    // The address is handed back as it stands in the file, still percent-encoded.
    EXPECT_EQ(readRecentBookmarks(kTwoDocuments)->first(), QStringLiteral("file:///home/u/%E6%97%A5%E8%A8%98.txt"));
}

TEST(RecentDocumentsList, ClearedAtOnceKeepingTheFilesPermissions)
{
    kd::testing::TempHome home;
    const QString file = recentDocumentsFile();
    EXPECT_EQ(file, home.path(QStringLiteral("data")) + QStringLiteral("/recently-used.xbel"));

    // No list: nothing to clear, and none is made.
    ClearResult r = clearRecentDocuments(file);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(QFileInfo::exists(file));

    write(file, kTwoDocuments);
    // Mode 0600 is set before clearing, because a list written anew with default permissions could
    // come out readable to others.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    r = clearRecentDocuments(file);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(kd::testing::readFile(file), emptyRecentDocuments());
    // The mask 0777 drops the file type bits, so a regular file of mode 0100600 compares as 0600.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // still the owner's alone
    // The list is the one visible file in its folder afterwards, so a replacement written beside
    // it has to be gone by then.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"recently-used.xbel"});

    // Already empty: left alone.
    r = clearRecentDocuments(file);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.changed);

    // A damaged list is replaced by an empty one.
    write(file, "<xbel><bookmark href=");
    r = clearRecentDocuments(file);
    EXPECT_TRUE(r.changed);
    // An engaged optional holding no addresses is expected. A file that still could not be read
    // would give an empty optional, which does not equal an empty list.
    EXPECT_EQ(readRecentBookmarks(kd::testing::readFile(file)), QStringList());
}

TEST(RecentDocumentsList, AListThatCannotBeReplacedIsReported)
{
    kd::testing::TempHome home;
    // A folder where the list should be: it cannot be replaced by a file, and stays as it is.
    const QString file = recentDocumentsFile();
    // The folder is made with something inside it, so that neither replacing it with a file nor
    // removing it as an empty folder can succeed.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
    const ClearResult r = clearRecentDocuments(file);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
}
