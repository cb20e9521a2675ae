// The browser host control on Qt's offscreen platform: its answers to the engine, its menu, its
// keys and the application's message hook, and what pages from outside may and may not do in it.

#include "HttpTestServers.h"
#include "UIWebBrowser.h"
#include "WebEngineBrowser.h"
#include "testing/Fakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::news;
using namespace kd::news::testing;

namespace {

// Counts the key presses that reach an object (after the application's hook).
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

void press(QObject* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &e);
}

}  // namespace

class UIWebBrowserTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> window;
    TUIWebBrowser* browser = nullptr;
    int loads = 0;

    void SetUp() override
    {
        setBrowserEngineMaker(&makeWebEngineBrowser);  // the engine linked in, not the module
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        browser = new TUIWebBrowser(window.get());
        browser->setGeometry(0, 0, 300, 200);
        QObject::connect(browser, &TUIWebBrowser::pageLoaded, [this](bool ok) { loads += ok ? 1 : 0; });
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
    }
    // Shows pageText as the host's page and waits until it has loaded.
    bool show(const QByteArray& pageText)
    {
        const QString path = dir.filePath(QStringLiteral("page%1.htm").arg(loads));
        writeBytes(path, pageText);
        browser->Navigate(QUrl::fromLocalFile(path));
        window->show();
        const int before = loads;
        return serveUntil([&] { return loads > before; }, 20000);
    }
    QString title() const { return browser->engine()->title(); }
};

TEST_F(UIWebBrowserTest, AnswersWithTheNewsWindowsSettings)
{
    browser->IeNoContext = true;
    browser->SetIeNO3DBORDER(true);
    browser->SetIeSCROLL_hidden(true);
    TDOCHOSTUIINFO info;
    info.dwDoubleClick = 7;
    EXPECT_EQ(browser->GetHostInfo(info), S_OK);
    EXPECT_EQ(info.dwFlags, 0x400Cu);
    EXPECT_EQ(info.dwDoubleClick, 0u);

    QVariant value;
    EXPECT_EQ(browser->Invoke(DISPID_AMBIENT_DLCONTROL, DISPATCH_PROPERTYGET, &value), S_OK);
    EXPECT_EQ(value.toInt(), 0x70);
    browser->SetDownLoadControl({});
    EXPECT_EQ(browser->Invoke(DISPID_AMBIENT_DLCONTROL, DISPATCH_PROPERTYGET, &value), S_OK);
    EXPECT_EQ(value.toInt(), 0);
    // Other ambient properties, and a call that is no property read, are not the host's.
    EXPECT_EQ(browser->Invoke(-5513, DISPATCH_PROPERTYGET, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(browser->Invoke(DISPID_AMBIENT_DLCONTROL, 1, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(browser->Invoke(DISPID_AMBIENT_DLCONTROL, DISPATCH_PROPERTYGET, nullptr), DISP_E_MEMBERNOTFOUND);

    // Questions nobody answers.
    QObject* out = browser;
    EXPECT_EQ(browser->GetExternal(out), E_NOTIMPL);
    EXPECT_EQ(out, nullptr);
    out = browser;
    EXPECT_EQ(browser->GetDropTarget(browser, out), S_OK);  // no drop target: nothing is dropped
    EXPECT_EQ(out, nullptr);
    QUrl translated;
    EXPECT_EQ(browser->TranslateUrl(0, QUrl(QStringLiteral("http://127.0.0.1/")), translated), S_FALSE);
    int result = 0;
    EXPECT_EQ(browser->ShowMessage(0, QStringLiteral("t"), QStringLiteral("c"), 0, {}, 0, result), S_FALSE);
    EXPECT_EQ(browser->ShowHelp(0, {}, 0, 0, {}, nullptr), S_OK);
}

TEST_F(UIWebBrowserTest, TheHostsMenuInPlaceOfTheEngines)
{
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    std::vector<std::uint32_t> asked;
    browser->OnUIShowContextMenu = [&](QObject* Sender, std::uint32_t dwID, QPoint) {
        EXPECT_EQ(Sender, browser);
        EXPECT_FALSE(menu.isVisible());  // the event comes first
        asked.push_back(dwID);
    };
    // Off: the engine shows its own menu.
    EXPECT_EQ(browser->ShowContextMenu(CONTEXT_MENU_DEFAULT, QPoint(10, 10)), S_FALSE);
    browser->IeNoContext = true;
    EXPECT_EQ(browser->ShowContextMenu(CONTEXT_MENU_ANCHOR, QPoint(10, 10)), S_OK);  // no menu, no menu at all
    EXPECT_FALSE(menu.isVisible());
    browser->PopupMenu = &menu;
    EXPECT_EQ(browser->ShowContextMenu(CONTEXT_MENU_DEFAULT, QPoint(40, 30)), S_OK);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), QPoint(40, 30));
    menu.hide();
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{CONTEXT_MENU_DEFAULT, CONTEXT_MENU_ANCHOR, CONTEXT_MENU_DEFAULT}));

    // A right click on the frame before the engine is there.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(55, 66));
    QApplication::sendEvent(browser, &e);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(UIWebBrowserTest, TheMessageHookCallsItsHandlersInOrderUntilOneHandlesTheMessage)
{
    THookApplicationMessage hook;
    QObject a, b;
    std::vector<char> calls;
    bool aHandles = false;
    hook.AddHandler(&a, [&](QObject*, QEvent*, bool& Handled) {
        calls.push_back('a');
        Handled = aHandles;
    });
    hook.AddHandler(&b, [&](QObject*, QEvent*, bool&) { calls.push_back('b'); });
    QEvent e(QEvent::None);
    bool handled = false;
    hook.CallHandlers(&a, &e, handled);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
    aHandles = true;
    hook.CallHandlers(&a, &e, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'a'}));
    hook.RemoveHandler(&a);
    handled = false;
    hook.CallHandlers(&a, &e, handled);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'a', 'b'}));
    hook.RemoveHandler(&a);  // no longer there: nothing happens
    EXPECT_EQ(hook.handlerCount(), 1);

    // The process's hook: every control's handler, in the order the controls were made.
    ASSERT_TRUE(ApplicationHook);
    const int before = ApplicationHook->handlerCount();
    auto second = std::make_unique<TUIWebBrowser>(window.get());
    EXPECT_EQ(ApplicationHook->handlerCount(), before + 1);
    second.reset();
    EXPECT_EQ(ApplicationHook->handlerCount(), before);
}

