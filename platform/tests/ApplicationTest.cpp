#include "Application.h"
#include "Fakes.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QLocale>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kd;

namespace {

// An object whose handler fails half way, as a form's handler may.
class FailingHandler : public QObject {
public:
    bool restRan = false;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        throw Error(QString::fromUtf8("ファイルが見つかりません。"));
        restRan = true;  // never reached: the rest of the handler is skipped
        return true;
    }
};

}  // namespace

TEST(Application, AnErrorInAHandlerIsShownWithTheTitleAndTheProgramGoesOn)
{
    fakes::ScopedServices fakes;
    Application::setTitle(QString::fromUtf8("ポムニクロック"));
    FailingHandler handler;
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, QString::fromUtf8("ポムニクロック"));
    EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8("ファイルが見つかりません。"));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(handler.restRan);

    // The next event is served normally.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
}

TEST(Application, SpeaksJapaneseWithTheGothicFaces)
{
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().toString(QDate(2006, 3, 15), "dddd"), QString::fromUtf8("水曜日"));
    EXPECT_EQ(QFontInfo(formFont()).family(), QString("IPAPGothic"));
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("ＭＳ ゴシック"))).family(), QString("IPAGothic"));
}

TEST(Application, StandardButtonsSpeakJapanese)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("はい(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
}

TEST(UrlOpener, OnlyWebAddressesAreOpened)
{
    struct Case { const char* url; bool web; };
    const Case cases[] = {
        {"https://www.example.org/", true},
        {"http://example.org/page?x=1", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebAddress(QUrl(QString::fromLatin1(c.url))), c.web) << c.url;
}

TEST(StartUp, TheFirstWindowShowsWithItsControlsAndKeepsHiddenOnesHidden)
{
    QWidget window;
    auto* control = new QWidget(&window);
    auto* hidden = new QWidget(&window);
    hidden->hide();
    // The control is shown once the window's own platform window is (Qt shows controls first).
    struct Probe : QObject {
        bool windowWasShown = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show) {
                const QWindow* handle = static_cast<QWidget*>(o)->window()->windowHandle();
                windowWasShown = handle && handle->isVisible();
            }
            return false;
        }
    } probe;
    control->installEventFilter(&probe);
    showFirstWindow(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(probe.windowWasShown);
    EXPECT_FALSE(hidden->isVisible());
}
