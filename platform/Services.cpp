/*
 * The working implementations behind services(), and the short forms built on them. The objects
 * live as statics inside services(), and callers reach them through the pointers in one shared
 * Services struct. Message boxes and close requests block the caller until they are answered or
 * time out, while programs and web pages are started and left to themselves.
 */
#include "Services.h"

#include "x11/X11.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace kd {
namespace {

class RealMessageBoxes : public MessageBoxes {
public:
    QMessageBox::StandardButton show(QWidget* parent, const QString& caption, const QString& text,
                                     MessageIcon icon, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override
    {
        // Indexed by the value of MessageIcon, so the order must follow that enum: None is 0,
        // Question is 4.
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Question};
        QMessageBox box(icons[int(icon)], caption, text, buttons, parent);
        box.setTextFormat(Qt::PlainText);  // file names and captions may hold "<"
        box.setDefaultButton(defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
};

class RealUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        // The address is checked first, so a refused one never reaches the desktop's handler.
        return isWebAddress(url) && QDesktopServices::openUrl(url);
    }
};

class RealProcessStarter : public ProcessStarter {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override
    {
        // The program is detached and outlives this one; true says that it was started, not that
        // it succeeded.
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

class RealClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class X11WindowRegistry : public WindowRegistry {
public:
    bool exists(const QString& className) override { return x11::findClass(className) != 0; }

    bool requestClose(const QString& className, int timeoutMs) override
    {
        const unsigned long window = x11::findClass(className);
        // No window of the class: there is nothing to close, which counts as done.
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
        // One more look, for a window that went during the last sleep. With a timeout of 0 the
        // loop is skipped and this is the only check after the request.
        return x11::findClass(className) != window;
    }
};

}  // namespace

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Services& services()
{
    static RealMessageBoxes messages;
    static RealUrlOpener urls;
    static RealProcessStarter processes;
    static RealClock clock;
    static X11WindowRegistry windows;
    // The struct is handed out by reference and does not own what it points to, so replacing a
    // pointer changes the service for the whole process.
    static Services s{&messages, &urls, &processes, &clock, &windows, realSound()};
    return s;
}

void showMessage(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon)
{
    services().messages->show(parent, caption, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool confirm(QWidget* parent, const QString& caption, const QString& text)
{
    return services().messages->show(parent, caption, text, MessageIcon::Question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

}  // namespace kd
