/*
 * Sets up the shared search form for page titles, with two start buttons that differ only in the
 * flag they hand to startSearch.
 */
#include "TKdDiary_st.h"

#include <QPushButton>

TKdDiary_st::TKdDiary_st(TKdDiary_ma* main)
    : SearchForm(main, kd::diary::SearchKind::Title,
                 Texts{QStringLiteral("タイトル検索"), QStringLiteral("検索タイトル："), QStringLiteral("本文冒頭"),
                       QStringLiteral("検索タイトルは見つかりませんでした")})
{
    setObjectName(QStringLiteral("TKdDiary_st"));
    // From left to right: cancel, partial, exact.
    Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("キャンセル"));
    Button3 = addButton(QStringLiteral("Button3"), QStringLiteral("部分一致検索"));
    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("完全一致検索"));
    // The loop copies the pointers, so all three buttons must exist by now.
    for (QPushButton* b : {Button1, Button2, Button3}) b->setFixedWidth(91);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

// With false, "Diary" does not find a page named Diary1; with true, from Button3Click, it does.
void TKdDiary_st::Button1Click() { startSearch(false); }
void TKdDiary_st::Button3Click() { startSearch(true); }
