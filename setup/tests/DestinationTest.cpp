/*
 * Runs tables of paths and sizes through the checks made on a destination folder: whether its path
 * is well formed and whether its file system has room. UpdateSpaceLabels takes the free space from
 * a callback, so its rows need no real disk and can also show whether the callback ran at all.
 * DiskFree is tried on a real temporary folder, and its -1 is the answer the label table feeds in
 * for a path that cannot be asked.
 */
#include "Destination.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kd::setup;

namespace {

// Fills a number out to its field of 25 characters: 19 blanks before 20,480, 22 before 989, 24
// before a single digit.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

TEST(SpaceLabels, Table)
{
    const qint64 MB = 1024 * 1024;
    // The state follows the bytes, not the rounded texts: with 0 bytes free and 1 needed both
    // labels say 0 KB, yet the state is SpaceNone. The uninstaller counts towards the need:
    // 1,000,000 bytes are 976 whole KB, and its 13 KB make 989.
    const struct {
        const char* what;
        QString path;
        qint64 free;  // what the file system answers
        quint64 need;
        qint64 uninstaller;
        int state;
        bool red;
        QString freeText, needText;
    } rows[] = {
        {"enough", "/opt/soft", 20 * MB, 1000000, 13 * 1024, SpaceEnough, false,
         "空き容量：  " + blanks(19) + "20,480 KB", "必要容量：  " + blanks(22) + "989 KB"},
        {"uninstaller rounded up to a whole KB", "/opt/soft", 20 * MB, 0, 1, SpaceEnough, false,
         "空き容量：  " + blanks(19) + "20,480 KB", "必要容量：  " + blanks(24) + "1 KB"},
        {"too little", "/opt/soft", 1000, 5000, 0, SpaceShort, true,
         "空き容量：  " + blanks(24) + "0 KB", "必要容量：  " + blanks(24) + "4 KB"},
        {"cannot be asked", "/nowhere", -1, 1, 0, SpaceShort, true,
         "空き容量：  " + blanks(24) + "0 KB", "必要容量：  " + blanks(24) + "0 KB"},
        {"full", "/opt/soft", 0, 1, 0, SpaceNone, true,
         "空き容量：  " + blanks(24) + "0 KB", "必要容量：  " + blanks(24) + "0 KB"},
        {"relative: not asked", "soft", 20 * MB, 1, 0, SpaceNone, true,
         "空き容量：  " + blanks(24) + "0 KB", "必要容量：  " + blanks(24) + "0 KB"},
        {"nothing needed", "soft", 20 * MB, 0, 0, SpaceEnough, false,
         "空き容量：  " + blanks(24) + "0 KB", "必要容量：  " + blanks(24) + "0 KB"},
        {"exactly enough", "/opt/soft", 4096, 4096, 0, SpaceEnough, false,
         "空き容量：  " + blanks(24) + "4 KB", "必要容量：  " + blanks(24) + "4 KB"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Stays empty unless the callback runs, which is how the last check of the loop tells that
        // a relative path was not asked.
        QString asked;
        const SpaceLabels l = UpdateSpaceLabels(r.path, r.need, r.uninstaller, [&](const QString& p) {
            asked = p;
            return r.free;
        });
        EXPECT_EQ(l.state, r.state);
        EXPECT_EQ(l.red, r.red);
        EXPECT_EQ(l.freeText, r.freeText);
        EXPECT_EQ(l.needText, r.needText);
        EXPECT_EQ(l.freeText.size(), l.needText.size());  // the numbers line up
        EXPECT_EQ(asked, r.path.startsWith('/') ? r.path : QString());
    }
}

TEST(SpaceLabels, DiskFreeAsksTheNearestExistingFolder)
{
    QTemporaryDir dir;
    const qint64 here = DiskFree(dir.path());
    EXPECT_GT(here, 0);
    // A destination not made yet is on the file system of its nearest existing folder.
    const qint64 deeper = DiskFree(dir.path() + "/not/made/yet");
    EXPECT_GT(deeper, 0);
    // Other processes may write to the disk between the two calls, so the figures need not be
    // equal.
    EXPECT_LT(std::abs(deeper - here), 64 * 1024 * 1024);
    EXPECT_EQ(DiskFree("relative/path"), -1);
    EXPECT_EQ(DiskFree(""), -1);
}

TEST(FolderPath, Table)
{
    // An empty part, "." or ".." between slashes refuses the whole path, while "..." and ".hidden"
    // are ordinary names. One slash at the end is allowed.
    const struct {
        QString path;
        bool valid;
    } rows[] = {
        {"/home/user/.local/opt/ソフト", true},  // the default root has a full stop
        {"/opt/Soft 1.0", true},
        {"/opt/表", true},                        // a trail byte 0x5C is no delimiter
        {"/opt/soft/", true},
        {"/", true},
        {"", false},
        {"opt/soft", false},                      // not absolute
        {"~/opt/soft", false},
        {"//server/share", false},
        {"/opt//soft", false},
        {"/opt/./soft", false},
        {"/opt/../etc/soft", false},
        {"/opt/soft/..", false},
        {"/opt/.", false},
        {"/opt/...", true},
        {"/opt/.hidden", true},
        {"/opt/a*b", false},
        {"/opt/a?b", false},
        {"/opt/a\"b", false},
        {"/opt/a<b", false},
        {"/opt/a>b", false},
        {"/opt/a|b", false},
        {"/opt/a:b", false},
        {"C:\\Program Files\\Soft", false},
        {"/opt/a\\b", false},
        {"/opt/a\tb", false},
        {"/opt/a\nb", false},
        {QString("/opt/a") + QChar(0x7F), false},
        {"/opt/soft\U0001F600", true},            // the install log writes it in its own form
        {"/home/josé/.local/opt/ソフト", true},
    };
    for (const auto& r : rows) EXPECT_EQ(IsValidFolderPath(r.path), r.valid) << r.path.toStdString();
}

}  // namespace
