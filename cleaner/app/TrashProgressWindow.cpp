/*
 * Shows how far the emptying of the trash has come and lets the user stop it, without a thread of
 * its own. The caller calls begin(), then step() before each item and working() during long ones,
 * and finally end(). Both middle calls go through serve(), which shows the window when it is due
 * and handles waiting events. A cancel only sets stopped_, which the next return from step()
 * reports.
 */
#include "TrashProgressWindow.h"

#include "Application.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TrashProgressWindow::TrashProgressWindow(const QImage& picture, int showAfterMs, QWidget* parent)
    : QDialog(parent), showAfterMs_(showAfterMs)
{
    setObjectName(QStringLiteral("TrashProgressWindow"));
    setWindowTitle(QStringLiteral("ごみ箱を空にしています"));
    setWindowModality(Qt::ApplicationModal);
    setFont(kd::formFont());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setFixedSize(64, 64);
    Label1 = new QLabel(QStringLiteral("ごみ箱の中身を削除しています…"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Without this a file name that looks like markup would be drawn as rich text.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFixedWidth(260);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("キャンセル"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Esc and closing the window reject the dialog just as the button does, so all three end up
    // here.
    connect(this, &QDialog::rejected, this, [this] { stopped_ = true; });

    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(ProgressBar1);
    auto* row = new QHBoxLayout;
    row->addWidget(Image1, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(row);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// count is at least 1, since emptyTrash returns earlier for an empty trash; a range of 0 to 0
// would turn the bar into a busy indicator.
void TrashProgressWindow::begin(int count)
{
    stopped_ = false;
    ProgressBar1->setRange(0, count);
    ProgressBar1->setValue(0);
    Label2->clear();
    since_.start();
    served_.start();
    if (showAfterMs_ <= 0) show();
}

bool TrashProgressWindow::step(int index, int, const QString& name)
{
    // index counts from 0, so it equals the number of items already dealt with: before the third
    // of five the bar stands at 2.
    ProgressBar1->setValue(index);
    Label2->setText(Label2->fontMetrics().elidedText(name, Qt::ElideMiddle, Label2->width()));
    serve();
    // Read after serve(), so a cancel handled in that very call already spares this item.
    return !stopped_;
}

void TrashProgressWindow::working() { serve(); }

void TrashProgressWindow::end()
{
    ProgressBar1->setValue(ProgressBar1->maximum());
    hide();
}

void TrashProgressWindow::serve()
{
    // Rejecting hides the dialog, so without the stopped_ test a cancelled window would come back
    // at the next call.
    if (!isVisible() && !stopped_ && since_.elapsed() >= showAfterMs_) show();
    // Often enough for the bar to move and キャンセル to answer, seldom enough to cost nothing.
    if (served_.elapsed() < 30) return;
    served_.restart();
    QCoreApplication::processEvents();
}
