/*
 * Turns software names into registry key names and back, chooses and recognises the names of the
 * install's record files, and writes and reads the install log. On the way out, InstallLogText
 * puts the paths through LogLine and WriteInstallLog saves the result; on the way back,
 * ReadInstallLog hands the whole file to ParseInstallLog, which splits it and gives the path lines
 * to ParseLogLine. The encoder and decoder of each pair must change together, since logs and keys
 * already on a machine are read back later. Nothing is kept between calls.
 */
#include "InstallRecord.h"

#include "Cp932.h"
#include "FileNames.h"
#include "FileWrite.h"
#include "NativeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kd::setup {

QString EncodeKeyBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Unsigned first: where char is signed, a byte from 0x80 up would shift to a negative
        // number and give a character below 'A'. Byte 0x83 becomes "ID" (8 and 3 steps after 'A').
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char(char('A' + (b >> 4)));
        out += QLatin1Char(char('A' + (b & 15)));
    }
    return out;
}

QByteArray DecodeKeyBytes(const QString& encoded)
{
    QByteArray out;
    for (int i = 0; i + 1 < encoded.size(); i += 2) {
        const unsigned c1 = encoded[i].unicode() & 0xFF;
        const unsigned c2 = encoded[i + 1].unicode() & 0xFF;
        // Both letters carry the offset 0x41, which adds up to 0x41 * 16 + 0x41 = 0x451; taking
        // off 0x51 leaves 0x400, which the mask drops. "ID" gives 0x490 + 0x44 - 0x51 = 0x483, so
        // 0x83.
        out += char((c1 * 16 + c2 - 0x51) & 0xFF);
    }
    return out;
}

QString EncodeKeyName(Engine&, const QString& name)
{
    return EncodeKeyBytes(kd::cp932::encode(name));
}

QString DecodeKeyName(const QString& encoded) { return kd::cp932::decode(DecodeKeyBytes(encoded)); }

// An empty name adds nothing to the base, so the result would be the parent key that all products
// share. Callers need CheckSoftName first, above all before deleting.
QString GetSettingsKey(Engine& engine, const QString& name)
{
    return kSettingsKeyBase + EncodeKeyName(engine, name);
}

QString GetUninstallKey(Engine& engine, const QString& name)
{
    return kUninstallKeyBase + EncodeKeyName(engine, name);
}

bool CheckSoftName(const QString& name)
{
    if (!name.isEmpty()) return true;
    ShowMessage(QStringLiteral("ソフト名が設定されていません."), Caption::Error);
    return false;
}

QString FindFreeRecordName(const QString& installFolder, const QString& baseName,
                           const std::function<bool(const QString& path)>& taken)
{
    QString name = QStringLiteral("_") + baseName;
    // The underscore is added in the loop's step, so pass n tests a name with n of them.
    // PathExists counts a link with no target as taken too.
    for (int n = 1; n <= kMaxLeadingUnderscores; ++n, name.prepend(QLatin1Char('_'))) {
        const QString path = installFolder + name;
        if (!PathExists(path) && !(taken && taken(path))) return path;
    }
    return QString();
}

bool IsRecordName(const QString& fileName, const QString& baseName)
{
    if (!fileName.endsWith(baseName)) return false;
    const int n = fileName.size() - baseName.size();
    // No underscore at all (the bare base name) is refused, as are more than FindFreeRecordName
    // would ever make.
    if (n < 1 || n > kMaxLeadingUnderscores) return false;
    for (int i = 0; i < n; ++i)
        if (fileName[i] != QLatin1Char('_')) return false;
    return true;
}

