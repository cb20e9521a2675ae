#include "PageTabs.h"

#include "Cp932.h"
#include "DiaryStore.h"

namespace kd::diary {
namespace {

bool isTrimmed(QChar c) { return c.unicode() <= 32 || c.isSpace(); }

// The nine characters no page name may hold. They are tested as characters, so double-byte
// characters whose second byte has the code of one of them (ソ, 表) pass.
const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

PageNameCheck refused(PageNameOutcome outcome, const QString& message)
{
    return {outcome, QString(), message};
}

}  // namespace

QString trimmedAsStored(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isTrimmed(text.at(begin))) ++begin;
    while (end > begin && isTrimmed(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

PageNameCheck checkPageName(const QString& text, const QStringList& dayNames)
{
    const QString trimmed = trimmedAsStored(text);
    if (trimmed.isEmpty())
        return refused(PageNameOutcome::Empty, QStringLiteral("空白は登録できません"));
    for (QChar c : trimmed)
        if (kForbidden.contains(c))
            return refused(PageNameOutcome::ForbiddenCharacter,
                           QStringLiteral("\\ / : * ? \" < > | の文字は登録できません"));
    // The name as the page list will give it back: look-alikes such as the wave dash in the code
    // page's own form, so that the page file bears the name the list holds.
    const QString name = cp932::canEncode(trimmed) ? cp932::decode(cp932::encode(trimmed)) : trimmed;
    for (const QString& other : dayNames)
        if (QString::compare(name, other, Qt::CaseInsensitive) == 0)
            return refused(PageNameOutcome::Duplicate,
                           QStringLiteral("同一名がすでにありますので登録できません"));
    // The limit is the file name's, in bytes (a kana or kanji takes three), and the message says so.
    if ((name + QStringLiteral(".ini")).toUtf8().size() > 255)
        return refused(PageNameOutcome::TooLong,
                       QStringLiteral("カテゴリー名はファイル名になるため、251バイト以内"
                                      "（かなや漢字は1文字3バイトで、83文字まで）でお願いします"));
    if (const QString problem = pageNameProblem(name); !problem.isEmpty())
        return refused(PageNameOutcome::Unusable, problem);
    return {PageNameOutcome::Accepted, name, QString()};
}

TabDeletion deleteTab(const QStringList& names, int active)
{
    TabDeletion d;
    if (names.size() < 2 || active < 0 || active >= names.size()) return d;
    d.happens = true;
    d.names = names;
    d.deleted = d.names.takeAt(active);
    d.active = active > 0 ? active - 1 : 0;
    return d;
}

int dropTarget(const QList<QRect>& tabRects, const QPoint& drop)
{
    for (int i = 0; i < tabRects.size(); ++i)
        if (tabRects[i].contains(drop)) return i;
    return -1;
}

QStringList movedTab(const QStringList& names, int from, int to)
{
    QStringList moved = names;
    if (from >= 0 && from < moved.size() && to >= 0 && to < moved.size()) moved.move(from, to);
    return moved;
}

}  // namespace kd::diary
