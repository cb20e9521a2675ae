/*
 * Gives the setup pages their shared frame, size, centring and single way out. A show that comes
 * from the program centres the page and then calls FormShow; leaving it ends in FormClose, which
 * runs while the page is still visible, so the next page can appear before this one goes.
 */
#include "SetupPage.h"

#include "Application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// A classic frame: 4 pixels on each side, a title bar of 19 above the top border.
const QSize kFrame(8, 27);

}  // namespace

TSetupPage::TSetupPage(const QString& caption, QSize designSize, Qt::WindowFlags buttons)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons |
                           Qt::WindowStaysOnTopHint)
{
    setWindowTitle(caption);
    setFont(kd::formFont());
    // A design size of 360 x 240 leaves a client area of 352 x 213.
    setFixedSize(designSize - kFrame);
}

QPushButton* TSetupPage::MakeButton(const QString& text, int x, int y)
{
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    b->setGeometry(x, y, 75, 25);
    return b;
}

void TSetupPage::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show caused by the window system, such as a restore, must not run FormShow again and reset
    // what the user entered.
    if (e->spontaneous()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    FormShow();
}

void TSetupPage::Close()
{
    if (isVisible()) close();
    else FormClose();
}

void TSetupPage::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

// QDialog's own reject hides the dialog without a close event, so FormClose would be skipped and
// no next page would appear.
void TSetupPage::reject() { close(); }