namespace {

constexpr char kEscape = '%';

// A line feed inside a name would split its log line in two, and a CR at its end would be dropped
// on reading, so such characters must be escaped.
bool controlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

void appendEscaped(QByteArray& line, const QByteArray& nativeBytes)
{
    for (const char b : nativeBytes) {
        line += kEscape;
        // One byte always gives two digits (0x0A gives "0A"), which ParseLogLine relies on.
        line += QByteArray(1, b).toHex().toUpper();
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

QByteArray LogLine(const QString& path)
{
    // A "%" further on does not matter here, since the reader looks for escapes only in lines that
    // begin with one.
    const bool plain = !path.startsWith(QLatin1Char(kEscape)) &&
                       std::none_of(path.begin(), path.end(), controlCharacter);
    if (plain && kd::cp932::holdsExactly(path)) return kd::cp932::encode(path);

    QByteArray line(1, kEscape);
    for (qsizetype i = 0; i < path.size();) {
        // A surrogate pair is taken as one character, because neither half could be encoded alone.
        const qsizetype length =
            path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = path.mid(i, length);
        if (character != QLatin1String("%") && !controlCharacter(path[i]) && kd::cp932::holdsExactly(character))
            line += kd::cp932::encode(character);
        else
            appendEscaped(line, kd::encodeFileName(character));
        i += length;
    }
    return line;
}

bool ParseLogLine(QByteArray line, QString* path)
{
    if (line.endsWith('\r')) line.chop(1);
    if (!line.startsWith(kEscape)) {
        *path = kd::cp932::decode(line);
        return true;
    }
    // The name's bytes: each run between escapes is code page 932 text ("%" is never the second
    // byte of a character there), each escape one byte.
    QByteArray native;
    for (qsizetype i = 1; i < line.size();) {
        if (line[i] == kEscape) {
            // Both digits must be there: in "%/a%4" the escape starts at 3, and 3 + 2 reaches the
            // size 5, so the line is refused and *path stays untouched.
            if (i + 2 >= line.size()) return false;
            const int high = hexDigit(line[i + 1]), low = hexDigit(line[i + 2]);
            if (high < 0 || low < 0) return false;
            // Bytes are gathered here and decoded together at the end, since one character may
            // span several escapes, as "%C3%A9" does.
            native += char(high * 16 + low);
            i += 3;
        } else {
            qsizetype end = line.indexOf(kEscape, i);
            if (end < 0) end = line.size();
            native += kd::cp932::decode(line.mid(i, end - i)).toUtf8();
            i = end;
        }
    }
    *path = kd::decodeFileName(native);
    return true;
}

QByteArray InstallLogText(const QStringList& files, const QString& logPath,
                          const QStringList& dirs, const QString& createdFolder)
{
    QStringList lines = files;
    lines << logPath;
    QByteArray text;
    for (const QString& line : lines) text += LogLine(line) + "\r\n";
    text += ".\r\n";
    lines = dirs;
    // The install folder holds the other folders, so it comes last; the order of dirs itself is
    // kept as the caller gives it.
    if (!createdFolder.isEmpty()) lines << createdFolder;
    for (const QString& line : lines) text += LogLine(line) + "\r\n";
    return text;
}

bool WriteInstallLog(const QStringList& files, const QString& logPath, const QStringList& dirs,
                     const QString& createdFolder)
{
    return kd::writeFileAtomically(logPath, InstallLogText(files, logPath, dirs, createdFolder),
                                   kd::FileAccess::Shared);
}

void ParseInstallLog(const QByteArray& bytes, QStringList* files, QStringList* dirs)
{
    files->clear();
    dirs->clear();
    bool inFolders = false;
    qsizetype start = 0;
    // The last line needs no line feed: end then becomes the size, and start moves past it to end
    // the loop. The empty piece after a final line feed is dropped by the "/" test below, as is a
    // second "." line.
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        if (!inFolders && (line == "." || line == ".\r")) {
            inFolders = true;
            continue;
        }
        QString path;
        if (!ParseLogLine(line, &path) || !path.startsWith(QLatin1Char('/'))) continue;
        (inFolders ? dirs : files)->append(path);
    }
}

bool ReadInstallLog(const QString& logPath, QStringList* files, QStringList* dirs)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Emptied on failure too, so the caller never goes on with paths from an earlier log.
        files->clear();
        dirs->clear();
        return false;
    }
    ParseInstallLog(file.readAll(), files, dirs);
    return true;
}

}  // namespace kd::setup
