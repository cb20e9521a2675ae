/*
 * Puts Qt and X11 behind the service interfaces: message boxes, web addresses, and windows found
 * or closed by class name. installDesktopServices() stores the addresses of static objects in the
 * shared Services record, and callers reach them through it. A box asks the function given to
 * setMessageOwner() for its owner as it opens, and the button pressed travels back from Qt's codes
 * to an Answer. The window calls keep no state and look the class up afresh each time.
 */
#include "DesktopServices.h"

#include "x11/X11.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace kd {
namespace {

std::function<QWidget*()>& messageOwner()
{
    static std::function<QWidget*()> owner;
    return owner;
}

// The window a box opens over now.
QWidget* boxOwner()
{
    // An empty std::function throws when called, so it is tested first. A null or hidden widget
    // falls through to the active window, which may be null too.
    if (messageOwner())
        if (QWidget* named = messageOwner()(); named && named->isVisible()) return named->window();
    return QApplication::activeWindow();
}

class MessageBoxes : public Messages {
public:
    Answer show(const QString& caption, const QString& text, MessageIcon icon,
                MessageButtons buttons, Answer defaultAnswer) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Question};
        QMessageBox box(icons[int(icon)], caption, text, standardButtons(buttons), boxOwner());
        box.setTextFormat(Qt::PlainText);  // file names and captions may hold "<"
        box.setDefaultButton(standardButton(defaultAnswer));
        if (tallerThanTheScreen(box)) return answerOf(scrollingBox(box, text), buttons);
        return answerOf(QMessageBox::StandardButton(box.exec()), buttons);
    }

private:
    // The width a message box wraps a long text at.
    static constexpr int kTextWidth = 500;

    static int screenHeight(const QWidget& box)
    {
        const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().height() : 768;
    }

    // True when the box's text, wrapped as the box wraps it, would push its buttons off the screen.
    static bool tallerThanTheScreen(const QMessageBox& box)
    {
        QLabel measure(box.text());
        measure.setTextFormat(Qt::PlainText);
        measure.setWordWrap(true);
        if (const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) measure.setFont(label->font());
        // 150 pixels are kept back for all but the text: with 768 available, a text up to 618 high
        // stays in the plain box.
        return measure.heightForWidth(kTextWidth) > screenHeight(box) - 150;
    }

    // The same box with its text in a pane that scrolls, the whole box on the screen; answers the
    // button pressed (NoButton when closed otherwise).
    static QMessageBox::StandardButton scrollingBox(const QMessageBox& like, const QString& text)
    {
        QDialog box(like.parentWidget());
        box.setWindowTitle(like.windowTitle());
        auto* layout = new QVBoxLayout(&box);
        auto* pane = new QPlainTextEdit(text, &box);
        pane->setObjectName(QStringLiteral("MessageText"));
        pane->setReadOnly(true);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setFont(like.font());
        QPalette ground = pane->palette();
        ground.setColor(QPalette::Base, box.palette().color(QPalette::Window));
        pane->setPalette(ground);
        layout->addWidget(pane);
        // Both Qt enums give the same button the same number, so the casts through int keep its
        // meaning.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(like.standardButtons())), &box);
        layout->addWidget(buttons);
        QMessageBox::StandardButton pressed = QMessageBox::NoButton;
        // Every button accepts, Cancel included, since the answer is read from pressed and not
        // from the result of exec(). Esc and the close button send no click, so pressed stays
        // NoButton.
        QObject::connect(buttons, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* b) {
            pressed = QMessageBox::StandardButton(int(buttons->standardButton(b)));
            box.accept();
        });
        if (QPushButton* preferred = buttons->button(QDialogButtonBox::StandardButton(int(like.standardButton(like.defaultButton())))))
            preferred->setDefault(true);
        // 768 available pixels give a box 540 wide and 614 high.
        box.resize(kTextWidth + 40, screenHeight(box) * 4 / 5);
        box.exec();
        return pressed;
    }

    static QMessageBox::StandardButtons standardButtons(MessageButtons b)
    {
        switch (b) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        }
        return QMessageBox::Ok;
    }
    static QMessageBox::StandardButton standardButton(Answer a)
    {
        switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        }
        return QMessageBox::Ok;
    }
    // The box closed by Esc or its close button answers the way out.
    static Answer answerOf(QMessageBox::StandardButton pressed, MessageButtons buttons)
    {
        switch (pressed) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: break;
        }
        // NoButton ends up here, as scrollingBox() may give it: a YesNo box closed without a click
        // answers No.
        switch (buttons) {
        case MessageButtons::Ok: return Answer::Ok;
        case MessageButtons::OkCancel: return Answer::Cancel;
        case MessageButtons::YesNo: return Answer::No;
        }
        return Answer::Cancel;
    }
};

class Browser : public UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        // The address is checked first, so any other kind never reaches the desktop; false means
        // refused or failed to open.
        return isWebAddress(url) && QDesktopServices::openUrl(url);
    }
};

class X11WindowRegistry : public WindowRegistry {
public:
    bool exists(const QString& className) override { return x11::findClass(className) != 0; }

    bool requestClose(const QString& className, int timeoutMs) override
    {
        const unsigned long window = x11::findClass(className);
        if (!window) return true;
        x11::sendCloseRequest(window);
        // Like a synchronous close message: wait, without serving our own events, until the
        // window has gone or the time is up.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            // Compared by id, not with 0: a new window found under the same class means the asked
            // one has gone.
            if (x11::findClass(className) != window) return true;
            QThread::msleep(20);
        }
        // A last look, as the window may go during the final sleep: with timeoutMs 50 the loop
        // looks at about 0, 20 and 40 ms, and this at 60. With 0 it is the only look.
        return x11::findClass(className) != window;
    }

    quint64 windowOf(const QString& className) override { return x11::findClass(className); }

    // Asks without waiting; 0 means there was no window to ask.
    quint64 askToClose(const QString& className) override
    {
        const unsigned long window = x11::findClass(className);
        if (window) x11::sendCloseRequest(window);
        return window;
    }
};

}  // namespace

// Kept until replaced, so what the function captures must live as long; an empty one brings back
// the active window.
void setMessageOwner(std::function<QWidget*()> owner) { messageOwner() = std::move(owner); }

void installDesktopServices()
{
    // The record is given their addresses, so the objects are statics that outlast this call;
    // calling again stores the same ones.
    static MessageBoxes messages;
    static Browser urls;
    static X11WindowRegistry windows;
    Services& s = services();
    s.messages = &messages;
    s.urls = &urls;
    s.windows = &windows;
    s.sound = realSound();
}

}  // namespace kd
