#include "Application.h"

#include "DesktopServices.h"
#include "FontPages.h"

#include <QDBusConnection>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace kd {
namespace {
QString g_title;

// The font configuration read ahead for a first window of text (prepareTextWindow), on a thread
// started before the application object:
//
//   fontconfig's configuration and font lists (FcInit: a few dozen files parsed)
//   ──> once the application object is connected to the display ──> Qt's list of fonts made
//       from them
//
// The application object waits for the first step before it is done, so that no other thread
// asks fontconfig first and reads the configuration a second time beside it (fontconfig does
// not wait for a reading in progress). The second step holds Qt's font list while it runs; a
// window that lays out text meanwhile waits for it there.
class FontsAhead {
public:
    void start()
    {
        if (thread_.joinable()) return;
        thread_ = std::thread([this] {
            FcInit();
            if (configReadThenWaitForDisplay()) QFontDatabase::families();
        });
    }
    bool started() const { return thread_.joinable(); }
    // Qt's platform, with its font database, exists: the thread goes on.
    void displayConnected() { set(displayConnected_); }
    // Returns once fontconfig's configuration is read.
    void waitForConfig()
    {
        if (!started()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return configRead_ || finished_; });
    }
    // The thread ends: at once if the display was never connected.
    void finish()
    {
        if (!started()) return;
        set(finished_);
        thread_.join();
    }
    ~FontsAhead() { finish(); }

private:
    bool configReadThenWaitForDisplay()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        configRead_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return displayConnected_ || finished_; });
        return !finished_;
    }
    void set(bool& flag)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        flag = true;
        changed_.notify_all();
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool configRead_ = false;
    bool displayConnected_ = false;
    bool finished_ = false;
};
FontsAhead g_fontsAhead;
bool g_sessionBusAhead = false;

// Qt runs the start-up functions of its application object as soon as the object has connected
// to the display, before the rest of its set-up (session manager, palette, style) and before the
// program's own: the work ahead starts there.
void startWorkAhead()
{
    if (QGuiApplication::platformName().isEmpty()) return;  // no display (not a window program)
    g_fontsAhead.displayConnected();
    // The first control made makes the accessibility bridge open the session bus (on a desktop
    // without one, attempt to start one): opened on a worker while the window is made.
    if (g_sessionBusAhead) QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}
Q_COREAPP_STARTUP_FUNCTION(startWorkAhead)

// Measuring the faces of the first window's text (their character maps, the reference glyphs the
// hinter sizes its zones on) reads pages all over their font files, which drawing that text never
// reads again; those pages are given back right after the first window is drawn (FontPages.h).
// A glyph drawn later is read from its file again.
bool g_fontPagesDue = true;

// A paint of a window on the screen, not a drawing of it into a picture (a character window's
// shape is drawn so before the window shows).
bool paintOnScreen(QObject* receiver)
{
    if (!receiver->isWidgetType()) return false;
    const QWindow* window = static_cast<QWidget*>(receiver)->window()->windowHandle();
    return window && window->isExposed();
}

// The programs' windows rely on X11: positions of their own, key-colour shapes, window classes
// that other programs look up. On a Wayland desktop Qt would pick its Wayland platform, where
// none of that works; where the user has chosen no platform and an X display (XWayland) is named,
// the programs run on it through Qt's xcb platform, falling back to Wayland if it cannot be
// reached.
int& chooseX11Platform(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0) return argc;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return argc;
}

// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, whose default action ends the
// process. Caught, it is an ordinary failed write (EFBIG) that the save reports, the old file
// kept. A handler rather than SIG_IGN: an ignored signal would stay ignored in the programs the
// suite starts, a caught one does not.
void onFileSizeLimit(int) {}

void catchFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = onFileSizeLimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(chooseX11Platform(argc, argv), argv)
{
    catchFileSizeLimit();
    installDesktopServices();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
    setFont(formFont());
    g_fontsAhead.waitForConfig();
}

Application::~Application()
{
    // The work started ahead ends before the application object's parts go.
    g_fontsAhead.finish();
    QThreadPool::globalInstance()->waitForDone();
}

void Application::prepareTextWindow()
{
    g_fontsAhead.start();
    // The first control made makes the accessibility bridge open the session bus.
    g_sessionBusAhead = true;
}

void Application::releaseFontFilePages()
{
    releaseFontPages();
}

void Application::setTitle(const QString& title)
{
    // Kept for the error box only. As the application's display name Qt would append it to the
    // caption of every window ("バージョン情報 — ポムニクロック"), the dialogs' too.
    g_title = title;
}

QString Application::title() { return g_title; }

void Application::showError(const QString& message)
{
    showMessage(g_title, message, MessageIcon::Error);
}

bool Application::saveSettingsFile(IniFile& ini)
{
    if (ini.updateFile()) return true;
    showError(QStringLiteral("設定を保存できませんでした。\n%1\n%2")
                  .arg(QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
    return false;
}

void Application::endProgram(QObject* window)
{
    QTimer::singleShot(0, window, [] { QCoreApplication::exit(0); });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (g_fontPagesDue && event->type() == QEvent::Paint && paintOnScreen(receiver)) {
        // After the whole window is drawn: the paint pass runs before the loop's next event.
        g_fontPagesDue = false;
        QTimer::singleShot(0, this, &Application::releaseFontFilePages);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

QFont formFace(const QString& family)
{
    return QFont(QFont::substitute(family));
}

QFont formFont()
{
    QFont f = formFace(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    return f;
}

}  // namespace kd
