// Letting go of mapped font files: which mappings smaps shows as releasable, that only clean
// read-only file mappings lose their pages and read the same afterwards, that a mapping holding
// anything written keeps it, and which files count as fonts.

#include "FontPages.h"
#include "ResidentMappings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <vector>

using namespace kd;
using kd::testing::residentKbAt;

namespace kd {
// Lets GoogleTest show ranges in hex, as smaps does, when two lists differ. It has to be in kd
// beside MappedRange, since it is found through the namespace of its argument. The stream is put
// back to decimal before the size is printed.
void PrintTo(const MappedRange& r, std::ostream* os)
{
    *os << std::hex << r.start << '-' << r.end << std::dec << ' ' << r.residentKb << " kB";
}
}  // namespace kd

namespace {

// 64 pages of 4096 bytes, which smaps counts as 256 kB when the whole mapping is in memory.
constexpr size_t kSize = 256 * 1024;

// Makes file contents in which no two pages are alike, so a page read back from the wrong offset
// would show.
QByteArray pattern()
{
    QByteArray bytes(int(kSize), Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes and would make all pages equal; i / 4096 shifts each
    // page by its number. Byte 0 is 0, while byte 4096 is 28672 + 1, whose low byte is 1.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

}  // namespace

// Works on real mappings of this process: one file per row is mapped, brought wholly into memory,
// offered for release through /proc/self/smaps, and then checked for both residency and contents.
TEST(FontPages, OnlyCleanReadOnlyMappingsOfTheFilesAskedForLoseTheirPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = pattern();

    struct Row {
        const char* name;
        // Relative to the temporary folder. It may hold a subfolder, because a fontconfig cache is
        // recognised by its folder as well as by its name.
        const char* file;
        int protection;    // as mapped
        int sharing;       // MAP_PRIVATE or MAP_SHARED
        bool written;      // a byte written (then made read-only when protection has no write)
        // Whether the mapping is expected to lose its pages.
        bool letGo;
    };
    // The first three rows go. notes.txt is refused by the filter; w.ttf and c.otf hold a byte
    // that is not in their files. c.otf ends with the same permissions as the first row, so only
    // its own written page can tell the two apart.
    const Row rows[] = {
        {"a read-only font", "ipagp.ttf", PROT_READ, MAP_PRIVATE, false, true},
        {"a font shared read-only", "s.ttc", PROT_READ, MAP_SHARED, false, true},
        {"a fontconfig cache, shared read-only as fontconfig maps it", "fontconfig/0a1b-le64.cache-8", PROT_READ,
         MAP_SHARED, false, true},
        {"another file, read-only", "notes.txt", PROT_READ, MAP_PRIVATE, false, false},
        {"a font mapped for writing, written", "w.ttf", PROT_READ | PROT_WRITE, MAP_PRIVATE, true, false},
        {"a font written before it was made read-only", "c.otf", PROT_READ, MAP_PRIVATE, true, false},
    };
    struct Mapped {
        const Row* row;
        char* at;
    };
    std::vector<Mapped> mapped;
    for (const Row& r : rows) {
        const QString path = dir.filePath(QLatin1String(r.file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << r.name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << r.name;
        f.close();
        // Read access is enough for the written rows too, because a private mapping does not carry
        // its changes back to the file. The mapping also outlives the descriptor, which is closed
        // right after.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << r.name;
        // A row that is written needs write access first, whatever protection it ends with.
        const int protection = r.written ? PROT_READ | PROT_WRITE : r.protection;
        auto* at = static_cast<char*>(::mmap(nullptr, kSize, protection, r.sharing, fd, 0));
        ::close(fd);
        ASSERT_NE(at, MAP_FAILED) << r.name;
        if (r.written) {
            // Byte 5000 lies in the second page. Writing to a private mapping gives the process
            // its own copy of that page, which smaps counts as Anonymous; dropping the copy would
            // bring the file's byte back.
            at[5000] = 'W';
            if (!(r.protection & PROT_WRITE)) {
                ASSERT_EQ(::mprotect(at, kSize, PROT_READ), 0) << r.name;
            }
        }
        // Reading one byte in every 4096 brings each page into memory, and volatile keeps the
        // reads from being optimised away. Unless the pages are resident now, finding none later
        // would prove nothing.
        volatile char sum = 0;
        for (size_t i = 0; i < kSize; i += 4096) sum = char(sum + at[i]);
        ASSERT_GE(residentKbAt(at), qint64(kSize / 1024)) << r.name;
        mapped.push_back({&r, at});
    }

    // Opened once all rows are mapped, so that the text lists every one of them.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(smaps.open(QIODevice::ReadOnly));
    // The process may have fonts of its own mapped, and these must not enter the counts below. The
    // closing slash keeps out a folder whose name merely begins the same.
    const QString folder = dir.path() + QLatin1Char('/');
    const MappingRelease released =
        releaseMappedFiles(smaps, [&](const QString& path) { return path.startsWith(folder) && isFontFile(path); });
    // Three rows go, so 3 mappings and 3 * 256 = 768 kB are expected.
    const int letGo = int(std::count_if(std::begin(rows), std::end(rows), [](const Row& r) { return r.letGo; }));
    EXPECT_EQ(released.mappings, letGo);
    EXPECT_EQ(released.residentKb, letGo * qint64(kSize / 1024));

    // Residency has to be checked before the contents: memcmp reads the whole mapping and so
    // brings released pages back from the file.
    for (const Mapped& m : mapped) {
        const Row& r = *m.row;
        if (r.letGo) {
            EXPECT_EQ(residentKbAt(m.at), 0) << r.name;
        } else {
            EXPECT_GE(residentKbAt(m.at), qint64(kSize / 1024)) << r.name;
        }
        // The same bytes as before, what was written included.
        QByteArray expected = bytes;
        // The pattern holds 0xB9 at this place (35001 modulo 256 is 185), so a lost write cannot
        // pass for a kept one.
        if (r.written) expected[5000] = 'W';
        EXPECT_EQ(std::memcmp(m.at, expected.constData(), kSize), 0) << r.name;
        ::munmap(m.at, kSize);
    }
}

// Font extensions count in any case, but only after a dot: a file called ttf, or a folder of that
// name, is not enough. A cache needs both the fontconfig folder and a name ending in .cache- and
// digits, so .cache- alone and .cache-8a are refused.
TEST(FontPages, FontFilesAndFontconfigCaches)
{
    struct Row {
        const char* path;
        bool font;
    };
    const Row rows[] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.TTF", true},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", true},
        {"/usr/share/fonts/X11/misc/cursor.pcf", true},
        {"/f/a.OTF", true},
        {"/f/c.otc", true},
        {"/f/d.pfb", true},
        {"/f/e.Pfa", true},
        {"/home/u/My Fonts/a b.ttf", true},
        {"/var/cache/fontconfig/6cc790b63b123a6a96ee260fcdad32a9-le64.cache-8", true},
        {"/root/.cache/fontconfig/e13b20fdb08344e0e664864cc2ede53d-le64.cache-7", true},
        {"/var/cache/fontconfig/CACHEDIR.TAG", false},
        {"/var/cache/other/x-le64.cache-8", false},
        {"/var/cache/fontconfig/x-le64.cache-", false},
        {"/var/cache/fontconfig/x-le64.cache-8a", false},
        {"/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2", false},
        {"/usr/share/fonts/truetype/ttf", false},
        {"/usr/share/fonts/ttf/readme", false},
    };
    for (const Row& r : rows) EXPECT_EQ(isFontFile(QString::fromUtf8(r.path)), r.font) << r.path;
}

namespace {

// One mapping as smaps shows it: its line of maps, then its figures (those that matter here, in
// the order the kernel writes them, among some that do not).
QByteArray mapping(const char* line, int rssKb = 2380, int anonymousKb = 0, int swapKb = 0)
{
    // The numbers are filled into the figures only, before line is joined to them; %1 and %3 each
    // stand in two places. Size is fixed at 6088 kB, the length of the range in kIpa (0x5f2000
    // bytes), even when line gives another range, so expected sizes come from Rss.
    return QByteArray(line) + "\n"
           + QByteArrayLiteral("Size:               6088 kB\n"
                               "KernelPageSize:        4 kB\n"
                               "Rss:               %1 kB\n"
                               "Pss:               %1 kB\n"
                               "Private_Dirty:        0 kB\n"
                               "Anonymous:         %2 kB\n"
                               "AnonHugePages:        0 kB\n"
                               "Swap:              %3 kB\n"
                               "SwapPss:           %3 kB\n"
                               "VmFlags: rd mr mw me sd\n")
                 .replace("%1", QByteArray::number(rssKb))
                 .replace("%2", QByteArray::number(anonymousKb))
                 .replace("%3", QByteArray::number(swapKb));
}

// One text of smaps and the ranges expected from it, each with its resident size in kB as third
// number.
struct SmapsCase {
    const char* name;
    QByteArray smaps;
    QList<MappedRange> ranges;
};

// Without this GoogleTest would print the raw bytes of the struct as the parameter.
void PrintTo(const SmapsCase& c, std::ostream* os) { *os << c.name; }

class ReleasableMappings : public ::testing::TestWithParam<SmapsCase> {};

// Only lists what could be released and touches no memory, so the addresses in the table can be
// invented.
TEST_P(ReleasableMappings, CleanReadOnlyMappingsOfFontFiles)
{
    const SmapsCase& c = GetParam();
    // QBuffer works on a QByteArray it can modify, and the parameter is const, hence the copy.
    QByteArray text = c.smaps;
    QBuffer smaps(&text);
    ASSERT_TRUE(smaps.open(QIODevice::ReadOnly));
    EXPECT_EQ(releasableMappings(smaps, isFontFile), c.ranges);
}

const char* const kIpa =
    "7f3a1c000000-7f3a1c5f2000 r--p 00000000 08:01 1234   /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// A row with the default figures is clean: 2380 kB resident, nothing anonymous, nothing swapped.
// One page of 4 kB under Anonymous or Swap is enough to keep a mapping, and so is a missing or
// unreadable Anonymous figure. In the last row figures come before any mapping line and after
// broken ones, and must not be credited to another mapping; chopped(1) removes the final line
// break to show that the text may end without one.
INSTANTIATE_TEST_SUITE_P(
    Table, ReleasableMappings,
    ::testing::Values(
        SmapsCase{"TrueTypeFile", mapping(kIpa), {{0x7f3a1c000000, 0x7f3a1c5f2000, 2380}}},
        SmapsCase{"AmongLibrariesAndAnonymousMemory",
                  mapping("55d0c0a00000-55d0c0a21000 rw-p 00000000 00:00 0   [heap]", 132, 132)
                      + mapping("7f3a1d000000-7f3a1d100000 r--p 00000000 08:01 99   "
                                "/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2")
                      + mapping("7f3a1d100000-7f3a1d500000 r-xp 00100000 08:01 99   "
                                "/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2")
                      + mapping(kIpa, 64)
                      + mapping("7f3a1e000000-7f3a1e010000 r--s 00000000 08:01 77   "
                                "/var/cache/fontconfig/4d6a-le64.cache-8", 16)
                      + mapping("7ffd8c627000-7ffd8c648000 rw-p 00000000 00:00 0   [stack]", 132, 132),
                  {{0x7f3a1c000000, 0x7f3a1c5f2000, 64}, {0x7f3a1e000000, 0x7f3a1e010000, 16}}},
        SmapsCase{"PathWithSpaces", mapping("1000-3000 r--p 00000000 08:01 1 /home/u/My Fonts/a b.ttf", 8),
                  {{0x1000, 0x3000, 8}}},
        // Their pages are still the file's, in the page cache.
        SmapsCase{"SharedOrExecutableOrReplacedCleanFontGoes",
                  mapping("1000-2000 r--s 00000000 08:01 1 /f/a.ttf", 4)
                      + mapping("3000-4000 r-xp 00000000 08:01 1 /f/a.ttf", 4)
                      + mapping("5000-6000 r--p 00000000 08:01 1 /f/b.ttf (deleted)", 4),
                  {{0x1000, 0x2000, 4}, {0x3000, 0x4000, 4}, {0x5000, 0x6000, 4}}},
        // Pages that may be the process's own, or figures that do not say, keep the mapping.
        SmapsCase{"WritableOrWithPagesOfItsOwnStays",
                  mapping("1000-2000 rw-p 00000000 08:01 1 /f/a.ttf", 4)
                      + mapping("3000-4000 rw-s 00000000 08:01 1 /f/a.ttf", 4)
                      + mapping("5000-6000 r--p 00000000 08:01 1 /f/a.ttf", 4, 4)
                      + mapping("7000-8000 r--p 00000000 08:01 1 /f/a.ttf", 4, 0, 4)
                      + "9000-a000 r--p 00000000 08:01 1 /f/a.ttf\nRss: 4 kB\nSwap: 0 kB\n"
                      + "b000-c000 r--p 00000000 08:01 1 /f/a.ttf\nRss: 4 kB\nAnonymous: x kB\nSwap: 0 kB\n",
                  {}},
        SmapsCase{"NothingInMemoryIsLeft", mapping("1000-2000 r--p 00000000 08:01 1 /f/a.ttf", 0), {}},
        SmapsCase{"FontNamedLikeDirectoryOrAnonymousStays",
                  mapping("1000-2000 r--p 00000000 08:01 1 /usr/share/fonts/ttf/readme")
                      + mapping("3000-4000 r--p 00000000 00:00 0 [anon:.ttf]"),
                  {}},
        SmapsCase{"MalformedLinesSkipped",
                  "Rss: 4 kB\nAnonymous: 0 kB\nSwap: 0 kB\n"
                  "garbage\n"
                      + mapping("zz-2000 r--p 00000000 08:01 1 /f/a.ttf")
                      + mapping("2000-1000 r--p 00000000 08:01 1 /f/b.ttf")
                      + mapping("1000 r--p 00000000 08:01 1 /f/c.ttf")
                      + mapping("1000-2000-3000 r--p 00000000 08:01 1 /f/d.ttf")
                      + mapping("1000-2000 r--p")
                      + "\n"
                      + mapping("4000-5000 r--p 00000000 08:01 1 /f/ok.ttf", 4).chopped(1),
                  {{0x4000, 0x5000, 4}}}),
    [](const ::testing::TestParamInfo<SmapsCase>& info) { return std::string(info.param.name); });

}  // namespace
