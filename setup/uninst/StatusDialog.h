#pragma once
// The uninstaller's one dialog, "状況": a small window with the text "アンインストールしています.",
// centred on the screen while the removal runs. Its sizes are given in dialog units of its font
// ("ＭＳ Ｐゴシック", 9 point): 99 x 37 for the dialog, the text at (7, 13), 81 x 8.

#include <QWidget>

class QLabel;

class StatusDialog : public QWidget {
public:
    // The work starts this long after the dialog is shown, once it has been drawn.
    static constexpr int kStartDelayMs = 100;

    StatusDialog();

    QLabel* Static1;
};
