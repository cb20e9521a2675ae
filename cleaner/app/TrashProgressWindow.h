#pragma once
// The window that shows the trash being emptied: the character, the name of what is being deleted,
// a bar and "キャンセル". It appears only once emptying has taken a moment, so a small trash goes
// without a flash of a window. While it runs, the program's other windows take no input, and the
// events that keep the screen alive are served between items.

#include "SweeperCommands.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class TrashProgressWindow : public QDialog, public kd::sweeper::TrashProgressView {
    Q_OBJECT
public:
    TrashProgressWindow(const QImage& picture, int showAfterMs, QWidget* parent = nullptr);

    void begin(int count) override;
    bool step(int index, int count, const QString& name) override;
    void working() override;
    void end() override;

    QLabel* nameLabel() const { return Label2; }
    QProgressBar* bar() const { return ProgressBar1; }
    QPushButton* cancelButton() const { return Button1; }
    bool stopped() const { return stopped_; }

private:
    void serve();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    int showAfterMs_;
    bool stopped_ = false;
    QElapsedTimer since_;
    QElapsedTimer served_;
};
