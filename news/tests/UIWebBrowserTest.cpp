// The browser host control on Qt's offscreen platform: its answers to the page, its menu, its
// keys and the application's message hook, what pages from outside may and may not do in it, and
// the page as it is drawn: its marquee, its links under the mouse and its pictures.

#include "Cp932.h"
#include "FontPages.h"
#include "HttpTestServers.h"
#include "PageView.h"
#include "ResidentMappings.h"
#include "UIWebBrowser.h"
#include "testing/Fakes.h"

#include <QApplication>
#include <QBuffer>
#include <QTextDocument>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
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
    // Shows pageText (UTF-8) as the host's page, stored as pages are (code page 932), and waits
    // until it has loaded.
    bool show(const QByteArray& pageText)
    {
        const int before = loads;
        const QString path = dir.filePath(QStringLiteral("page%1.htm").arg(loads));
        writeBytes(path, kd::cp932::encode(QString::fromUtf8(pageText)));
        browser->Navigate(QUrl::fromLocalFile(path));
        window->show();
        return serveUntil([&] { return loads > before; }, 20000);
    }
    // The page's text as drawn.
    QString text() const { return browser->page()->document()->toPlainText(); }
    // Clicks the left button at a point of the page.
    void click(QPoint at)
    {
        QWidget* page = browser->page();
        QMouseEvent down(QEvent::MouseButtonPress, at, page->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent up(QEvent::MouseButtonRelease, at, page->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(page, &down);
        QApplication::sendEvent(page, &up);
    }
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

TEST_F(UIWebBrowserTest, TheHostsMenuInPlaceOfThePages)
{
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    std::vector<std::uint32_t> asked;
    browser->OnUIShowContextMenu = [&](QObject* Sender, std::uint32_t dwID, QPoint) {
        EXPECT_EQ(Sender, browser);
        EXPECT_FALSE(menu.isVisible());  // the event comes first
        asked.push_back(dwID);
    };
    // Off: the page's own menu (it has none).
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

    // A right click on the frame around the page.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(55, 66));
    QApplication::sendEvent(browser, &e);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // On the page: the kind of what is under the mouse, the menu at the click.
    ASSERT_TRUE(show("<A HREF=\"http://127.0.0.1:9/\">見出しのリンク</A><BR>" + QByteArray("文字だけの行 ").repeated(40)));
    asked.clear();
    const QPoint onLink(28, 14), onText(28, 100);
    ASSERT_EQ(browser->page()->linkAt(onLink), 0);
    ASSERT_EQ(browser->page()->linkAt(onText), -1);
    for (QPoint at : {onLink, onText}) {
        QContextMenuEvent onPage(QContextMenuEvent::Mouse, at, browser->page()->mapToGlobal(at));
        QApplication::sendEvent(browser->page(), &onPage);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.pos(), browser->page()->mapToGlobal(at));
        menu.hide();
    }
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{CONTEXT_MENU_ANCHOR, CONTEXT_MENU_DEFAULT}));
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

    press(browser, Qt::Key_C, Qt::ControlModifier);  // the page may act on it
    EXPECT_EQ(delivered.presses, 4);
    answer = S_OK;                                   // the host keeps it from the page
    press(browser, Qt::Key_F5);
    press(browser, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(delivered.presses, 4);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(int(Qt::Key_C), Qt::KeyboardModifiers(Qt::ControlModifier)));
    EXPECT_EQ(asked[1].first, int(Qt::Key_F5));
    EXPECT_EQ(asked[2].second, Qt::ControlModifier | Qt::ShiftModifier);

    // Without accelerators the page gets none, and the host is not asked.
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
    const QUrl shown = browser->LocationURL();
    // Pictures are the host's to allow; nothing else reaches the server.
    ASSERT_TRUE(serveUntil([&] { return !server.requests().isEmpty() && !browser->pictureFetch()->isRunning(); }));
    EXPECT_EQ(server.requests(), QStringList{"/pic.png"});
    EXPECT_EQ(browser->LocationURL(), shown);
    EXPECT_FALSE(text().contains(QStringLiteral("ran"))) << text().toStdString();
    EXPECT_TRUE(fakes.urls.opened.empty());

    // Without pictures in the download control, not even the picture; offline, neither.
    for (TDownLoadControl_ dl : {TDownLoadControl_(TDownLoadControl::CS_Videos | TDownLoadControl::CS_BGSounds),
                                 TDownLoadControl::CS_Images | TDownLoadControl::CS_OffLine,
                                 TDownLoadControl::CS_Images | TDownLoadControl::CS_ForceOffLine}) {
        browser->SetDownLoadControl(dl);
        ASSERT_TRUE(show(page));
        EXPECT_FALSE(browser->pictureFetch()->isRunning());
    }
    EXPECT_EQ(server.requests(), QStringList{"/pic.png"});
}

