#include "TextFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kd::diary {

QStringList textFileLines(const QByteArray& bytes)
{
    // Bytes 0D and 0A never stand inside a double-byte character, so the lines can be split
    // after decoding.
    const QString text = cp932::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // The last line, unless the text ended with its line end; an empty text is one empty line.
    if (start < text.size() || lines.isEmpty()) lines << text.mid(start);
    return lines;
}

QByteArray textFileBytes(const QStringList& lines, QString* unencodable)
{
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    cp932::EncodeResult r = cp932::encodeChecked(text);
    if (unencodable) *unencodable = r.unencodable;
    return r.bytes;
}

TextFileRead readTextFile(const QString& path)
{
    TextFileRead read;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return read;  // NotFound
    // A page holds at most kMaxPageChars characters; a code page 932 character takes one or two
    // bytes, so a larger file cannot fit.
    if (info.size() > kMaxPageChars * 2) {
        read.outcome = TextReadOutcome::TooLarge;
        return read;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return read;  // NotFound
    const QByteArray bytes = f.readAll();  // a plain file of at most the size checked above
    if (f.error() != QFileDevice::NoError) {
        read.outcome = TextReadOutcome::Failed;
        read.error = f.errorString();
        return read;
    }
    if (bytes.size() > kMaxPageChars * 2) {
        read.outcome = TextReadOutcome::TooLarge;
        return read;
    }
    QStringList lines = textFileLines(bytes);
    qint64 chars = 0;
    for (const QString& line : lines) chars += line.size() + 1;
    if (lines.size() > kMaxPageLines || chars > kMaxPageChars) {
        read.outcome = TextReadOutcome::TooLarge;
        return read;
    }
    read.outcome = TextReadOutcome::Read;
    read.lines = std::move(lines);
    return read;
}

TextFileWrite writeTextFile(const QString& path, const QStringList& lines)
{
    TextFileWrite result;
    const QByteArray bytes = textFileBytes(lines, &result.unencodable);
    // The user's own document: made with the usual access of new files, as other programs do.
    QString error;
    if (!writeFileAtomically(path, bytes, FileAccess::Shared, &error)) {
        result.error = QStringLiteral("ファイル %1 に書き込めません。\n%2")
                           .arg(QDir::toNativeSeparators(path), error);
        return result;
    }
    result.ok = true;
    return result;
}

SourceSplit splitSourcePath(const QString& fileName)
{
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('\\')),
                                 fileName.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) return {QString(), fileName};
    return {fileName.left(slash), fileName.mid(slash + 1)};
}

bool hasPictureExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    const QString ext = path.mid(dot + 1).toLower();
    for (const char* picture : {"bmp", "jpeg", "jpg", "ico", "emf", "wmf"})
        if (ext == QLatin1String(picture)) return true;
    return false;
}

}  // namespace kd::diary
