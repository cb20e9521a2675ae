// Text files read into a page, on any bytes: reading a file refuses it exactly when it holds a NUL
// byte and otherwise gives the text of its bytes, at least one line, no line holding a line end;
// the lines written back as a text file read back the same (a character that code page 932 lacks
// comes back as "?"), the editor's text of them gives them back, and the print layout places
// every character of them exactly once, inside the page.

#include "Cp932.h"
#include "DiaryStore.h"
#include "FuzzCheck.h"
#include "PrintLayout.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

using kd::fuzz::check;
using namespace kd::diary;

namespace {

class FixedFont : public PrintMeasure {
public:
    int textWidth(const QString& text) const override
    {
        int w = 0;
        for (QChar c : text) w += c.unicode() < 0x80 ? 7 : 14;
        return w;
    }
    int textHeight(const QString&) const override { return 12; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QStringList lines = textFileLines(bytes);
    check(!lines.isEmpty());
    for (const QString& line : lines) check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));

    // Read from a file, the same lines.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.txt"));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const TextFileRead read = readTextFile(path);
    if (bytes.contains('\0')) {
        check(read.outcome == TextReadOutcome::NotText && read.text.isEmpty());
    } else {
        check(read.outcome == TextReadOutcome::Read && read.encoding == textEncodingOf(bytes));
        check(read.text == linesToText(lines) && read.lines == lines.size());
    }

    // Written and read again, as code page 932 stores them ("?" for what it lacks), unless the
    // bytes written happen to be UTF-8 too (half-width kana pairs can be) and read back so.
    const QByteArray written = textFileBytes(lines);
    QStringList stored;
    for (const QString& line : lines) stored << kd::cp932::storable(line);
    if (textEncodingOf(written) == TextEncoding::Cp932) check(textFileLines(written) == stored);

    // Through the editor, unchanged.
    check(textToLines(linesToText(lines)) == lines);

    // Printed: each character once, in order, never left of the page or above it.
    const PrintArea area{120, 200, 14, 7};
    const PrintLayout layout = layOutPrint(lines, FixedFont(), area);
    QString printed, expected;
    for (const PrintedPiece& p : layout.pieces) {
        check(p.x >= 0 && p.y >= 0 && p.sheet >= 0 && p.sheet < layout.sheets && !p.text.isEmpty());
        check(p.x + FixedFont().textWidth(p.text) <= area.width || p.text.size() <= 2);
        printed += p.text;
    }
    for (const QString& line : lines)
        for (QChar c : line)
            if (c != QLatin1Char('\t') && c != QLatin1Char('\f') && c != QLatin1Char('\r')) expected += c;
    check(printed == expected);
    return 0;
}
