/*
 * Feeds fontFileMappings texts laid out as /proc/self/maps and compares the address ranges it
 * lists with the expected ones. Each MapsCase row becomes one test of the FontMappings fixture,
 * and nothing is really mapped: the answer comes from the text alone. A range is expected only
 * when its line parses, is private and read-only (r--p) and names a file with a font extension.
 * Ranges must come in the order of the lines.
 */
#include "FontMappings.h"

#include <gtest/gtest.h>

using namespace kd;

namespace {

struct MapsCase {
    // Ends up in the test's name through the lambda at the end of the table, so it must be unique
    // and free of spaces and punctuation.
    const char* name;
    QByteArray maps;
    // Start and end as the maps line gives them; empty when no line may be listed.
    QList<MappedRange> ranges;
};

class FontMappings : public ::testing::TestWithParam<MapsCase> {};

TEST_P(FontMappings, ListsReadOnlyMappingsOfFontFiles)
{
    const MapsCase& c = GetParam();
    EXPECT_EQ(fontFileMappings(c.maps), c.ranges);
}

// Shared by two rows, alone and among other mappings, which must both give the same single range.
const QByteArray kIpa =
    "7f3a1c000000-7f3a1c5f2000 r--p 00000000 08:01 1234   /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf\n";

// In the last row each bad line costs only itself: 2000-1000 ends before it starts, 1000 has no
// end, and 1000-2000 r--p has no path. The good line after them has no line break and still yields
// 4000-5000.
INSTANTIATE_TEST_SUITE_P(
    Table, FontMappings,
    ::testing::Values(
        MapsCase{"TrueTypeFile", kIpa, {{0x7f3a1c000000, 0x7f3a1c5f2000}}},
        MapsCase{"AmongLibrariesAndAnonymousMemory",
                 "55d0c0a00000-55d0c0a21000 rw-p 00000000 00:00 0   [heap]\n"
                 "7f3a1d000000-7f3a1d100000 r--p 00000000 08:01 99   /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2\n"
                 "7f3a1d100000-7f3a1d500000 r-xp 00100000 08:01 99   /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2\n"
                 + kIpa +
                 "7f3a1e000000-7f3a1e010000 r--p 00000000 08:01 77   /var/cache/fontconfig/4d6a-le64.cache-8\n"
                 "7ffd8c627000-7ffd8c648000 rw-p 00000000 00:00 0   [stack]\n",
                 {{0x7f3a1c000000, 0x7f3a1c5f2000}}},
        MapsCase{"EveryFontKindAnyCase",
                 "1000-2000 r--p 00000000 08:01 1 /f/a.OTF\n"
                 "3000-4000 r--p 00000000 08:01 2 /f/b.ttc\n"
                 "5000-6000 r--p 00000000 08:01 3 /f/c.otc\n"
                 "7000-8000 r--p 00000000 08:01 4 /f/d.pfb\n"
                 "9000-a000 r--p 00000000 08:01 5 /f/e.Pfa\n",
                 {{0x1000, 0x2000}, {0x3000, 0x4000}, {0x5000, 0x6000}, {0x7000, 0x8000}, {0x9000, 0xa000}}},
        MapsCase{"PathWithSpaces", "1000-3000 r--p 00000000 08:01 1 /home/u/My Fonts/a b.ttf\n",
                 {{0x1000, 0x3000}}},
        // Pages that may be the process's own (written, shared with a writer, or code) stay.
        MapsCase{"WritableOrSharedOrExecutableFontStays",
                 "1000-2000 rw-p 00000000 08:01 1 /f/a.ttf\n"
                 "3000-4000 r--s 00000000 08:01 1 /f/a.ttf\n"
                 "5000-6000 r-xp 00000000 08:01 1 /f/a.ttf\n",
                 {}},
        MapsCase{"ReplacedFileStays", "1000-2000 r--p 00000000 08:01 1 /f/a.ttf (deleted)\n", {}},
        MapsCase{"FontNamedLikeDirectoryOnlyStays",
                 "1000-2000 r--p 00000000 08:01 1 /usr/share/fonts/ttf/readme\n"
                 "3000-4000 r--p 00000000 00:00 0 [anon:.ttf]\n",
                 {}},
        MapsCase{"MalformedLinesSkipped",
                 "\n"
                 "garbage\n"
                 "zz-2000 r--p 00000000 08:01 1 /f/a.ttf\n"
                 "2000-1000 r--p 00000000 08:01 1 /f/b.ttf\n"
                 "1000 r--p 00000000 08:01 1 /f/c.ttf\n"
                 "1000-2000-3000 r--p 00000000 08:01 1 /f/d.ttf\n"
                 "1000-2000 r--p\n"
                 "4000-5000 r--p 00000000 08:01 1 /f/ok.ttf",
                 {{0x4000, 0x5000}}}),
    [](const ::testing::TestParamInfo<MapsCase>& info) { return std::string(info.param.name); });

}  // namespace
