#include "Application.h"

#include "DesktopServices.h"

#include <QDBusConnection>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace kd {
namespace {
QString g_title;

// A worker started before the application object; waited for when that goes, or at the latest
// when the program ends.
struct Worker {
    std::thread thread;
    void wait()
    {
        if (thread.joinable()) thread.join();
    }
    ~Worker() { wait(); }
};
Worker g_fontsAhead;
bool g_sessionBusAhead = false;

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
    // The first control made makes the accessibility bridge open the session bus (on a
    // desktop without one, attempt to start one): opened on a worker while the window is made.
    if (g_sessionBusAhead) QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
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
    if (g_fontsAhead.thread.joinable()) {
        // Qt's own list of fonts, with the faces that stand in for the form font's missing
        // characters in Latin and Japanese text, made while the program makes its first window.
        QThreadPool::globalInstance()->start(
            [] { QFontMetrics(formFont()).boundingRect(QStringLiteral("Aa あア亜")); });
    }
}

Application::~Application()
{
    // The work started ahead ends before the application object's parts go.
    g_fontsAhead.wait();
    QThreadPool::globalInstance()->waitForDone();
}

void Application::prepareTextWindow()
{
    // Qt's font database asks fontconfig for its configuration and font lists, which fontconfig
    // reads (a few dozen files) the first time; read here, they are ready when Qt asks.
    if (!g_fontsAhead.thread.joinable()) g_fontsAhead.thread = std::thread([] { FcInit(); });
    openSessionBusAhead();
}

void Application::openSessionBusAhead() { g_sessionBusAhead = true; }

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
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

QFont formFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    return f;
}

}  // namespace kd
