#pragma once
// The font command's dialog ("フォント(&F)"): face, style and size, and the text colour that the
// settings store with the font, as the system's font dialog offers them: one of the sixteen
// basic colours, or the colour the text has now.

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

class DiaryFontDialog : public QDialog {
    Q_OBJECT
public:
    DiaryFontDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QFont selectedFont() const;
    QColor selectedColor() const;

    QFontDialog* fontChooser() const { return fonts_; }
    QComboBox* colorBox() const { return colors_; }  // "色(&C)"

private:
    QFontDialog* fonts_;
    QComboBox* colors_;
    QString originalFamily_;  // as the settings name it
    QString shownFamily_;     // the face installed in its place
};
