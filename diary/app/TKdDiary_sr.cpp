/*
 * Sets up the shared search form for body text, with one start button and one cancel button, each
 * wired to its own click method.
 */
#include "TKdDiary_sr.h"

#include <QPushButton>

TKdDiary_sr::TKdDiary_sr(TKdDiary_ma* main)
    : SearchForm(main, kd::diary::SearchKind::Body,
                 Texts{QStringLiteral("本文検索"), QStringLiteral("検索ワード："), QStringLiteral("前後文書"),
                       QStringLiteral("検索ワードは見つかりませんでした")})
{
    setObjectName(QStringLiteral("TKdDiary_sr"));
    Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("検索実行"));
    Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("キャンセル"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// The same false as the title dialog's exact search; this dialog has no button that passes true.
void TKdDiary_sr::Button1Click() { startSearch(false); }
