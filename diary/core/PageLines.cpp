#include "PageLines.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace kd::diary {
namespace {

const QString kRow = QStringLiteral("Row");
const QString kMemo = QStringLiteral("Memo");
const QString kCount = QStringLiteral("1");
const QString kQuoted = QStringLiteral("Quoted");

// The line a key of [Memo] names: its decimal number as QString::number writes it, or -1.
int lineNumber(const QString& key)
{
    if (key.isEmpty() || key.size() > 9 || (key.size() > 1 && key.at(0) == QLatin1Char('0'))) return -1;
    int n = 0;
    for (QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// What a reader trims off a value's ends.
bool trimmedOff(QChar c) { return c.unicode() <= 32; }

bool hasTrimmedEnd(const QString& line)
{
    return !line.isEmpty() && (trimmedOff(line.front()) || trimmedOff(line.back()));
}

bool inQuotes(const QString& value)
{
    return value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
}

// The number of lines the file's [Row] 1 gives, or -1 when it is no count a page has.
int storedCount(const IniFile& ini)
{
    if (!ini.valueExists(kRow, kCount)) return -1;
    int row = 0;
    if (!parseIniInteger(ini.readString(kRow, kCount), &row)) return -1;
    if (row < -1 || row >= kMaxPageLines) return -1;
    return row + 1;
}

}  // namespace

StoredLines readStoredLines(const IniFile& ini)
{
    StoredLines page;
    int count = storedCount(ini);
    if (count < 0) {
        // A damaged count: the lines that are there, and at least the one line of a page
        // without a count.
        int highest = -1;
        ini.forEachEntry(kMemo, [&](const QString& key, const QString&) { highest = qMax(highest, lineNumber(key)); });
        if (highest >= kMaxPageLines) {
            page.tooLarge = true;
            return page;
        }
        count = qMax(highest + 1, 1);
    }
    const bool quoted = ini.readInteger(kRow, kQuoted, 0) == 1;

    // Lines 0 to count - 1, each from the first entry of its number, in one pass over the section.
    QList<QString> lines(count);
    std::vector<bool> found(size_t(count), false);
    qint64 chars = count;  // the line breaks
    ini.forEachEntry(kMemo, [&](const QString& key, const QString& value) {
        const int i = lineNumber(key);
        if (i < 0 || i >= count || found[size_t(i)]) return;
        found[size_t(i)] = true;
        lines[i] = quoted && inQuotes(value) ? value.mid(1, value.size() - 2) : value;
        chars += lines[i].size();
    });
    if (chars > kMaxPageChars) {
        page.tooLarge = true;
        return page;
    }
    page.lines = lines;
    return page;
}

void writeStoredLines(IniFile& ini, const QStringList& lines)
{
    const int count = int(lines.size());
    const bool quoted = std::any_of(lines.cbegin(), lines.cend(), hasTrimmedEnd);
    ini.writeInteger(kRow, kCount, count - 1);
    if (quoted)
        ini.writeInteger(kRow, kQuoted, 1);
    else  // every entry of the mark: a repeated one would count once the first is gone
        while (ini.valueExists(kRow, kQuoted)) ini.deleteKey(kRow, kQuoted);
    for (int i = 0; i < count; ++i) {
        const QString& line = lines[i];
        const bool quote = quoted && (hasTrimmedEnd(line) || inQuotes(line));
        ini.writeString(kMemo, QString::number(i), quote ? QLatin1Char('"') + line + QLatin1Char('"') : line);
    }
    // The section holds the page's lines and nothing else; an empty page has none.
    ini.pruneSection(kMemo, [count](const QString& key) {
        const int i = lineNumber(key);
        return i >= 0 && i < count;
    });
    if (count == 0) ini.eraseSection(kMemo);
}

}  // namespace kd::diary
