// The search commands: each opens its dialog, modal, new for every search; a selected result
// shows its day and page in the window.
#include "TKdDiary_ma.h"

#include "TKdDiary_sr.h"
#include "TKdDiary_st.h"

#include <QSignalBlocker>
#include <QTabWidget>

void TKdDiary_ma::T2Click()
{
    TKdDiary_st dialog(this);
    dialog.exec();
}

void TKdDiary_ma::M1Click()
{
    TKdDiary_sr dialog(this);
    dialog.exec();
}

void TKdDiary_ma::ShowFoundPage(const QDate& day, int page)
{
    // The day switch saves the page shown so far under its own name and loads the day's active
    // page; only then does the found page become the active one, and its page is loaded. The tab
    // is changed quietly: the editor holds the page just loaded, which needs no save.
    setDate(day);
    DateTimePicker1Change();
    if (page < 1 || page > PageControl1->count() || page - 1 == PageControl1->currentIndex()) return;
    {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(page - 1);
    }
    LoadCurrentPage();
}
