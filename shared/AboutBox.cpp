/*
 * Builds the version box from a design that gives its title, top line, picture, tab order and
 * placement. The constructor lays out fixed positions in pixels and connects the buttons; OK
 * closes the box, and the three page buttons open their address first and then close it too. The
 * position is worked out only in showEvent, which hands the screen sizes to placementFor, so that
 * the choice itself depends on nothing but its arguments.
 */
#include "AboutBox.h"

#include "Application.h"
#include "CharacterWindow.h"
#include "Picture.h"
#include "Services.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace kd {

const char* const SeriesPageUrl = "https://www.example.org/lupica/series/";
const char* const GoodsPageUrl = "https://www.example.org/lupica/goods/";
const char* const MakerPageUrl = "https://www.example.org/";

namespace {

QLabel* label(QWidget* parent, const QString& text, QPoint at, QFont font)
{
    // Sized to its text before it is returned, so that a caller can use the width to place it. As
    // plain text, a title with markup characters shows them as they are.
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->adjustSize();
    l->move(at);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, QRect at)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(at);
    b->setAccessibleName(text);
    // In a dialog a push button with the focus would otherwise take over as the default; this way
    // Enter goes to the OK button, which is made the default later.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

AboutBoxDesign standardAboutDesign(const QString& title, const QString& pictureFile)
{
    AboutBoxDesign d;
    d.title = title;
    d.picture = loadPng(pictureFile);
    return d;
}

TAboutBox::TAboutBox(const AboutBoxDesign& design, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), design_(design)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(257, 178);
    setFont(formFont());
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(176, 16, 64, 64);
    QPixmap picture = QPixmap::fromImage(design.picture);
    // The key colour is read from the bottom left pixel, so an empty picture must be kept out: it
    // has no such pixel.
    if (design.transparentPicture && !design.picture.isNull()) {
        // The key colour's pixels are cut away; the drawing stays.
        const QRgb key = design.picture.pixel(0, design.picture.height() - 1);
        picture.setMask(QBitmap::fromImage(
            design.picture.convertToFormat(QImage::Format_RGB32).createMaskFromColor(key, Qt::MaskInColor)));
    }
    Image1->setPixmap(picture);

    const QFont plain = formFont();
    QFont bold = plain;
    bold.setBold(true);
    bold.setPixelSize(16);
    label(this, design.topLine, design.topLinePos, plain);
    // The x of 0 is provisional, because the width is known only once the label has fitted itself
    // to the text. A title 100 pixels wide then moves to (168 - 100) / 2 = 34; one of 160 would
    // get 4 and is held at 8.
    Label2 = label(this, design.title, QPoint(0, 28), bold);
    // The title stands centred over the text column left of the picture.
    Label2->move(qMax(8, (168 - Label2->width()) / 2), 28);
    label(this, QStringLiteral("ルピカシリーズバージョン"), QPoint(32, 48), plain);
    // The credit lines end left of the picture (x 176).
    label(this, QStringLiteral("家族のデスクトップ小物"), QPoint(24, 64), plain);
    label(this, QStringLiteral("Linux 版 2026"), QPoint(16, 80), plain);

    okButton_ = button(this, QStringLiteral("OK"), QRect(168, 96, 75, 73));
    series_ = button(this, QStringLiteral("ルピカシリーズページへ"), QRect(16, 96, 145, 20));
    goods_ = button(this, QStringLiteral("ルピカグッズ販売ページへ"), QRect(16, 122, 145, 20));
    maker_ = button(this, QStringLiteral("ソフト製造元のページ"), QRect(16, 148, 145, 20));
    okButton_->setDefault(true);

    // Keyboard order: OK first, then the three pages (the diary lists them from the bottom up).
    if (design.variant == AboutBoxDesign::Variant::Diary) {
        setTabOrder(okButton_, maker_);
        setTabOrder(maker_, goods_);
        setTabOrder(goods_, series_);
    } else {
        setTabOrder(okButton_, series_);
        setTabOrder(series_, goods_);
        setTabOrder(goods_, maker_);
    }

    connect(okButton_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(series_, &QPushButton::clicked, this, [this] { openPage(SeriesPageUrl); });
    connect(goods_, &QPushButton::clicked, this, [this] { openPage(GoodsPageUrl); });
    connect(maker_, &QPushButton::clicked, this, [this] { openPage(MakerPageUrl); });
}

void TAboutBox::Button1Click() { accept(); }

void TAboutBox::openPage(const char* url)
{
    // No browser or no network: the box closes all the same, and nothing is reported.
    services().urls->open(QUrl(QString::fromLatin1(url)));
    accept();
}

QPoint TAboutBox::placementFor(const AboutBoxDesign& design, QSize box, QRect screen, QRect desktop)
{
    switch (design.placement) {
    case AboutBoxDesign::Placement::DiaryPosition:
        // The diary's box stands at its place every time, and always on the screen.
        return keepOnScreen(QPoint(196, 156), box, screen.size());
    case AboutBoxDesign::Placement::CentreOnDesktop:
        // The whole desktop can span several screens: on two of 1920 pixels side by side, a box
        // 257 wide starts at (3840 - 257) / 2 = 1791 and lies across the seam.
        return desktop.topLeft() + QPoint((desktop.width() - box.width()) / 2,
                                          (desktop.height() - box.height()) / 2);
    case AboutBoxDesign::Placement::CentreOnScreen:
    // A value without a case of its own is centred on the primary screen.
    default:
        return screen.topLeft() + QPoint((screen.width() - box.width()) / 2,
                                         (screen.height() - box.height()) / 2);
    }
}

void TAboutBox::showEvent(QShowEvent* e)
{
    QRect screen(QPoint(0, 0), primaryScreenSize());
    // Stays the same as the screen when no primary screen is reported.
    QRect desktop = screen;
    if (const QScreen* s = QGuiApplication::primaryScreen()) desktop = s->virtualGeometry();
    // The frame may not be known yet at this point, so the larger of frame and window size is
    // used. Moving before the base handler runs puts the box in place as it appears.
    move(placementFor(design_, frameGeometry().size().expandedTo(size()), screen, desktop));
    QDialog::showEvent(e);
}

}  // namespace kd
