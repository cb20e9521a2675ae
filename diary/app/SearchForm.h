#pragma once
// The form the two search dialogs share (TKdDiary_sr, the body-text search, and TKdDiary_st, the
// page-title search): the word, the date range, the start and cancel buttons, the result grid, the
// progress bar and the timer that walks the days (core/DiarySearch), and the jump to a result.
//
//   FormShow      range from a year ago to today, focus on the word
//   Button1Click  (and the title search's Button3Click) empty the grid, start the walk
//   Timer1Timer   the days of a slice of time per tick: their hits become rows; at the end a
//                 message when none
//   StringGrid1SelectCell  the main window shows the row's day and page; the dialog stays
//
// A derived dialog gives its texts and its buttons; everything else is here.

#include "DiarySearch.h"

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class SelectGrid;
class TKdDiary_ma;

class SearchForm : public QDialog {
    Q_OBJECT
public:
    // The form's texts, which differ between the two searches.
    struct Texts {
        QString caption;      // the dialog's caption
        QString label;        // before the word field
        QString lastColumn;   // header of the result's last column
        QString notFound;     // the message of a walk without hits
    };

    QLabel* Label7 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // from: year, month, day
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;  // to: year, month, day
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QPushButton* Button1 = nullptr;  // start (the exact search in the title search)
    QPushButton* Button2 = nullptr;  // "キャンセル"
    SelectGrid* StringGrid1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The state of the search, with the walk.
    kd::diary::DiarySearch& search() { return search_; }

    void FormShow();
    void Timer1Timer();
    void StringGrid1SelectCell(int row, int column);
    void Button2Click();

protected:
    SearchForm(TKdDiary_ma* main, kd::diary::SearchKind kind, const Texts& texts);

    // The start of a search; partial only matters to the title search.
    void startSearch(bool partial);
    QPushButton* addButton(const QString& name, const QString& text);

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void addHitRows(const std::vector<kd::diary::SearchHit>& hits);

    TKdDiary_ma* main_;
    Texts texts_;
    kd::diary::DiarySearch search_;
    QHBoxLayout* buttons_ = nullptr;
    int shownHits_ = 0;  // rows of hits in the grid
};
