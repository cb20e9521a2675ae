/*
 * Builds the small window shown during the removal: it takes the form font, has DialogUnits turn
 * dialog units into pixels of that font, sizes the label and the window with them, and centres the
 * window on the primary screen.
 */
#include "StatusDialog.h"

#include "Application.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Dialog units of a font: a quarter of its average character width across, an eighth of its
// height down.
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics fm(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The width of 52 letters divided by 26 is twice the average, so adding 1 and halving
        // rounds to the nearest pixel: 390 gives 15, then 8 for 7.5.
        baseX = (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
        baseY = fm.height();
    }
    int x(int units) const { return units * baseX / 4; }
    int y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

}  // namespace

StatusDialog::StatusDialog()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("状況"));
    setFont(kd::formFont());
    // Measured after setFont, as the units depend on it.
    const DialogUnits du(font());
    Static1 = new QLabel(QStringLiteral("アンインストールしています."), this);
    Static1->setTextFormat(Qt::PlainText);
    Static1->setGeometry(du.x(7), du.y(13), du.x(81), du.y(8));
    setFixedSize(du.x(99), du.y(37));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + (desktop.width() - width()) / 2,
             desktop.y() + (desktop.height() - height()) / 2);
    }
}
