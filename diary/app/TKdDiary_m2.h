#pragma once
// The page-name dialog: asks for a page's name and checks it against the rules of PageTabs.h and
// the names of the shown day, which it finds through [CurrentFolder] 1 of the diary's settings
// file. It speaks with the page commands through that file: it starts with [tmpCaption] 1 and
// leaves [Flag] 1 (1 when a name was accepted) and [newCaption] 1 (the accepted name).
//
// "OK" checks the name and closes the dialog in any case; Enter anywhere in the dialog checks it
// too, but a refusal then leaves the dialog open for a correction. "キャンセル", Escape and the
// close box accept nothing.

#include "EntryDialog.h"

namespace kd::diary {
class DiaryStore;
}

class TKdDiary_m2 : public EntryDialog {
    Q_OBJECT
public:
    explicit TKdDiary_m2(kd::diary::DiaryStore& store, QWidget* parent = nullptr);

    QPushButton* Button1;  // OK
    QPushButton* Button2;  // キャンセル

    void Button1Click();
    void Button2Click();
    void reject() override;  // キャンセル, Escape, the close box

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    void FormKeyPress();  // Enter
    // Checks the field; true when the name was accepted (and written).
    bool check();

    kd::diary::DiaryStore& store_;
    QString dayFolder_;
};