TEST_F(UIWebBrowserTest, AcceleratorKeysGoThroughTheHost)
{
    KeyCounter delivered;
    browser->installEventFilter(&delivered);
    std::vector<std::pair<int, Qt::KeyboardModifiers>> asked;
    HRESULT answer = S_FALSE;
    browser->onUITranslateAccelerator = [&](QObject* Sender, int& VirtualKey, kd::TShiftState& ShiftStates, HRESULT& Done) {
        EXPECT_EQ(Sender, browser);
        EXPECT_EQ(Done, S_FALSE);
        asked.emplace_back(VirtualKey, ShiftStates.keys);
        Done = answer;
    };
    press(browser, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));  // text goes to the page as it is
    press(browser, Qt::Key_Backspace);
    press(browser, Qt::Key_Left);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(delivered.presses, 3);

    press(browser, Qt::Key_C, Qt::ControlModifier);  // the engine may act on it
    EXPECT_EQ(delivered.presses, 4);
    answer = S_OK;                                   // the host keeps it from the engine
    press(browser, Qt::Key_F5);
    press(browser, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(delivered.presses, 4);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(int(Qt::Key_C), Qt::KeyboardModifiers(Qt::ControlModifier)));
    EXPECT_EQ(asked[1].first, int(Qt::Key_F5));
    EXPECT_EQ(asked[2].second, Qt::ControlModifier | Qt::ShiftModifier);

    // Without accelerators the engine gets none, and the host is not asked.
    browser->IeEnableAccelerator = false;
    press(browser, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(delivered.presses, 4);

    // F1 asks the host for help; keys outside the control are none of its business.
    int helps = 0;
    browser->onUIShowHelp = [&](QObject*, WId, const QString&, int, int, QPoint, QObject*&) { ++helps; };
    press(browser, Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    press(window.get(), Qt::Key_F1);
    EXPECT_EQ(helps, 1);

    // A handler that fails costs the key, not the program.
    browser->IeEnableAccelerator = true;
    browser->onUITranslateAccelerator = [](QObject*, int&, kd::TShiftState&, HRESULT&) {
        throw std::runtime_error("handler failed");
    };
    press(browser, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(delivered.presses, 4);
}

TEST_F(UIWebBrowserTest, PagesRunNoScriptsLoadNoFramesAndNeverNavigateTheControl)
{
    FileServer server(dir.path());
    ASSERT_TRUE(server.isRunning());
    const QByteArray local = server.address().toLatin1();
    writeBytes(dir.filePath(QStringLiteral("pic.png")), "not really a picture");
    writeBytes(dir.filePath(QStringLiteral("frame.htm")), "<HTML>frame</HTML>");
    writeBytes(dir.filePath(QStringLiteral("away.htm")), "<HTML>away</HTML>");
    const QByteArray page =
        "<HTML><HEAD><META HTTP-EQUIV=\"refresh\" CONTENT=\"0; URL=" + local + "/away.htm\"></HEAD>"
        "<BODY onload=\"document.title='onload ran'\">"
        "<SCRIPT>document.title='script ran'; location.href='" + local + "/away.htm';</SCRIPT>"
        "<IMG SRC=\"" + local + "/pic.png\">"
        "<IFRAME SRC=\"" + local + "/frame.htm\"></IFRAME>"
        "<OBJECT DATA=\"" + local + "/frame.htm\" TYPE=\"text/html\"></OBJECT>"
        "</BODY></HTML>";
    ASSERT_TRUE(show(page));
    serveFor(1500);
    const QUrl shown = browser->LocationURL();
    EXPECT_EQ(browser->engine()->url(), shown);
    EXPECT_TRUE(title().isEmpty() || title().startsWith(QStringLiteral("page"))) << title().toStdString();
    // Pictures are the host's to allow; nothing else reaches the server.
    EXPECT_EQ(server.requests(), QStringList{"/pic.png"});
    EXPECT_TRUE(fakes.urls.opened.empty());

    // Without pictures in the download control, not even the picture.
    browser->SetDownLoadControl(TDownLoadControl::CS_Videos | TDownLoadControl::CS_BGSounds);
    ASSERT_TRUE(show(page));
    serveFor(1000);
    EXPECT_EQ(server.requests(), QStringList{"/pic.png"});
}

TEST_F(UIWebBrowserTest, LinksOpenInTheUsersBrowser)
{
    // Each page is one link that fills the control.
    const QByteArray style = " STYLE=\"display:block;position:absolute;left:0;top:0;width:100%;height:100%\"";
    struct Row {
        const char* name;
        QByteArray link;
        const char* opened;  // empty: nothing opened
    };
    const Row rows[] = {
        {"a link in the page", "<A HREF=\"http://127.0.0.1:9/news/1.htm?a=b\"" + style + ">x</A>",
         "http://127.0.0.1:9/news/1.htm?a=b"},
        {"a link for a new window", "<A HREF=\"https://127.0.0.1:9/n.htm\" target=\"_blank\"" + style + ">x</A>",
         "https://127.0.0.1:9/n.htm"},
        {"a script link", "<A HREF=\"javascript:document.title='ran'\"" + style + ">x</A>", ""},
        {"a local file", "<A HREF=\"file:///etc/hostname\"" + style + ">x</A>", ""},
    };
    window->resize(245, 136);
    browser->setGeometry(0, 0, 245, 136);
    for (const Row& r : rows) {
        fakes.urls.opened.clear();
        ASSERT_TRUE(show("<HTML><BODY>" + r.link + "</BODY></HTML>")) << r.name;
        const QUrl before = browser->engine()->url();
        QWidget* target = browser->engine()->widget()->focusProxy();
        ASSERT_TRUE(target) << r.name;
        const QPoint at(120, 60);
        QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
        if (*r.opened) {
            ASSERT_TRUE(serveUntil([&] { return !fakes.urls.opened.empty(); }, 5000)) << r.name;
            EXPECT_EQ(fakes.urls.opened[0], QUrl(QString::fromLatin1(r.opened))) << r.name;
        } else {
            serveFor(800);
            EXPECT_TRUE(fakes.urls.opened.empty()) << r.name;
        }
        serveFor(300);
        EXPECT_EQ(browser->engine()->url(), before) << r.name;
        EXPECT_NE(title(), QStringLiteral("ran")) << r.name;
    }

    // What the host's translation says is what opens.
    browser->OnUITranslateUrl = [](QObject*, std::uint32_t, const QUrl& in, QUrl& out, HRESULT& Done) {
        if (in.scheme() != QLatin1String("http")) return;
        out = QUrl(in.toString() + QStringLiteral("&from=kdnews"));
        Done = S_OK;
    };
    fakes.urls.opened.clear();
    ASSERT_TRUE(show("<HTML><BODY>" + rows[0].link + "</BODY></HTML>"));
    QWidget* target = browser->engine()->widget()->focusProxy();
    const QPoint at(120, 60);
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    ASSERT_TRUE(serveUntil([&] { return !fakes.urls.opened.empty(); }, 5000));
    EXPECT_EQ(fakes.urls.opened[0].toString(), QStringLiteral("http://127.0.0.1:9/news/1.htm?a=b&from=kdnews"));
}

TEST_F(UIWebBrowserTest, AnEngineThatCannotBeLoadedLeavesTheControlEmptyAndSaysSo)
{
    setBrowserEngineMaker([](BrowserEngineHost*, QWidget*) -> BrowserEngine* { return nullptr; });
    browser->Navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("page.htm"))));
    window->show();
    serveFor(200);
    EXPECT_EQ(browser->engine(), nullptr);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Error);
    EXPECT_EQ(browser->createEngine(), nullptr);  // asked once, said once
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("page.htm"))));
}
