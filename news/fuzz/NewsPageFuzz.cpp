// The pages built from any news files the server may send: the bytes are written as every
// category file and as the link file, and the pages must keep their shape whatever they hold:
// 282 and 222 lines, each ended by CR LF, the head and tail as always, a text colour in the style
// lines that cannot leave its rule, and every headline line framed as the page frames it.

#include "NewsPage.h"
#include "Random.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Lines of a page as bytes; each must end in CR LF.
QList<QByteArray> lines(const QByteArray& page)
{
    check(page.endsWith("\r\n"));
    QList<QByteArray> out = page.split('\n');
    out.removeLast();
    for (QByteArray& l : out) {
        check(l.endsWith('\r'));
        l.chop(1);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the stored colour; the rest is every news file.
    const int eol = bytes.indexOf('\n');
    const QString color = QString::fromLatin1(eol < 0 ? bytes : bytes.left(eol));
    const QByteArray file = eol < 0 ? QByteArray() : bytes.mid(eol + 1);
    for (int c = 1; c <= 6; ++c)
        check(write(QDir(dir.path()).filePath(QLatin1String(kd::news::kCategoryNames[c]) + ".ini"), file));

    kd::Random::setSeed(std::uint32_t(size));
    const kd::news::NewsPages pages = kd::news::buildNewsPages(dir.path(), color);
    check(pages.Memo2.size() == 282 && pages.Memo1.size() == 222);
    const QList<QByteArray> page = lines(kd::news::pageBytes(pages.Memo2));
    const QList<QByteArray> wide = lines(kd::news::pageBytes(pages.Memo1));
    // A value from the file is one INI line: it never breaks a page line.
    check(page.size() == 282 && wide.size() == 222);
    check(page[0] == "<HTML>" && page[281] == "</FONT></MARQUEE></HTML>");
    check(wide[221] == "</FONT></MARQUEE></HTML>");

    // The colour: "#" and hexadecimal digits, or letters; nothing that ends the rule.
    check(page[2].startsWith("body {color:") && page[2].endsWith("}"));
    const QByteArray css = page[2].mid(12, page[2].size() - 13);
    check(!css.isEmpty());
    for (char ch : css) check((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '#');
    check(page[4] == "A:link {color:" + css + ";}");

    // Every headline line is framed as the page frames it.
    for (int round = 0; round < 5; ++round)
        for (int b = 0; b < 10; ++b) {
            const QByteArray& h = page[11 + round * 54 + b * 5 + 2];
            check(h.startsWith("<CENTER><B>") && h.endsWith("</A></B></CENTER>"));
            const QByteArray& w = wide[11 + round * 42 + b * 4 + 2];
            check(w.startsWith("<B>") && w.endsWith("</A></B>"));
        }
    return 0;
}
