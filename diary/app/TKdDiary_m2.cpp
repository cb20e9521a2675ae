#include "TKdDiary_m2.h"

#include "DiaryStore.h"
#include "EnterKey.h"
#include "PageTabs.h"
#include "Services.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace kd::diary;

TKdDiary_m2::TKdDiary_m2(DiaryStore& store, QWidget* parent)
    : EntryDialog(QStringLiteral("ページ名の入力"), QStringLiteral("名前を入力してください"),
                  QStringLiteral("OK"), QStringLiteral("キャンセル"), QPoint(193, 108), parent),
      Button1(leftButton_), Button2(rightButton_), store_(store)
{
    // The dialog sees every key before its controls: Enter checks the name wherever the focus is.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        w->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TKdDiary_m2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKdDiary_m2::Button2Click);
}

void TKdDiary_m2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TKdDiary_m2::FormShow()
{
    dayFolder_ = store_.readCurrentFolder();
    Edit1->setText(store_.takePageNameOffer());
    Edit1->selectAll();
    Edit1->setFocus();
}

bool TKdDiary_m2::eventFilter(QObject* o, QEvent* e)
{
    if (isEnter(e)) {
        FormKeyPress();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TKdDiary_m2::keyPressEvent(QKeyEvent* e)
{
    if (isEnter(e)) FormKeyPress();
    else QDialog::keyPressEvent(e);
}

void TKdDiary_m2::FormKeyPress()
{
    if (check()) accept();
}

void TKdDiary_m2::Button1Click()
{
    check();
    accept();  // the button closes the dialog whatever the check found
}

bool TKdDiary_m2::check()
{
    const PageNameCheck c = checkPageName(Edit1->text(), store_.pageNamesOf(dayFolder_));
    if (c.outcome != PageNameOutcome::Accepted) {
        kd::services().messages->show(QStringLiteral("登録不可"), c.message, kd::MessageIcon::Error,
                                      kd::MessageButtons::Ok, kd::Answer::Ok);
        store_.answerPageName(QString());
        return false;
    }
    store_.answerPageName(c.name);
    return true;
}

void TKdDiary_m2::Button2Click() { reject(); }

void TKdDiary_m2::reject()
{
    Edit1->clear();
    // The dialog closes also when the settings file cannot be written; the error is shown then,
    // and the caller takes nothing from a dialog that was not accepted.
    try {
        store_.answerPageName(QString());
    } catch (...) {
        QDialog::reject();
        throw;
    }
    QDialog::reject();
}
