/*
 * Checks a typed server address, tells whether a stored one counts as set, and shortens long words
 * for display. Both address functions start from newsServerBase, so outer blanks and final slashes
 * make no difference to them. checkNewsServer stops at its first failed test and fills in address
 * after all of them have passed.
 */
#include "NewsServerAddress.h"

#include "Cp932.h"
#include "NewsSettings.h"

#include <QUrl>

namespace kd::news {
namespace {

// What earlier versions stored as NewsServer when none had been set: no server at all.
const QString kFormerStandIn = QStringLiteral("http://news.example.org");

}  // namespace

ServerCheck checkNewsServer(const QString& typed)
{
    ServerCheck check;
    const QString address = newsServerBase(typed);
    if (address.isEmpty()) {
        check.error = QStringLiteral("アドレスを入れてください。");
        return check;
    }
    // Outer blanks are already gone, so a blank found here is inside the address.
    for (const QChar c : address)
        if (c.isSpace()) {
            check.error = QStringLiteral("アドレスに空白は入れられません。");
            return check;
        }
    if (!cp932::canEncode(address)) {
        check.error = QStringLiteral("アドレスに設定ファイルに書けない文字があります。");
        return check;
    }
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        check.error = QStringLiteral("http:// か https:// で始まるアドレスを入れてください。");
        return check;
    }
    if (url.host().isEmpty()) {
        check.error = QStringLiteral("アドレスにサーバーの名前がありません。");
        return check;
    }
    if (url.hasQuery() || url.hasFragment()) {
        check.error = QStringLiteral("アドレスに「?」や「#」は入れられません。");
        return check;
    }
    // The last test builds a file address from a sample name, so an accepted server is one that
    // newsFileUrl can work with.
    if (newsFileUrl(address, QStringLiteral("society")).isEmpty()) {
        check.error = QStringLiteral("このアドレスからはニュースのファイルの場所が作れません。");
        return check;
    }
    check.address = address;
    return check;
}

bool newsServerSet(const QString& stored)
{
    const QString address = newsServerBase(stored);
    return !address.isEmpty() && address.compare(kFormerStandIn, Qt::CaseInsensitive) != 0;
}

QString shortenLongWords(const QString& text, int maxChars)
{
    // Japanese text breaks between any two of its characters; a run of Latin letters, digits and
    // signs breaks nowhere.
    auto breaksNowhere = [](QChar c) { return !c.isSpace() && c.unicode() < 0x2E80; };
    // One place is set aside for the ellipsis. With maxChars 60, keep is 59, head 30 and the tail
    // 29, and 30 + 1 + 29 is 60 again.
    const int keep = qMax(2, maxChars) - 1;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (!breaksNowhere(text[i])) {
            out += text[i++];
            continue;
        }
        int end = i;
        while (end < text.size() && breaksNowhere(text[end])) ++end;
        const QStringView word = QStringView(text).mid(i, end - i);
        if (word.size() <= maxChars) {
            out += word;
        } else {
            const int head = (keep + 1) / 2;
            out += word.left(head);
            out += QChar(0x2026);
            out += word.right(keep - head);
        }
        i = end;
    }
    return out;
}

}  // namespace kd::news
