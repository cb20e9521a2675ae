/*
 * Prepares a typed text for storing on a shot button, or refuses it with a message, and words the
 * button's hint.
 */
#include "ShotButtons.h"

#include "Cp932.h"
#include "PageTabs.h"

namespace kd::diary {

ShotRegistration shotRegistration(const QString& typed)
{
    // A pasted text can bring line breaks into the one-line field: only its first line counts.
    qsizetype end = 0;
    while (end < typed.size() && typed.at(end) != QLatin1Char('\r') && typed.at(end) != QLatin1Char('\n')) ++end;
    // Trimmed after the cut, so a text that starts with a line break counts as blank even if more
    // follows.
    const QString text = trimmedAsStored(typed.left(end));
    if (text.isEmpty()) return {ShotOutcome::Blank, QString(), QStringLiteral("空白は登録できません")};
    const cp932::EncodeResult encoded = cp932::encodeChecked(text);
    if (!encoded.ok())
        return {ShotOutcome::Unstorable, QString(),
                QStringLiteral("%1 の文字は日記に保存できないため登録できません").arg(encoded.unencodable)};
    // Decoded from the encoded bytes, so the text returned is already the one code page 932 gives
    // back.
    return {ShotOutcome::Registered, cp932::decode(encoded.bytes), QString()};
}

QString shotHint(int n, const QString& text)
{
    return text.isEmpty() ? QStringLiteral("ShotButton%1").arg(n)
                          : QStringLiteral("[%1]を挿入します").arg(text);
}

}  // namespace kd::diary
