// The backup command: the data folder is copied into the day's backup folder beside it
// (core/DiaryBackup) on a thread of its own, while the window answers under a dialog that shows
// how far the copy has come; then the message says where it went, or what failed and what is left.
//
//   B1Click ──> SaveCurrentPage ──> thread: backupDiary ──> finished ──> message
//                                     │ progress (files done)  ▲ stop (the dialog closed, the program ending)
//                                     ▼                        │
//                                BackupProgress (shown once the copy has taken a moment)
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryBackup.h"
#include "Services.h"

#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {

// A backup that ends sooner shows no dialog.
constexpr int kShowAfterMs = 250;
// How often the dialog looks at the copy's progress.
constexpr int kProgressMs = 50;

// How far the copy has come. Closing it (its close button, a close request to the program) stops
// the backup, which then removes what it made.
class BackupProgress : public QDialog {
public:
    BackupProgress(QWidget* parent, std::atomic<bool>* stop) : QDialog(parent), stop_(stop)
    {
        setWindowTitle(QStringLiteral("バックアップ"));
        setWindowModality(Qt::WindowModal);
        setFont(kd::formFont());
        label_ = new QLabel(QStringLiteral("日記をバックアップしています…"), this);
        label_->setTextFormat(Qt::PlainText);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("BackupProgressBar"));
        bar_->setRange(0, 0);
        bar_->setMinimumWidth(280);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label_);
        layout->addWidget(bar_);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    void setProgress(int done, int total)
    {
        if (total <= 0) return;
        bar_->setRange(0, total);
        bar_->setValue(done);
        label_->setText(QStringLiteral("日記をバックアップしています…（%1 / %2 ファイル）").arg(done).arg(total));
    }

    void reject() override
    {
        stop_->store(true);
        label_->setText(QStringLiteral("バックアップを中止しています…"));
        QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape does not stop a backup by accident; the close button does.
        if (e->key() == Qt::Key_Escape) return;
        QDialog::keyPressEvent(e);
    }

private:
    std::atomic<bool>* stop_;
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace

void TKdDiary_ma::B1Click()
{
    if (backupRunning_) return;  // the one under way goes on
    // What the page shows is in the copy too.
    SaveCurrentPage();

    backupRunning_ = true;
    std::atomic<bool> stop{false};
    std::atomic<int> done{0}, total{0};
    kd::diary::BackupResult result;
    kd::diary::BackupControl control;
    control.stop = &stop;
    control.progress = [&done, &total](int d, int t) {
        total.store(t);
        done.store(d);
    };
    const QString exe = store_.exeFolder();
    const QDate today = kd::services().clock->now().date();
    std::unique_ptr<QThread> worker(QThread::create([&] { result = kd::diary::backupDiary(exe, today, control); }));

    BackupProgress dialog(this, &stop);
    QTimer progress;
    progress.setInterval(kProgressMs);
    connect(&progress, &QTimer::timeout, &dialog, [&] { dialog.setProgress(done.load(), total.load()); });
    QTimer::singleShot(kShowAfterMs, &dialog, [&] {
        if (stop.load() || !worker->isRunning()) return;
        dialog.setProgress(done.load(), total.load());
        dialog.open();
    });

    // The loop ends with the copy, or at once when the program is told to end; a copy still
    // running then is stopped and waited for, so that it never outlives the window.
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.start();
    loop.exec();
    if (worker->isRunning()) {
        stop.store(true);
        worker->wait();
    }
    progress.stop();
    dialog.hide();
    backupRunning_ = false;

    kd::showMessage(kd::Application::title(), kd::diary::backupReport(result),
                    result.ok() ? kd::MessageIcon::None : kd::MessageIcon::Error);
}
