#pragma once
// The body-text search dialog: finds a word in the lines of the pages of a date range and lists
// every occurrence with its line (SearchForm.h).

#include "SearchForm.h"

class TKdDiary_sr : public SearchForm {
    Q_OBJECT
public:
    explicit TKdDiary_sr(TKdDiary_ma* main);

    void Button1Click();  // "検索実行"
};
