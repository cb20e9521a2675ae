#include "KdLaunch2.h"

#include "KdLaunch1.h"
#include "Services.h"

#include <QDateTime>
#include <QHideEvent>
#include <QShowEvent>

using kd::launch::ClickArea;
using kd::launch::Layout;

QString launchTimeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("hh:mm"));
}

TKdLaunchBar::TKdLaunchBar(TKdLaunch1* form1, Layout layout, const QString& pictureFile)
    : LaunchWindow(layout, pictureFile), Form1(form1)
{
    setPopupMenu(form1->PopupMenu1);

    const kd::launch::ClockText text = *kd::launch::clockText(layout);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(text.pixelHeight);
    font.setBold(true);
    // Set a pixel tighter than the font's own advance, "hh:mm" in the substitute Japanese font fits
    // the bar's clock strip as it would in the original one; at its own width the last digit runs
    // over the strip's edge.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    Label1->setFont(font);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAutoFillBackground(false);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    Label1->setPalette(pal);
    Label1->move(text.pos);
    Label1->stackUnder(area(kd::launch::clickAreas(layout).front().name));  // under every area

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1Timer();
}

void TKdLaunchBar::Timer1Timer()
{
    const QString text = launchTimeText(kd::services().clock->now());
    if (Label1->text() != text) Label1->setText(text);
    // Sized to its text on the screen: a hidden bar does not look its font up.
    if (isVisible() && Label1->size() != Label1->sizeHint()) Label1->adjustSize();
}

void TKdLaunchBar::areaClick(const ClickArea& area)
{
    if (area.program) Form1->ProgramClick(*area.program);
    else Form1->Exit1Click();
}

void TKdLaunchBar::Image1MouseMove()
{
    Form1->showHandCursorEverywhere();
}

void TKdLaunchBar::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        FormShow();
        Timer1->start();
    }
    LaunchWindow::showEvent(e);
}

void TKdLaunchBar::hideEvent(QHideEvent* e)
{
    if (!e->spontaneous()) Timer1->stop();
    LaunchWindow::hideEvent(e);
}

TKdLaunch2::TKdLaunch2(TKdLaunch1* form1)
    : TKdLaunchBar(form1, Layout::Vertical, form1->ExeDir + QStringLiteral("launch2.png"))
{
    setObjectName(QStringLiteral("TKdLaunch2"));
    setWindowTitle(QStringLiteral("ポムニランチャー"));
    form1->Form2 = this;
    move(form1->barPosition(Layout::Vertical));
}

TKdLaunch3::TKdLaunch3(TKdLaunch1* form1)
    : TKdLaunchBar(form1, Layout::Horizontal, form1->ExeDir + QStringLiteral("launch3.png"))
{
    setObjectName(QStringLiteral("TKdLaunch3"));
    setWindowTitle(QStringLiteral("ポムニランチャー"));
    form1->Form3 = this;
    move(form1->barPosition(Layout::Horizontal));
}
