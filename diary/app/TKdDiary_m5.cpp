/*
 * Edits one shot button's text, reading the button's number and stored text from the store at each
 * showing. OK and Enter share one check and differ only in whether a refusal closes the dialog.
 */
#include "TKdDiary_m5.h"

#include "DiaryStore.h"
#include "EnterKey.h"
#include "ShotButtons.h"
#include "Services.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kd::diary;

TKdDiary_m5::TKdDiary_m5(DiaryStore& store, QWidget* parent)
    : EntryDialog(QStringLiteral("ShotButton登録"), QStringLiteral("登録後を入力してください"),
                  QStringLiteral("キャンセル"), QStringLiteral("OK"), QPoint(194, 109), parent),
      Button2(leftButton_), Button1(rightButton_), store_(store)
{
    Edit1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(true); });
    connect(Button2, &QPushButton::clicked, this, &TKdDiary_m5::Button2Click);
}

void TKdDiary_m5::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as restoring a minimised window, must not overwrite typed text with
    // the stored one.
    if (!e->spontaneous()) FormShow();
}

void TKdDiary_m5::FormShow()
{
    number_ = store_.readShotNumber();
    setWindowTitle(QStringLiteral("ShotButton%1 登録").arg(number_));
    Edit1->setText(store_.readShotButtonText(number_));
    Edit1->setFocus();
    // Cleared up front, so a cancel or refusal leaves it false.
    store_.writeShotStored(false);
}

bool TKdDiary_m5::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && isEnter(e)) {  // Edit1KeyPress
        Button1Click(false);
        // Consumed, or Enter could go on to click the dialog's default button.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TKdDiary_m5::Button1Click(bool closeAnyway)
{
    const ShotRegistration r = shotRegistration(Edit1->text());
    // With number 0 even an acceptable text is dropped without a message.
    if (r.outcome != ShotOutcome::Registered || number_ == 0) {
        if (r.outcome != ShotOutcome::Registered)
            kd::services().messages->show(QStringLiteral("登録不可"), r.message, kd::MessageIcon::Error,
                                          kd::MessageButtons::Ok, kd::Answer::Ok);
        // The dialog's result is therefore no proof of a registration.
        if (closeAnyway) accept();
        return;
    }
    store_.registerShotText(number_, r.text);
    accept();
}

void TKdDiary_m5::Button2Click() { reject(); }
