#include "CloseRequest.h"

#include "Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace kd {
namespace {

const char* const kCloserName = "kdCloseRequest";
// Between two steps of a close under way.
constexpr int kStepMs = 5;
// How long a close waits for the event loop of a box it answered to end; then it goes on all the
// same (a box shown without a loop of its own, a handler that keeps running).
constexpr int kUnwindMs = 500;

QWidget* openModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// Answers a box or dialog as its close button would: a dialog is rejected, a message box takes
// its escape button. One that refuses its close is rejected, or hidden, all the same.
void answer(QWidget* modal)
{
    QPointer<QWidget> w(modal);
    w->close();
    if (auto* dialog = qobject_cast<QDialog*>(w.data()); dialog && dialog->isVisible()) dialog->reject();
    if (w && w->isVisible()) w->hide();
}

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// A close under way, kept by the window it closes.
class Closer : public QObject {
public:
    Closer(QWidget* window, CloseMode mode) : QObject(window), window_(window), mode_(mode)
    {
        setObjectName(QLatin1String(kCloserName));
    }

    static Closer* of(QWidget* window)
    {
        return static_cast<Closer*>(window->findChild<QObject*>(QLatin1String(kCloserName), Qt::FindDirectChildrenOnly));
    }

    void request(CloseMode mode)
    {
        if (mode == CloseMode::Unattended) mode_ = mode;
        if (closing_)
            schedule();  // a box came up in the close handler itself
        else if (!scheduled_)
            step();
    }

private:
    void schedule()
    {
        if (scheduled_) return;
        scheduled_ = true;
        QTimer::singleShot(kStepMs, this, [this] { step(); });
    }

    void step()
    {
        scheduled_ = false;
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
        if (QWidget* modal = openModal()) {
            waitLevel_ = loopLevel();
            waited_.start();
            answer(modal);
            schedule();
            return;
        }
        // The answered box's loop still runs: the handler that opened the box finishes first.
        if (waitLevel_ > 0 && loopLevel() >= waitLevel_ && waited_.elapsed() < kUnwindMs) {
            schedule();
            return;
        }
        waitLevel_ = 0;

        closing_ = true;
        const bool closed = window_->close();
        closing_ = false;
        if (scheduled_) return;  // a box opened by the close handler: answered next
        if (!closed && mode_ == CloseMode::Unattended) QCoreApplication::exit(0);
        setObjectName(QString());  // done: a later request starts anew
        deleteLater();
    }

    QWidget* window_;
    CloseMode mode_;
    bool scheduled_ = false;
    bool closing_ = false;
    int waitLevel_ = 0;
    QElapsedTimer waited_;
};

}  // namespace

void requestClose(QWidget* window, CloseMode mode)
{
    if (!window) return;
    Closer* closer = Closer::of(window);
    if (!closer) closer = new Closer(window, mode);
    closer->request(mode);
}

bool closeModalDialogFirst(QWidget* window, QCloseEvent* e)
{
    if (!openModal()) return false;
    e->ignore();
    requestClose(window);
    return true;
}

void closeMainWindow(QWidget* window, QCloseEvent* e, const std::function<void()>& formClose)
{
    if (closeModalDialogFirst(window, e)) return;
    formClose();
    e->accept();
    Application::endProgram(window);
}

}  // namespace kd