TEST_F(UIWebBrowserTest, LinksOpenInTheUsersBrowser)
{
    // Each page is one link at the page's top left.
    const QByteArray text = "見出しのリンク";
    struct Row {
        const char* name;
        QByteArray link;
        const char* opened;  // empty: nothing opened
    };
    const Row rows[] = {
        {"a link in the page", "<A HREF=\"http://127.0.0.1:9/news/1.htm?a=b\">" + text + "</A>",
         "http://127.0.0.1:9/news/1.htm?a=b"},
        {"a link for a new window", "<A HREF=\"https://127.0.0.1:9/n.htm\" target=\"_blank\">" + text + "</A>",
         "https://127.0.0.1:9/n.htm"},
        {"a script link", "<A HREF=\"javascript:document.title='ran'\">" + text + "</A>", ""},
        {"a local file", "<A HREF=\"file:///etc/hostname\">" + text + "</A>", ""},
        {"a link beside the page", "<A HREF=\"away.htm\">" + text + "</A>", ""},
    };
    window->resize(245, 136);
    browser->setGeometry(0, 0, 245, 136);
    const QPoint onTheLink = browser->page()->box().topLeft() + QPoint(20, 6);
    for (const Row& r : rows) {
        fakes.urls.opened.clear();
        ASSERT_TRUE(show("<HTML><BODY>" + r.link + "</BODY></HTML>")) << r.name;
        const QUrl before = browser->LocationURL();
        ASSERT_EQ(browser->page()->linkAt(onTheLink), 0) << r.name;
        click(onTheLink);
        if (*r.opened) {
            ASSERT_EQ(fakes.urls.opened.size(), 1u) << r.name;
            EXPECT_EQ(fakes.urls.opened[0], QUrl(QString::fromLatin1(r.opened))) << r.name;
        } else {
            EXPECT_TRUE(fakes.urls.opened.empty()) << r.name;
        }
        EXPECT_EQ(browser->LocationURL(), before) << r.name;
    }

    // A press on the link and a release beside it follow nothing.
    fakes.urls.opened.clear();
    ASSERT_TRUE(show("<HTML><BODY>" + rows[0].link + "<BR><BR><BR>beside</BODY></HTML>"));
    QWidget* page = browser->page();
    const QPoint beside = onTheLink + QPoint(0, 70);
    ASSERT_EQ(browser->page()->linkAt(beside), -1);
    QMouseEvent down(QEvent::MouseButtonPress, onTheLink, page->mapToGlobal(onTheLink), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent up(QEvent::MouseButtonRelease, beside, page->mapToGlobal(beside), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(page, &down);
    QApplication::sendEvent(page, &up);
    EXPECT_TRUE(fakes.urls.opened.empty());

    // What the host's translation says is what opens.
    browser->OnUITranslateUrl = [](QObject*, std::uint32_t, const QUrl& in, QUrl& out, HRESULT& Done) {
        if (in.scheme() != QLatin1String("http")) return;
        out = QUrl(in.toString() + QStringLiteral("&from=kdnews"));
        Done = S_OK;
    };
    ASSERT_TRUE(show("<HTML><BODY>" + rows[0].link + "</BODY></HTML>"));
    click(onTheLink);
    ASSERT_EQ(fakes.urls.opened.size(), 1u);
    EXPECT_EQ(fakes.urls.opened[0].toString(), QStringLiteral("http://127.0.0.1:9/news/1.htm?a=b&from=kdnews"));
}

TEST_F(UIWebBrowserTest, APageThatCannotBeReadLeavesTheControlShowingItsText)
{
    int failed = 0;
    QObject::connect(browser, &TUIWebBrowser::pageLoaded, [&](bool ok) { failed += ok ? 0 : 1; });
    browser->SetNoPageText(QStringLiteral("ニュースはまだ届いていません。"));
    ASSERT_TRUE(show("<HTML>a page</HTML>"));
    browser->Navigate(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.htm"))));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(browser->page()->hasPage());
    EXPECT_EQ(browser->page()->note(), QStringLiteral("ニュースはまだ届いていません。"));
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.htm"))));
    // Only pages on this computer are shown in the control.
    browser->Navigate(QUrl(QStringLiteral("http://127.0.0.1:9/temp.htm")));
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(browser->page()->hasPage());
}

TEST_F(UIWebBrowserTest, TheMarqueeStepsByItsAmountAndStandsStillWhileHidden)
{
    ASSERT_TRUE(show("<MARQUEE DIRECTION=\"up\" scrollamount=\"3\" scrolldelay=\"100\">line<BR>line<BR>line</MARQUEE>"));
    PageView* page = browser->page();
    const int start = page->box().height();  // the text comes in from below
    EXPECT_EQ(page->offset(), start);
    ASSERT_TRUE(serveUntil([&] { return page->scrolling(); }));
    ASSERT_TRUE(serveUntil([&] { return page->offset() <= start - 9; }));
    EXPECT_EQ((start - page->offset()) % 3, 0);

    // Hidden, quiet or on a hidden window, it waits where it is.
    for (const char* how : {"the page", "the window"}) {
        const bool wholeWindow = std::string(how) == "the window";
        if (wholeWindow)
            window->hide();
        else
            browser->SetBrowserVisible(false);
        EXPECT_FALSE(page->scrolling()) << how;
        const int at = page->offset();
        serveFor(300);
        EXPECT_EQ(page->offset(), at) << how;
        if (wholeWindow)
            window->show();
        else
            browser->SetBrowserVisible(true);
        ASSERT_TRUE(serveUntil([&] { return page->offset() < at; })) << how;
    }

    // A page without a marquee, or with a sideways one, stands still.
    for (const char* still : {"<B>still</B>", "<MARQUEE DIRECTION=\"Left\" scrollamount=\"6\">still</MARQUEE>"}) {
        ASSERT_TRUE(show(still));
        EXPECT_FALSE(page->scrolling()) << still;
        EXPECT_EQ(page->offset(), 0) << still;
    }
}

TEST_F(UIWebBrowserTest, AfterItsFirstPaintAPageIsDrawnWholeOnceAndTheMarqueeHoldsOneStripAndShapesNoTextAgain)
{
    window->resize(245, 136);
    browser->setGeometry(0, 0, 245, 136);
    PageView* page = browser->page();
    int drawn = 0;
    QObject::connect(page, &PageView::pageDrawn, [&] { ++drawn; });
    // Several boxes tall, in every font size, moving fast.
    QByteArray tall = "<MARQUEE DIRECTION=\"up\" scrollamount=\"20\" scrolldelay=\"60\">";
    for (int i = 0; i < 40; ++i)
        tall += "<FONT SIZE=" + QByteArray::number(1 + i % 7) + ">見出し " + QByteArray::number(i) + "</FONT><BR>";
    tall += "</MARQUEE>";
    ASSERT_TRUE(show(tall));
    ASSERT_TRUE(serveUntil([&] { return drawn == 1; }));
    const int box = page->box().height();
    ASSERT_GT(page->document()->size().height(), 4 * box);

    // The font files, in memory (kB), once let go.
    auto textKb = [] { return kd::testing::residentFonts().kilobytes; };
    ASSERT_GT(kd::releaseFontPages().residentKb, 0);
    const qint64 released = textKb();

    // Through three boxes of it: only the strip the rows that come in are drawn from is held,
    // and the strips made on the way are drawn from the text as shaped and the glyphs as cached,
    // without reading the font files again.
    int most = 0;
    ASSERT_TRUE(serveUntil([&] {
        most = std::max(most, page->stripsHeld());
        return page->offset() <= -3 * box;
    }));
    EXPECT_EQ(most, 1);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(textKb(), released);

    // Each page set is drawn whole once; one that stands still holds no strip.
    ASSERT_TRUE(show("<B>still</B>"));
    ASSERT_TRUE(serveUntil([&] { return drawn == 2; }));
    EXPECT_EQ(page->stripsHeld(), 0);
}

TEST_F(UIWebBrowserTest, DrawnInTheStylesColoursWithTheLinkUnderTheMouseInItsHoverColour)
{
    window->resize(245, 136);
    browser->setGeometry(0, 0, 245, 136);
    ASSERT_TRUE(show("<STYLE><!--\r\nbody {color:#0000FF}\r\nA:link {color:Lime;}\r\nA:hover {text-decoration:none; color:red;}\r\n--></STYLE>"
                     "<B>■■■■■■</B><BR><A HREF=\"http://127.0.0.1:9/\"><B>■■■■■■</B></A>"));
    PageView* page = browser->page();
    auto count = [&](QRgb color) {
        const QImage shot = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == color;
        return n;
    };
    EXPECT_GT(count(qRgb(0, 0, 255)), 50);  // the text
    EXPECT_GT(count(qRgb(0, 255, 0)), 50);  // the link
    EXPECT_EQ(count(qRgb(255, 0, 0)), 0);

    // The mouse over the link: red, and a hand.
    const QPoint link = page->box().topLeft() + QPoint(20, 22);
    ASSERT_EQ(page->linkAt(link), 0);
    QMouseEvent move(QEvent::MouseMove, link, page->mapToGlobal(link), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(page, &move);
    EXPECT_EQ(page->hoveredLink(), 0);
    EXPECT_EQ(page->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_GT(count(qRgb(255, 0, 0)), 50);
    EXPECT_EQ(count(qRgb(0, 255, 0)), 0);

    // Away from it: the link's own colour again.
    const QPoint text = page->box().topLeft() + QPoint(20, 6);
    QMouseEvent away(QEvent::MouseMove, text, page->mapToGlobal(text), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(page, &away);
    EXPECT_EQ(page->hoveredLink(), -1);
    EXPECT_NE(page->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(count(qRgb(255, 0, 0)), 0);
    EXPECT_GT(count(qRgb(0, 255, 0)), 50);
}

TEST_F(UIWebBrowserTest, PicturesComeFromImgTagsAndAreShownAsTheyArrive)
{
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QByteArray gif = "GIF89a" + QByteArray(40, '\0');
    ScriptedServer server;
    server.answer = [&](const QString& path) { return ScriptedServer::ok(path == QLatin1String("/red.png") ? png : gif); };

    window->resize(245, 136);
    browser->setGeometry(0, 0, 245, 136);
    const QString at = server.address();
    ASSERT_TRUE(show(("a<IMG SRC=\"" + at + "/red.png\" WIDTH=40>b<IMG SRC=\"" + at + "/any.gif\">c").toLatin1()));
    ASSERT_TRUE(serveUntil([&] { return server.requests.size() == 2 && !browser->pictureFetch()->isRunning(); }));
    ASSERT_TRUE(serveUntil([&] { return text().contains(QChar::ObjectReplacementCharacter); }));
    // The PNG is shown at the width the page gives (and so twice its height); the GIF not at all.
    EXPECT_EQ(text().count(QChar::ObjectReplacementCharacter), 1);
    const QImage shot = browser->page()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int reds = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) reds += shot.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(reds, 40 * 20);
    EXPECT_TRUE(browser->page()->pictureAt(browser->page()->box().topLeft() + QPoint(30, 10)));
}
