// The headline page as the page control reads it, from any bytes: what it holds stays within the
// caps (characters of a block and of the page, runs, links, pictures), no character the text
// layout would take for a line or paragraph break or an object reaches the text, every run names
// a link and a picture the page has, pictures are web addresses, the marquee and the style's
// colours keep to their ranges, and reading takes time linear in the input's size.

#include "FuzzCheck.h"
#include "PageReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

bool isStyleColor(const QString& c)
{
    if (c.isEmpty()) return true;
    if (c.startsWith(QLatin1Char('#'))) {
        if (c.size() != 4 && c.size() != 7) return false;
        for (int i = 1; i < c.size(); ++i)
            if (!isxdigit(c[i].unicode() < 128 ? c[i].unicode() : 'g')) return false;
        return true;
    }
    for (QChar ch : c)
        if (!((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))))
            return false;
    return c.size() <= 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kd::news;
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::fuzz::TimeBudget budget;
    const Page page = readPageBytes(bytes);
    budget.check(std::min<size_t>(size, kMaxPageBytes));

    int chars = 0, runs = 0;
    for (const PageBlock& block : page.blocks) {
        int blockChars = 0;
        for (const PageRun& run : block.runs) {
            ++runs;
            KD_FUZZ_CHECK(run.fontSize >= 1 && run.fontSize <= 7);
            KD_FUZZ_CHECK(run.link >= -1 && run.link < page.links.size());
            switch (run.kind) {
            case PageRun::Kind::Text:
                KD_FUZZ_CHECK(!run.text.isEmpty());
                for (QChar c : run.text) {
                    const char16_t u = c.unicode();
                    KD_FUZZ_CHECK(u >= 0x20 && !(u >= 0x7F && u <= 0x9F));
                    KD_FUZZ_CHECK(u != 0x2028 && u != 0x2029 && u != 0xFFFC && !c.isSurrogate());
                }
                blockChars += int(run.text.size());
                break;
            case PageRun::Kind::Picture:
                KD_FUZZ_CHECK(run.picture >= 0 && run.picture < page.pictures.size());
                KD_FUZZ_CHECK(run.width >= 0 && run.width <= kMaxPictureSide && run.height >= 0 && run.height <= kMaxPictureSide);
                break;
            case PageRun::Kind::Break: break;
            }
        }
        KD_FUZZ_CHECK(blockChars <= kMaxBlockChars + 1);
        chars += blockChars;
    }
    KD_FUZZ_CHECK(chars <= kMaxPageChars);
    KD_FUZZ_CHECK(runs <= kMaxPageRuns);
    KD_FUZZ_CHECK(page.links.size() <= kMaxPageLinks);
    KD_FUZZ_CHECK(page.pictures.size() <= kMaxPagePictures);
    for (const QUrl& picture : page.pictures)
        KD_FUZZ_CHECK((picture.scheme() == QLatin1String("http") || picture.scheme() == QLatin1String("https"))
                      && !picture.host().isEmpty());
    if (page.marquee.present) {
        KD_FUZZ_CHECK(page.marquee.amount >= 1 && page.marquee.amount <= 100);
        KD_FUZZ_CHECK(page.marquee.delayMs >= 60 && page.marquee.delayMs <= 10000);
    }
    KD_FUZZ_CHECK(isStyleColor(page.style.text) && isStyleColor(page.style.link) && isStyleColor(page.style.hover));
    return 0;
}
