/*
 * Checks what the forms of a program lean on: errors thrown in handlers, Japanese texts and fonts,
 * message boxes, the web address check and the showing of the first window. The tests work on the
 * application object of the process and on the services reached through it. A message box runs an
 * event loop of its own, so a box test first queues its action with whenBoxOpen() and then calls
 * show(), which comes back once that action has closed the box. The queued action reports through
 * variables of the test, which are read after show() has returned.
 */
#include "Application.h"
#include "DesktopServices.h"
#include "Fakes.h"
#include "ResidentMappings.h"
#include "StartUp.h"
#include "Waiting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLocale>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace kd;

namespace {

// An object whose handler fails half way, as a form's handler may.
class FailingHandler : public QObject {
public:
    bool restRan = false;
    bool event(QEvent* e) override
    {
        // Events of other types keep their normal handling; the throw answers User events alone,
        // which Qt does not send by itself.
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
    // postEvent() takes ownership of the event, so it is made with new and not deleted here.
    // sendPostedEvents() delivers it before returning, which lets the test look at the messages at
    // once.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();

    // An assertion that ends the test, because the lines below index the first message.
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, QString::fromUtf8("ポムニクロック"));
    EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8("ファイルが見つかりません。"));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(handler.restRan);

    // The next event is served normally.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
    // The first message is still in the list, so a second failure brings the count to 2.
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
}

// QFontInfo tells the font that was really matched, not the one asked for, so this fails when the
// IPA faces are not found. 15 March 2006 was a Wednesday, which the default locale has to name in
// Japanese.
TEST(Application, SpeaksJapaneseWithTheGothicFaces)
{
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().toString(QDate(2006, 3, 15), "dddd"), QString::fromUtf8("水曜日"));
    EXPECT_EQ(QFontInfo(formFont()).family(), QString("IPAPGothic"));
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8("ＭＳ ゴシック"))).family(), QString("IPAGothic"));
}

namespace {

// Size, format and background are fixed, so two pictures of the same text can be compared pixel by
// pixel. An empty text gives a plain white picture.
QImage drawnText(const QString& text)
{
    QImage image(300, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(formFont());
    p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

}  // namespace

TEST(Application, FontPagesGoBackAndTextDrawnAfterwardsIsTheSame)
{
    drawnText(QString::fromUtf8("日記帳にアクセスします　パスワードをどうぞ"));
    // Drawing has brought font pages into memory. Without this check the zero below could hold
    // though nothing had been released.
    ASSERT_GT(kd::testing::residentFonts().kilobytes, 0);

    Application::releaseFontFilePages();
    EXPECT_EQ(kd::testing::residentFonts().kilobytes, 0);

    // Characters not drawn before are read from the file again, as a thread of its own (with its
    // own faces, freshly opened) draws them.
    const QString fresh = QString::fromUtf8("前回のログアウト：２００６年３月１５日");
    const QImage after = drawnText(fresh);
    QImage elsewhere;
    std::unique_ptr<QThread> thread(QThread::create([&] { elsewhere = drawnText(fresh); }));
    thread->start();
    // Once wait() has returned true the thread has ended, so its picture is read without a lock.
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_EQ(after, elsewhere);
    // Two blank pictures would be equal too; this shows that text was really drawn.
    EXPECT_NE(after, drawnText(QString()));
}

// Qt looks up the captions of its standard buttons in the context QPlatformTheme, so the context
// and the source text, with its ampersand, must match exactly.
TEST(Application, StandardButtonsSpeakJapanese)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("はい(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
}

namespace {

// Runs act on the message box as soon as it is open (from inside its own event loop).
void whenBoxOpen(std::function<void(QWidget&)> act)
{
    // The function is held by a shared pointer because it queues itself again, every 10 ms until a
    // visible modal box exists, long after whenBoxOpen() has returned.
    auto tryNow = std::make_shared<std::function<void()>>();
    *tryNow = [act, tryNow] {
        if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible())
            act(*box);
        else
            QTimer::singleShot(10, *tryNow);
    };
    // The timer fires only when an event loop runs, here the box's own. Call this before the
    // show() that opens the box, since that call blocks.
    QTimer::singleShot(0, *tryNow);
}

}  // namespace

TEST(MessageBoxes, ALongTextScrollsInABoxThatStaysOnTheScreen)
{
    // The desktop's own boxes, as the application object put them in place.
    const QString text = QString::fromUtf8("2006年3月3日 14:00からの予定\r\n\r\n●") + QString(3000, QChar(0x3042));
    // The checks on the box sit in a callback; the flag proves that it ran.
    bool seen = false;
    whenBoxOpen([&](QWidget& box) {
        seen = true;
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.height() << " in " << screen.height();
        auto* pane = box.findChild<QPlainTextEdit*>();
        ASSERT_NE(pane, nullptr);
        // The pane gives its line ends back as a single \n, so the expected text is converted
        // first, on a copy.
        EXPECT_EQ(pane->toPlainText(), QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        EXPECT_TRUE(pane->isReadOnly());
        auto* buttons = box.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* no = buttons->button(QDialogButtonBox::No);
        ASSERT_NE(no, nullptr);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Yes)->isDefault());
        // The button's place is mapped into the box, to show that 3000 characters have not pushed
        // it past the edge.
        EXPECT_TRUE(box.rect().contains(QRect(no->mapTo(&box, QPoint()), no->size())));
        // No is clicked while Yes is the default, so the answer No can only come from the click.
        no->click();
    });
    EXPECT_EQ(services().messages->show(QString::fromUtf8("カレンダー"), text, MessageIcon::None, MessageButtons::YesNo,
                                        Answer::Yes),
              Answer::No);
    EXPECT_TRUE(seen);

