#pragma once
// The page-tab commands' rules, with no widget: which names a page may take, and what deleting a
// tab or dropping a dragged one does to the day's names and to the active position.
//
//   name field ──> checkPageName(text, names of the day)
//                    blank                       "空白は登録できません"
//                    \ / : * ? " < > |           "\ / : * ? " < > | の文字は登録できません"
//                    one of the day's names      "同一名がすでにありますので登録できません"
//                      (letter case aside)
//                    file name over 255 bytes    "カテゴリー名はファイル名になるため、251バイト以内
//                                                （かなや漢字は1文字3バイトで、83文字まで）でお願いします"
//                    ".", "..", NUL, characters  pageNameProblem (DiaryStore.h)
//                      code page 932 cannot hold
//                    otherwise                   accepted, as the trimmed text in the form the
//                                                page list reads back (〜 becomes ～)
//
// Names are trimmed as the page list trims them when it is read back, so a page keeps matching its
// file; the limit is the file name's, name + ".ini" in at most 255 bytes of the file system's
// encoding, which is what a file name here can hold.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kd::diary {

enum class PageNameOutcome {
    Accepted,
    Empty,               // nothing but blanks
    ForbiddenCharacter,  // one of \ / : * ? " < > |
    Duplicate,           // a page of the day has that name already
    TooLong,             // the page file's name would not fit 255 bytes
    Unusable,            // ".", "..", NUL, or characters a page file cannot hold
};

struct PageNameCheck {
    PageNameOutcome outcome;
    QString name;     // the accepted name (the text trimmed); empty when refused
    QString message;  // the refusal's text, for a box captioned "登録不可"; empty when accepted
};

// Checks the name field's text against the rules above, in their order; dayNames are the names of
// the shown day's pages.
PageNameCheck checkPageName(const QString& text, const QStringList& dayNames);

// The text trimmed at both ends of blanks, tabs and control characters (what the settings file
// and the page list lose when they are read back) and of other white space such as the
// ideographic space. Page names and shot-button texts are stored trimmed so.
QString trimmedAsStored(const QString& text);

// Deleting the active tab: the names left, the tab that becomes active (the one before, or the
// first when the first went) and the deleted page's name. A day keeps at least one page: with
// fewer than two tabs, or no active one, nothing happens.
struct TabDeletion {
    bool happens = false;
    QStringList names;
    int active = -1;
    QString deleted;
};
TabDeletion deleteTab(const QStringList& names, int active);

// The position a dragged tab is dropped at: the first tab whose rectangle holds the point, or -1
// for a drop outside every tab.
int dropTarget(const QList<QRect>& tabRects, const QPoint& drop);

// The names after the tab at from moved to position to, the tabs between shifting by one.
QStringList movedTab(const QStringList& names, int from, int to);

}  // namespace kd::diary
