// Letting go of mapped font files: only clean read-only file mappings lose their pages, they read
// the same afterwards, and a mapping holding anything written keeps it.

#include "FontPages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

using namespace kd::news;

namespace {

// Maps temporary files in several states, has the release function go through the process's own
// smaps, and then measures which mappings still hold pages in memory. The resident size is read
// back from smaps too, so the check rests on the kernel's count and not only on what the release
// reports. A second test checks by path alone which files count as fonts or font caches. The size
// here is 64 pages of 4096 bytes, or 256 kB in the units of smaps.
constexpr size_t kSize = 256 * 1024;

// The Rss, in kB, of the mapping that starts at address (-1: no such mapping).
qint64 residentKb(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    // smaps writes a mapping's range as start-end in hex, so the dash keeps a longer address with
    // the same first digits from matching.
    const QByteArray start = QByteArray::number(quintptr(address), 16) + '-';
    bool inside = false;
    // Files under /proc report no size, so the loop runs until readLine gives nothing.
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        // Tells a mapping's header from its fields: in a header the first space comes before the
        // first colon (the one in the device number), while in "Rss:  256 kB" the colon comes
        // first.
        if (line.contains('-') && line.indexOf(' ') > 0 && line.indexOf(' ') < line.indexOf(':'))
            inside = line.startsWith(start);
        else if (inside && line.startsWith("Rss:"))
            return line.mid(4).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray pattern()
{
    QByteArray bytes(int(kSize), Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes and would make all pages alike; i / 4096 shifts each
    // page by one, so byte 0 is 0 and byte 4096 is 1. A page that came back from the wrong place
    // would show.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

}  // namespace

TEST(FontPages, OnlyCleanReadOnlyMappingsOfTheFilesAskedForLoseTheirPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = pattern();

    struct Row {
        const char* name;
        const char* file;
        int protection;    // as mapped
        bool written;      // a byte written (then made read-only when protection has no write)
        bool letGo;
    };
    const Row rows[] = {
        {"a read-only font", "ipagp.ttf", PROT_READ, false, true},
        {"another file, read-only", "notes.txt", PROT_READ, false, false},
        {"a font mapped for writing, written", "w.ttf", PROT_READ | PROT_WRITE, true, false},
        {"a font written before it was made read-only", "c.otf", PROT_READ, true, false},
    };
    struct Mapped {
        const Row* row;
        char* at;
    };
    std::vector<Mapped> mapped;
    for (const Row& r : rows) {
        const QString path = dir.filePath(QLatin1String(r.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << r.name;
        f.close();
        // A read-only descriptor is enough even for the writable rows, because writes to a private
        // mapping go to the process's own copy and not to the file. The mapping also outlives the
        // closing of the descriptor.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << r.name;
        const int protection = r.written ? PROT_READ | PROT_WRITE : r.protection;
        auto* at = static_cast<char*>(::mmap(nullptr, kSize, protection, MAP_PRIVATE, fd, 0));
        ::close(fd);
        ASSERT_NE(at, MAP_FAILED) << r.name;
        if (r.written) {
            // Copies the second page into private memory. Dropping that copy would bring back the
            // file's byte, which is 185 here and not 'W'.
            at[5000] = 'W';
            // Leaves c.otf with the same permissions as the untouched font, so permissions alone
            // can't tell the two apart.
            if (!(r.protection & PROT_WRITE)) {
                ASSERT_EQ(::mprotect(at, kSize, PROT_READ), 0) << r.name;
            }
        }
        volatile char sum = 0;
        // Touches every page so that the whole mapping is resident before the release; the
        // volatile sum keeps the reads from being optimised away.
        for (size_t i = 0; i < kSize; i += 4096) sum = char(sum + at[i]);
        ASSERT_GE(residentKb(at), qint64(kSize / 1024)) << r.name;
        mapped.push_back({&r, at});
    }

    QFile smaps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(smaps.open(QIODevice::ReadOnly));
    // The slash and the folder test confine the release to this test's files, leaving alone any
    // fonts the process has mapped itself.
    const QString folder = dir.path() + QLatin1Char('/');
    const MappingRelease released =
        releaseMappedFiles(smaps, [&](const QString& path) { return path.startsWith(folder) && isFontFile(path); });
    // Only ipagp.ttf qualifies: notes.txt is turned down by its name, the other two because they
    // were written to.
    EXPECT_EQ(released.mappings, 1);
    EXPECT_EQ(released.residentKb, qint64(kSize / 1024));

    for (const Mapped& m : mapped) {
        const Row& r = *m.row;
        // The resident size has to be taken before the memcmp below, which reads the pages and so
        // brings them back in.
        if (r.letGo)
            EXPECT_EQ(residentKb(m.at), 0) << r.name;
        else
            EXPECT_GE(residentKb(m.at), qint64(kSize / 1024)) << r.name;
        // The same bytes as before, what was written included.
        QByteArray expected = bytes;
        if (r.written) expected[5000] = 'W';
        EXPECT_EQ(std::memcmp(m.at, expected.constData(), kSize), 0) << r.name;
        ::munmap(m.at, kSize);
    }
}

TEST(FontPages, FontFilesAndFontconfigCaches)
{
    struct Row {
        const char* path;
        bool font;
    };
    // The ending counts in either case but needs its dot. A cache needs both the fontconfig folder
    // and a name ending in ".cache-" with nothing but digits after it, so "cache-" and "cache-8a"
    // fail.
    const Row rows[] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.TTF", true},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", true},
        {"/usr/share/fonts/X11/misc/cursor.pcf", true},
        {"/var/cache/fontconfig/6cc790b63b123a6a96ee260fcdad32a9-le64.cache-8", true},
        {"/root/.cache/fontconfig/e13b20fdb08344e0e664864cc2ede53d-le64.cache-7", true},
        {"/var/cache/fontconfig/CACHEDIR.TAG", false},
        {"/var/cache/other/x-le64.cache-8", false},
        {"/var/cache/fontconfig/x-le64.cache-", false},
        {"/var/cache/fontconfig/x-le64.cache-8a", false},
        {"/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2", false},
        {"/usr/share/fonts/truetype/ttf", false},
    };
    for (const Row& r : rows) EXPECT_EQ(isFontFile(QString::fromUtf8(r.path)), r.font) << r.path;
}
