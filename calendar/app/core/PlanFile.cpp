/*
 * Names, opens, reads and writes the monthly plan files and cleans the texts that go into them.
 * planFilePath turns a month into a path, openPlanFile checks what stands there before it is read,
 * and readDay and writeDay move one day's fields in the order planKey gives. The settings file
 * carries the chosen day over: writeClickedDay puts it there, and readClickedMonth takes the month
 * back if it is valid. The write functions change the IniFile they are given and leave saving it
 * to the caller.
 */
#include "PlanFile.h"

#include "Cp932.h"
#include "Error.h"

#include <QDir>
#include <QFileInfo>

namespace kd::calapp {
namespace {

const QString kCaptionSection = QStringLiteral("Caption");
const QString kClickSection = QStringLiteral("Click");

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// A decimal number as the program writes it: an optional minus and digits, no blanks, no sign
// "+", at most six characters.
std::optional<int> plainDecimal(const QString& text)
{
    // With six characters at most, toInt below cannot overflow.
    if (text.isEmpty() || text.size() > 6) return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit is also true of full-width digits, hence the ASCII test. A minus counts only in
        // first place with something after it, so "-" alone is refused.
        if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    return text.toInt();
}

}  // namespace

QString planKey(int field)
{
    if (field == 0) return QStringLiteral("予定１");
    if (field == 1) return QStringLiteral("予定２");
    // Field 16 gives "14:00", as 16 - 2 = 14.
    return hourKey(field - kMemoFieldCount);
}

QString hourKey(int hour) { return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')); }

QString dayCaption(int year, int month, int day)
{
    return QStringLiteral("%1年%2月%3日の予定表").arg(year).arg(month).arg(day);
}

QString planFileSuffix(int year, int month)
{
    return QStringLiteral(" %1%2plan.ini").arg(year).arg(month);
}

QString planFilePath(const QString& programPath, int year, int month)
{
    // The extension goes, as on the system the files come from: "KdCalendar.exe" and
    // "KdCalendar" both give "KdCalendar 20063plan.ini".
    const QFileInfo program(programPath);
    const QString name = program.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place begins a hidden file's name, not an extension, so such a name stays
    // whole.
    const QString base = dot > 0 ? name.left(dot) : name;
    return program.dir().filePath(base + planFileSuffix(year, month));
}

IniFile openPlanFile(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && !file.isDir()) {
        QString why;
        // Asked before the size, because a device such as /dev/zero reports a size of 0 and would
        // pass the limit.
        if (!file.isFile())
            why = QStringLiteral("普通のファイルではないため、読み込みません。");
        else if (file.size() > kMaxPlanFileBytes)
            why = QStringLiteral("予定表としては大きすぎる（%1 MB を超える）ため、読み込みません。")
                      .arg(kMaxPlanFileBytes / (1024 * 1024));
        // Both texts go in with one arg call, so a "%2" within the path is not taken for a place
        // marker.
        if (!why.isEmpty())
            throw Error(QStringLiteral("予定表のファイルを開けませんでした。\n%1\n%2")
                            .arg(QDir::toNativeSeparators(path), why));
    }
    return IniFile(path, FileAccess::Private);
}

DayFields readDay(const IniFile& plan, const QString& caption)
{
    DayFields fields;
    for (int i = 0; i < kPlanFieldCount; ++i) fields[std::size_t(i)] = plan.readString(caption, planKey(i));
    return fields;
}

void writeDay(IniFile& plan, const QString& caption, const DayFields& fields)
{
    for (int i = 0; i < kPlanFieldCount; ++i)
        plan.writeString(caption, planKey(i), withoutControls(fields[std::size_t(i)]));
}

QString readCaption(const IniFile& plan) { return plan.readString(kCaptionSection, QString()); }

void writeCaption(IniFile& plan, const QString& caption)
{
    plan.writeString(kCaptionSection, QString(), withoutControls(caption));
}

void writeClickedDay(IniFile& settings, int year, int month, int day)
{
    settings.writeInteger(kClickSection, QStringLiteral("Year"), year);
    settings.writeInteger(kClickSection, QStringLiteral("Month"), month);
    settings.writeInteger(kClickSection, QStringLiteral("Day"), day);
}

std::optional<PlanMonth> readClickedMonth(const IniFile& settings)
{
    // Digits and a minus are all that gets through, so the year cannot bring a path separator into
    // the file name.
    const std::optional<int> year = plainDecimal(settings.readString(kClickSection, QStringLiteral("Year")));
    const std::optional<int> month = plainDecimal(settings.readString(kClickSection, QStringLiteral("Month")));
    if (!year || !month || *year < kMinPlanYear || *year > kMaxPlanYear || *month < 1 || *month > 12)
        return std::nullopt;
    return PlanMonth{*year, *month};
}

QString withoutControls(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (!isControl(c)) clean += c;
    return clean;
}

bool isStorable(const QString& text) { return cp932::canEncode(text); }

FieldText fitFieldText(const QString& text, int roomBytes)
{
    auto isLineBreak = [](char16_t u) { return u == '\r' || u == '\n' || u == 0x2028 || u == 0x2029; };
    FieldText out;
    int bytes = 0;
    bool pendingBlank = false;  // a run of line breaks after some kept text
    for (qsizetype i = 0; i < text.size();) {
        // One character: a surrogate pair is one.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QString c = text.mid(i, length);
        i += length;
        const char16_t u = c[0].unicode();
        if (isLineBreak(u)) {
            // Breaks before the first kept character leave no blank, and a run at the end finds no
            // later character to be joined to, so it leaves none either.
            pendingBlank = !out.kept.isEmpty();
            continue;
        }
        if (u == '\t')
            c = QStringLiteral(" ");
        else if (length == 1 && isControl(c[0]))
            continue;
        // After the first cut character everything later goes here too, even what would fit or
        // could not be stored, so that kept has no gap where the room ran out.
        if (!out.cut.isEmpty()) {
            out.cut += c;
            continue;
        }
        if (!isStorable(c)) {
            out.unstorable += c;
            continue;
        }
        // The blank is counted with the character after it, so both fit or neither does: a line
        // break before "あ" needs 3 bytes.
        const QString piece = pendingBlank ? QStringLiteral(" ") + c : c;
        const int pieceBytes = cp932::byteLength(piece);
        if (roomBytes >= 0 && bytes + pieceBytes > roomBytes) {
            out.cut = c;
            continue;
        }
        out.kept += piece;
        bytes += pieceBytes;
        pendingBlank = false;
    }
    return out;
}

}  // namespace kd::calapp
