// The trash's small files read from bytes: .trashinfo, directorysizes and the mount table.

#include "TrashFiles.h"

#include <gtest/gtest.h>

using namespace kd::shell;

TEST(TrashInfoFile, ReadsPathAndDate)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* path;  // nullptr: not a trash info
        QDateTime date;
    };
    // The file's date has no time zone, and this value is likewise made without one.
    const QDateTime date(QDate(2004, 8, 31), QTime(22, 32, 8));
    // A missing or malformed date does not spoil an entry: those rows expect a default, invalid
    // QDateTime. A missing, empty or NUL-containing path does, and so does a first group that is
    // not Trash Info.
    const Row rows[] = {
        {"plain", "[Trash Info]\nPath=/home/a/foo.txt\nDeletionDate=2004-08-31T22:32:08\n", "/home/a/foo.txt", date},
        {"percent-encoded, relative, CR LF", "[Trash Info]\r\nPath=foo/bar%20baz/%E6%97%A5%E8%A8%98.txt\r\n",
         "foo/bar baz/日記.txt", {}},
        {"comments, blank lines and spaces", "# made by hand\n\n[Trash Info]\n Path = /x \n", "/x", {}},
        {"a second group does not count", "[Trash Info]\nPath=/a\n[Other]\nPath=/b\nDeletionDate=2004-08-31T22:32:08\n",
         "/a", {}},
        {"the first Path wins", "[Trash Info]\nPath=/a\nPath=/b\n", "/a", {}},
        {"malformed date", "[Trash Info]\nPath=/a\nDeletionDate=yesterday\n", "/a", {}},
        {"no header", "Path=/a\n", nullptr, {}},
        {"another group first", "[Desktop Entry]\nPath=/a\n[Trash Info]\nPath=/b\n", nullptr, {}},
        {"no path", "[Trash Info]\nDeletionDate=2004-08-31T22:32:08\n", nullptr, {}},
        {"empty path", "[Trash Info]\nPath=\n", nullptr, {}},
        {"NUL hidden in the path", "[Trash Info]\nPath=/a%00b\n", nullptr, {}},
        {"empty", "", nullptr, {}},
    };
    for (const Row& r : rows) {
        const auto info = parseTrashInfo(r.bytes);
        if (!r.path) {
            EXPECT_FALSE(info) << r.name;
            continue;
        }
        ASSERT_TRUE(info) << r.name;
        // Both sides are bytes with percent-encoding already undone; as QString a mismatch is
        // readable in the test's output.
        EXPECT_EQ(QString::fromUtf8(info->path), QString::fromUtf8(r.path)) << r.name;
        EXPECT_EQ(info->deletionDate, r.date) << r.name;
    }
    // The info in front is valid and 21 bytes long, so the whole is 21 bytes over the limit. The
    // rest would be a comment line, which is otherwise skipped, so only the size can be the reason
    // for refusal.
    EXPECT_FALSE(parseTrashInfo("[Trash Info]\nPath=/a\n" + QByteArray(int(kMaxTrashInfoBytes), '#')));
}

TEST(DirectorySizesFile, ReadsValidLinesAndWritesThemBack)
{
    // Of the nine lines three are valid. The others have a size that is no number, a negative
    // time, no name, the name "..", a name that decodes to a/b, or nothing at all. A bad line is
    // skipped without losing those after it.
    const QByteArray bytes = "4096 1086905528 photos\n"
                             "12 1086905529 with%20space%0Aand%25\n"
                             "x 1 bad-size\n"
                             "1 -2 negative\n"
                             "5 6\n"
                             "7 8 ..\n"
                             "7 8 a%2Fb\n"
                             "\n"
                             "3 4 %E6%97%A5%E8%A8%98\r\n";
    const QList<DirectorySize> entries = parseDirectorySizes(bytes);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], (DirectorySize{4096, 1086905528, "photos"}));
    // %20, %0A and %25 decode to a space, a line break and a percent sign.
    EXPECT_EQ(entries[1], (DirectorySize{12, 1086905529, "with space\nand%"}));
    EXPECT_EQ(entries[2], (DirectorySize{3, 4, QByteArray("日記")}));

    // Spaces, line breaks, percent signs and bytes beyond ASCII are encoded again, so each entry
    // stays on one line with three fields. The CR of the last line is not written back.
    const QByteArray written = formatDirectorySizes(entries);
    EXPECT_EQ(written, QByteArray("4096 1086905528 photos\n12 1086905529 with%20space%0Aand%25\n"
                                  "3 4 %E6%97%A5%E8%A8%98\n"));
    EXPECT_EQ(parseDirectorySizes(written), entries);
    // A name that cannot stand in files/ is never written.
    EXPECT_EQ(formatDirectorySizes({{1, 2, "a/b"}, {1, 2, ".."}, {1, 2, ""}}), QByteArray());
}

TEST(MountTable, TopFoldersOfRealFileSystems)
{
    // The fields are device, mount point, type and options. The table writes special characters in
    // octal: \040 is 32, a space; \011 is 9, a tab; \134 is 92, a backslash.
    const QByteArray mounts = "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "sysfs /sys sysfs rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/sdb1 /media/a/USB\\040STICK vfat rw 0 0\n"
                              "/dev/sdb2 /media/a/tab\\011and\\134slash ext4 rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              "garbage\n"
                              "x relative ext4 rw 0 0\n";
    // Points come in the order of the table, and the second line for / adds nothing. proc, sysfs
    // and cgroup2 hold no user files and are left out, while tmpfs stays. A line with too few
    // fields or a relative mount point is skipped.
    EXPECT_EQ(parseMountPoints(mounts),
              (QStringList{"/", "/tmp", "/media/a/USB STICK", "/media/a/tab\tand\\slash"}));
}
