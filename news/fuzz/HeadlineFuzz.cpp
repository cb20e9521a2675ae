// A headline value and a stored colour, as any text: the split keeps the value's own text (the
// anchor is the value up to its last quote-bracket pair, the headline what follows up to the
// first picture tag), and the style colour is always safe to stand in a rule.

#include "NewsColor.h"
#include "NewsPage.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const kd::news::HeadlineParts parts = kd::news::splitHeadline(value);
    const QString target = QStringLiteral(" target=\"_blank\">");
    const int pair = value.lastIndexOf(QStringLiteral("\">"));
    if (pair < 0) {
        check(parts.anchor.isEmpty() && parts.headline.isEmpty());
    } else {
        check(parts.anchor.endsWith(target));
        const QString front = parts.anchor.chopped(target.size());
        check(front == value.left(pair + 1));
        const QString after = value.mid(pair + 2);
        check(after.startsWith(parts.headline));
        check(!parts.headline.contains(QStringLiteral("<IMG")));
        check(parts.headline.size() == after.size() || after.mid(parts.headline.size()).startsWith(QStringLiteral("<IMG")));
        check(!parts.headline.contains(QStringLiteral("\">")));
    }

    const QString css = kd::news::styleColor(value);
    check(!css.isEmpty() && css.size() <= 32);
    for (const QChar c : css)
        check((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('#'));
    return 0;
}
