#include "FontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The sixteen basic colours of the system's font dialog, in its order.
const struct {
    const char* name;
    QRgb rgb;
} kBasicColors[] = {
    {"黒", 0x000000},       {"マルーン", 0x800000}, {"緑", 0x008000},     {"オリーブ", 0x808000},
    {"ネイビー", 0x000080}, {"紫", 0x800080},       {"ティール", 0x008080}, {"グレー", 0x808080},
    {"シルバー", 0xC0C0C0}, {"赤", 0xFF0000},       {"ライム", 0x00FF00},  {"黄", 0xFFFF00},
    {"青", 0x0000FF},       {"フクシャ", 0xFF00FF}, {"アクア", 0x00FFFF},  {"白", 0xFFFFFF},
};

QIcon swatch(const QColor& c)
{
    QPixmap p(16, 12);
    p.fill(c);
    return QIcon(p);
}

}  // namespace

DiaryFontDialog::DiaryFontDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("フォント"));

    // The font chooser as a part of this dialog, without buttons of its own. It lists the faces
    // installed, so a face the settings name through a substitute ("ＭＳ ゴシック") is shown as the
    // face really used, and kept by its own name when the user leaves it as it is.
    originalFamily_ = font.family();
    shownFamily_ = QFontInfo(font).family();
    QFont shown = font;
    shown.setFamily(shownFamily_);
    fonts_ = new QFontDialog(shown, this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(shown);

    colors_ = new QComboBox(this);
    colors_->setObjectName(QStringLiteral("ColorBox"));
    for (const auto& c : kBasicColors)
        colors_->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    int current = colors_->findData(QColor(color.rgb()));
    if (current < 0) {
        // A colour of the settings that is none of the sixteen stays available as it is.
        colors_->addItem(swatch(color), QStringLiteral("カスタム"), QColor(color.rgb()));
        current = colors_->count() - 1;
    }
    colors_->setCurrentIndex(current);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("色(&C):"), colors_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

QFont DiaryFontDialog::selectedFont() const
{
    QFont f = fonts_->currentFont();
    if (f.family() == shownFamily_) f.setFamily(originalFamily_);
    return f;
}

QColor DiaryFontDialog::selectedColor() const { return colors_->currentData().value<QColor>(); }
