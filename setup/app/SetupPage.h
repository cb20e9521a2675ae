#pragma once
// What the setup program's pages share: a top-level dialog that stays on top, shows a close box
// only, is centred on the screen at each show, and routes every way of leaving it (the close box,
// Esc for its Cancel button, a Close from code) through its close handler, which decides what comes
// next. Its design size is the outer size of a window with a classic frame; the client area is
// that less the frame and the title bar.

#include <QDialog>

class QPushButton;

class TSetupPage : public QDialog {
public:
    // Closes the page as its close box does. On a page already hidden the close handler runs again
    // all the same (the progress pages close once more when their routine returns).
    void Close();

protected:
    TSetupPage(const QString& caption, QSize designSize, Qt::WindowFlags buttons = Qt::WindowCloseButtonHint);

    virtual void FormShow() {}
    virtual void FormClose() {}

    // A button at x, y (75 x 25) that neither Enter nor focus makes the default.
    QPushButton* MakeButton(const QString& text, int x, int y);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};
