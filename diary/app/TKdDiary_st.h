#pragma once
// The page-title search dialog: finds pages whose name equals a title ("完全一致検索") or holds it
// ("部分一致検索") over a date range, and lists each with the first line of its text
// (SearchForm.h).

#include "SearchForm.h"

class TKdDiary_st : public SearchForm {
    Q_OBJECT
public:
    explicit TKdDiary_st(TKdDiary_ma* main);

    QPushButton* Button3 = nullptr;  // "部分一致検索"

    void Button1Click();  // exact
    void Button3Click();  // partial
};
