#pragma once
// The diary's about box: "日記ソフト" over the title "ポムニ日記", the diary's picture, and the
// diary's order of the three page buttons. Shown at (196, 156), kept on the screen.

#include "AboutBox.h"

class TKdDiary_gd : public kd::TAboutBox {
    Q_OBJECT
public:
    // exeFolder: where the picture about.png lies.
    explicit TKdDiary_gd(const QString& exeFolder, QWidget* parent = nullptr);

    static kd::AboutBoxDesign design(const QString& exeFolder);
};
