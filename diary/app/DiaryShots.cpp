// The shot buttons: four buttons on the second toolbar row that type a text of the user's into
// the page. A click (or F1 to F4 in the editor) inserts button n's text from [ShotButton] n of
// the settings file; a right click registers a new text through the dialog TKdDiary_m5.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryMemo.h"
#include "Services.h"
#include "ShotButtons.h"
#include "TKdDiary_m5.h"
#include "ToolBarRows.h"

#include <QAction>
#include <QToolButton>

using namespace kd::diary;

namespace {

QString commandName(int n) { return QStringLiteral("Button%1").arg(n + 4); }

// A caption as a button shows it: an "&" of the user's is a character, not an access key.
QString buttonText(const QString& caption)
{
    return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void TKdDiary_ma::setUpShotButtons()
{
    const ShotButtonCaptions captions = store_.readShotButtonCaptions();
    for (int n = 1; n <= 4; ++n) {
        QAction* shot = command(commandName(n));
        shot->setText(buttonText(captions.caption(n)));
        shot->setToolTip(shotHint(n, store_.readShotButtonText(n)));
        for (QToolButton* b : ToolBar1->findChildren<QToolButton*>()) {
            if (b->defaultAction() != shot) continue;
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, [this, n] {
                void (TKdDiary_ma::*popup[])() = {&TKdDiary_ma::Button5ContextPopup,
                                                  &TKdDiary_ma::Button6ContextPopup,
                                                  &TKdDiary_ma::Button7ContextPopup,
                                                  &TKdDiary_ma::Button8ContextPopup};
                (this->*popup[n - 1])();
            });
        }
    }
}

void TKdDiary_ma::Button5Click() { ShotInsertIndex = 1; InsertShotText(); }
void TKdDiary_ma::Button6Click() { ShotInsertIndex = 2; InsertShotText(); }
void TKdDiary_ma::Button7Click() { ShotInsertIndex = 3; InsertShotText(); }
void TKdDiary_ma::Button8Click() { ShotInsertIndex = 4; InsertShotText(); }

void TKdDiary_ma::Button5ContextPopup() { shotContextPopup(1); }
void TKdDiary_ma::Button6ContextPopup() { shotContextPopup(2); }
void TKdDiary_ma::Button7ContextPopup() { shotContextPopup(3); }
void TKdDiary_ma::Button8ContextPopup() { shotContextPopup(4); }

void TKdDiary_ma::shotContextPopup(int n)
{
    ShotRegisterIndex = n;
    RegisterShotButton();
    QAction* shot = command(commandName(n));
    shot->setToolTip(QStringLiteral("[%1]を挿入します").arg(shot->iconText()));
}

void TKdDiary_ma::InsertShotText()
{
    const int n = ShotInsertIndex;
    ShotInsertIndex = 0;
    if (n < 1 || n > 4 || Memo1->isReadOnly()) return;
    Memo1->insertStorable(store_.readShotButtonText(n));
    Memo1->setFocus();
}

void TKdDiary_ma::RegisterShotButton()
{
    const int n = ShotRegisterIndex;
    store_.writeShotNumber(n);
    {
        TKdDiary_m5 dialog(store_);
        dialog.exec();
    }
    if (store_.shotStored())
        kd::showMessage(kd::Application::title(), QStringLiteral("ShotButton%1に登録しました").arg(n));
    command(commandName(n))->setText(buttonText(store_.readShotButtonCaptions().caption(n)));
}
