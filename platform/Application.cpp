#include "Application.h"

#include "DesktopServices.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kd {
namespace {
QString g_title;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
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
}

void Application::setTitle(const QString& title)
{
    g_title = title;
    if (!title.isEmpty()) setApplicationDisplayName(title);
}

QString Application::title() { return g_title; }

void Application::showError(const QString& message)
{
    showMessage(g_title, message, MessageIcon::Error);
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