    // A short text keeps the usual box.
    whenBoxOpen([](QWidget& box) {
        EXPECT_NE(qobject_cast<QMessageBox*>(&box), nullptr);
        // Dismissing a box that has just an OK button still answers Ok.
        static_cast<QDialog&>(box).reject();
    });
    EXPECT_EQ(services().messages->show(QString::fromUtf8("カレンダー"), QString::fromUtf8("短い知らせ"),
                                        MessageIcon::None, MessageButtons::Ok, Answer::Ok),
              Answer::Ok);
}

TEST(MessageBoxes, ABoxBelongsToTheWindowTheProgramNamesElseToTheActiveOne)
{
    QWidget active, named;
    active.show();
    named.show();
    QWidget* owner = nullptr;
    // Opens a box while the first window is active, notes its parent, closes it and returns that
    // parent. Activation goes through the window system and takes effect later, hence the wait
    // before the box is opened.
    const auto ownerOfNextBox = [&] {
        active.activateWindow();
        EXPECT_TRUE(fakes::waitFor([&] { return QApplication::activeWindow() == &active; }, fakes::kLongWait));
        whenBoxOpen([&](QWidget& box) {
            owner = box.parentWidget();
            static_cast<QDialog&>(box).reject();
        });
        services().messages->show(QString::fromUtf8("セットアップ"), QString::fromUtf8("知らせ"), MessageIcon::None,
                                  MessageButtons::Ok, Answer::Ok);
        return owner;
    };

    setMessageOwner([&] { return &named; });
    EXPECT_EQ(ownerOfNextBox(), &named);
    // A named window that is hidden (a page closed while its routine goes on): the active window.
    named.hide();
    EXPECT_EQ(ownerOfNextBox(), &active);
    // An empty function takes the naming back. The window is then shown again, so that the last
    // check rests on this and not on the window being hidden.
    setMessageOwner({});
    named.show();
    EXPECT_EQ(ownerOfNextBox(), &active);
}

// QUrl lowers the scheme, so capitals pass. An address with a web scheme but no host is refused,
// as is an empty one.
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
                // The handle is null until the platform window has been created, which counts as
                // not shown.
                const QWindow* handle = static_cast<QWidget*>(o)->window()->windowHandle();
                windowWasShown = handle && handle->isVisible();
            }
            // Returning false lets the event go on to the control.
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
