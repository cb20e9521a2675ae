#pragma once
// The "preparing" note, the two progress pages and the full-screen backdrop of the install.
//
// A progress page starts its routine 500 ms after it is shown, from a one-shot timer, so that it
// is drawn first; the routine then runs inside that timer event and serves the page's events
// between its steps, which is how キャンセル, Esc and the close box reach the page's close handler
// while it runs. The close handler asks the routine to stop (its engine's CancelFlag) and brings
// the menu back at once; the routine stops at its next cancel test, and the page closes once more
// when it returns.

#include "Engine.h"
#include "SetupPage.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;
namespace kd {
class TImage;
}

// The label and bar of a page as a routine reports to them. A routine reports thousands of steps
// a second; the page shows the latest of them whenever it serves its events (at most every few
// milliseconds, which keeps it responsive without slowing a copy of many small files), when a
// message box opens over it, and when the routine has returned. A line of text wider than the
// label is cut in its middle. The bar takes 64-bit counts (scaled into its range) and shows an
// empty maximum as an empty bar.
class PageProgressView : public kd::setup::ProgressView {
public:
    PageProgressView(QLabel* label, QProgressBar* bar) : label_(label), bar_(bar) {}
    void setStatusText(const QString& text) override;
    void setProgress(qint64 maximum, qint64 position) override;
    void processMessages() override;
    // Shows the latest text and bar now.
    void flush();

    static constexpr int kServeEveryMs = 15;

private:
    QLabel* label_;
    QProgressBar* bar_;
    QElapsedTimer served_;
    bool pending_ = false;
    QString text_;
    int maximum_ = 100;
    int value_ = 0;
};

class TfmInstallReadyMsg : public QWidget {
public:
    TfmInstallReadyMsg();
    QLabel* StaticText1;

protected:
    void showEvent(QShowEvent* e) override;
};

class TfmProgressPage : public TSetupPage {
public:
    QLabel* lbStatus;
    QProgressBar* pbBar;
    QPushButton* btCancel;
    QTimer* tmStart;
    kd::setup::Engine Engine;
    PageProgressView View;

    virtual void tmStartTimer() = 0;

protected:
    TfmProgressPage(const QString& caption, QSize designSize, const QString& status, QRect statusRect,
                    QPoint barAt, QPoint cancelAt);
    void FormShow() override;
    bool event(QEvent* e) override;
};

class TfmInstallProgress : public TfmProgressPage {
public:
    TfmInstallProgress();
    void tmStartTimer() override;

protected:
    void FormClose() override;

private:
    void OpenAfterInstall();
};

class TfmUninstallProgress : public TfmProgressPage {
public:
    TfmUninstallProgress();
    void tmStartTimer() override;

protected:
    void FormClose() override;
};

class TfmInstallBack : public QWidget {
public:
    TfmInstallBack();

    kd::TImage* imBack;
    QLabel* lbTitleShadow;
    QLabel* lbTitle;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};
