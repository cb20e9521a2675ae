#include "KdCalendar3.h"

#include "Application.h"
#include "CalEx.h"
#include "CalendarNavigation.h"
#include "KdCalendar1.h"
#include "Services.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

TKdCalendar3::TKdCalendar3(TKdCalendar1& form) : QDialog(&form, Qt::Tool), form_(form)
{
    setObjectName(QStringLiteral("KdCalendar3"));
    setWindowTitle(QStringLiteral("指定年月へ"));
    setFont(kd::formFont());
    setFixedSize(170, 62);
    move(60, 60);

    auto text = [this](const QString& t, int x) {
        auto* l = new QLabel(t, this);
        l->setTextFormat(Qt::PlainText);
        l->move(x, 11);
    };
    text(QStringLiteral("西暦"), 6);
    YearEdit = new QLineEdit(this);
    YearEdit->setObjectName(QStringLiteral("YearEdit"));
    YearEdit->setInputMask(QStringLiteral("0000;_"));  // up to four digits, "_" where none is typed
    YearEdit->setGeometry(32, 6, 44, 22);
    text(QStringLiteral("年"), 79);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 12);
    SpinEdit1->findChild<QLineEdit*>()->setReadOnly(true);  // the arrows alone change it
    SpinEdit1->setGeometry(94, 6, 40, 22);
    text(QStringLiteral("月へ"), 137);

    Button1 = new QPushButton(QStringLiteral("ジャンプ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 34, 75, 22);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(87, 34, 75, 22);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TKdCalendar3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKdCalendar3::Button2Click);
}

void TKdCalendar3::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TKdCalendar3::FormShow()
{
    SpinEdit1->setValue(form_.Calendar1->Month());
    YearEdit->setText(QString::number(form_.Calendar1->Year()));
    YearEdit->setFocus();
}

void TKdCalendar3::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // The year is selected as the dialog comes up, so that what is typed replaces it. Only now:
    // showing hands the focus to the year field as a tab would, and a field with an input mask
    // then puts its cursor at the start and drops any selection.
    if (visible) YearEdit->selectAll();
}

void TKdCalendar3::Button1Click()
{
    // A date dropped in 1582 throws here: the message shows, the calendar and the dialog stay.
    const kd::calapp::JumpResult jump =
        kd::calapp::jumpTarget(form_.Calendar1->JuliusDay(), YearEdit->displayText(), SpinEdit1->value());
    if (jump.yearOutOfRange) {
        close();
        QApplication::beep();
        kd::showMessage(kd::Application::title(), kd::calapp::kYearRangeMessage, kd::MessageIcon::None);
    }
    form_.Calendar1->SetJuliusDay(jump.target);
    form_.ShowYearMonth();
    accept();
}

void TKdCalendar3::Button2Click() { reject(); }
