#pragma once
// The jump to a year and month ("指定年月へ"): the year as typed in a four-digit field, the month
// by its arrows; "ジャンプ" moves the main window's calendar there.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TKdCalendar1;

class TKdCalendar3 : public QDialog {
public:
    explicit TKdCalendar3(TKdCalendar1& form);

    QLineEdit* YearEdit;
    QSpinBox* SpinEdit1;
    QPushButton* Button1;  // ジャンプ
    QPushButton* Button2;  // キャンセル

    void Button1Click();
    void Button2Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    TKdCalendar1& form_;
};
