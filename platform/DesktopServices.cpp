#include "DesktopServices.h"

#include "x11/X11.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

namespace kd {
namespace {

class MessageBoxes : public Messages {
public:
    Answer show(const QString& caption, const QString& text, MessageIcon icon,
                MessageButtons buttons, Answer defaultAnswer) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Question};
        QMessageBox box(icons[int(icon)], caption, text, standardButtons(buttons),
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);  // file names and captions may hold "<"
        box.setDefaultButton(standardButton(defaultAnswer));
        return answerOf(QMessageBox::StandardButton(box.exec()), buttons);
    }

private:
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
            if (x11::findClass(className) != window) return true;
            QThread::msleep(20);
        }
        return x11::findClass(className) != window;
    }

    quint64 windowOf(const QString& className) override { return x11::findClass(className); }

    quint64 askToClose(const QString& className) override
    {
        const unsigned long window = x11::findClass(className);
        if (window) x11::sendCloseRequest(window);
        return window;
    }
};

}  // namespace

void installDesktopServices()
{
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
