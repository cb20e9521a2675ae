#pragma once
// The shot-button registration dialog: one line of text for the button whose number the main
// window left in [SBNum] 1 of the diary's settings file. A text it registers goes to
// [ShotButton] n, and [SBFlag] 1 tells the main window whether it did (ShotButtons.h).

#include "EntryDialog.h"

namespace kd::diary {
class DiaryStore;
}

class TKdDiary_m5 : public EntryDialog {
    Q_OBJECT
public:
    explicit TKdDiary_m5(kd::diary::DiaryStore& store, QWidget* parent = nullptr);

    QPushButton* Button2;  // キャンセル
    QPushButton* Button1;  // OK

    // Registers the field's text; closeAnyway: the "OK" button, which closes the dialog also
    // after a refusal (Enter in the field leaves it open for a correction).
    void Button1Click(bool closeAnyway);
    void Button2Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();

    kd::diary::DiaryStore& store_;
    int number_ = 0;  // the button being registered, 1 to 4
};
