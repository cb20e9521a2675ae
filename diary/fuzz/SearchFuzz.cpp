// The searches on any day folder: a page list, one page file written under every name the list
// gives that can be a file name, and a word, all from the input. Every hit is a page of the list
// at its position, with a line that holds the word where a character of the stored text begins
// (as many hits for a line as the word occurs in it); the body hits are exactly those of every
// line of every page as the store reads it, however quickly the search passed over a page; a
// title hit is a page whose name matches; every page file named lies in the day folder; and
// nothing is written.
//
// Input: one byte of mode (bit 0: title search, bit 1: partial), then the page list, the page
// file and the word (UTF-8), parted by "%".

#include "Cp932.h"
#include "DiaryDays.h"
#include "DiarySearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kd::diary;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// Every file of the folder with its size and time, to see that the search changed nothing.
QStringList listing(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << f.filePath() + QString::number(f.size()) + f.lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

// The number of character starts in line where word's CP932 bytes stand, counted on the bytes.
int byteHits(const QString& line, const QString& word)
{
    const QByteArray l = kd::cp932::encode(line), w = kd::cp932::encode(word);
    int hits = 0;
    for (int i = 0; i + w.size() <= l.size();) {
        if (l.mid(i, w.size()) == w) ++hits;
        const uchar c = uchar(l[i]);
        i += (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
    }
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool title = data[0] & 1, partial = data[0] & 2;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('%');
    const QByteArray list = parts.value(0), pageBytes = parts.value(1);
    const QString word = QString::fromUtf8(parts.value(2));

    QTemporaryDir dir;
    const QString data_ = dir.filePath("Diary");
    const QString day = data_ + "/20060315";
    check(QDir().mkpath(day));
    write(day + "/folvex.ini", list);
    const QStringList names = readDayPages(day);
    for (const QString& name : names.mid(0, 8)) {
        const QString file = dayPageFile(day, name);
        if (file.isEmpty()) continue;
        check(QFileInfo(file).absolutePath() == QFileInfo(day).absoluteFilePath());
        if ((name + ".ini").toUtf8().size() <= 255 && !QFileInfo::exists(file)) write(file, pageBytes);
    }
    const QStringList before = listing(dir.path());

    DiarySearch search(data_, title ? SearchKind::Title : SearchKind::Body);
    search.start("2006", "03", "14", "2006", "03", "16", word, partial);
    std::vector<SearchHit> hits;
    int steps = 0;
    while (search.step(&hits) == DiarySearch::Step::Searched) check(++steps <= 3);
    check(search.NextRow == int(hits.size()) + 1);

    const QString form = searchableForm(word);
    for (const SearchHit& hit : hits) {
        check(hit.date == "2006/03/15");
        check(hit.page >= 1 && hit.page <= names.size());
        check(hit.pageName == names[hit.page - 1]);
        if (title) check(titleMatches(hit.pageName, form, partial));
        else check(!form.isEmpty() && hit.text.contains(form));
    }
    if (!title && !form.isEmpty()) {
        // Hits of a line come together, as many as the word stands in it, each at a character.
        for (size_t i = 0; i < hits.size();) {
            size_t j = i;
            while (j < hits.size() && hits[j].page == hits[i].page && hits[j].text == hits[i].text) ++j;
            const int n = int(occurrences(hits[i].text, form).size());
            check(n >= 1 && int(j - i) % n == 0);
            if (kd::cp932::canEncode(hits[i].text)) check(byteHits(hits[i].text, form) == n);
            i = j;
        }
    }
    if (!title) {
        // Every occurrence in every line of every page read as a page, in their order.
        QStringList expected, got;
        for (int p = 1; p <= names.size(); ++p)
            for (const QString& line : readPageLines(dayPageFile(day, names[p - 1])))
                for (size_t n = occurrences(line, form).size(); n > 0; --n)
                    expected << QString::number(p) + QLatin1Char('|') + line;
        for (const SearchHit& hit : hits) got << QString::number(hit.page) + QLatin1Char('|') + hit.text;
        check(got == expected);
    }
    if (title) {
        int matching = 0;
        for (const QString& name : names) matching += titleMatches(name, form, partial) ? 1 : 0;
        check(int(hits.size()) == matching);
    }
    check(listing(dir.path()) == before);
    return 0;
}
