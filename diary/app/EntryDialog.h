#pragma once
// The diary's small dialogs of one line of text (the page name, a shot button's text): a label,
// the field below it and two buttons, in the forms' font, sized to its controls and shown at its
// place on the screen. Neither button is a default button: what Enter does is each dialog's own.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Edit1;  // 153 wide

protected:
    EntryDialog(const QString& title, const QString& label, const QString& leftButton,
                const QString& rightButton, const QPoint& at, QWidget* parent);

    QPushButton* leftButton_;
    QPushButton* rightButton_;
};
