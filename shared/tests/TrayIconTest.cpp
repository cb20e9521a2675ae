// The tray icon component against a fake notification area and a fake clock: registration,
// properties and what reaches the notification area, and the mouse messages turned into events.
#include "Application.h"
#include "Cp932.h"
#include "TrayIcon.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kd;

namespace {

// Records every call and keeps what a tray would show.
class FakeArea : public NotificationArea {
public:
    // Refused calls are listed too, so the list shows what the icon asked for and not what the
    // area took.
    struct Call {
        std::string op;
        TrayIconData data;
    };
    std::vector<Call> calls;
    std::map<quint32, TrayIconData> shown;
    std::map<quint32, bool> docked;
    // While set, add and modify fail after being recorded; remove still works.
    bool refuse = false;

    // Stands for a tray that takes a number once: adding a number already shown fails, so an icon
    // that registers twice gets false back.
    bool add(const TrayIconData& d) override
    {
        calls.push_back({"add", d});
        if (refuse || shown.count(d.id)) return false;
        shown[d.id] = d;
        // The line above copied the whole record. Without NIF_TIP the text in it does not count,
        // so it is dropped again.
        if (!(d.flags & tray::NIF_TIP)) shown[d.id].tip.clear();
        return true;
    }
    // Copies the fields whose flag is set and keeps the rest. AnEmptyTipSendsNoTipSoTheOldOneStays
    // depends on this: a call without NIF_TIP leaves the old text in place.
    bool modify(const TrayIconData& d) override
    {
        calls.push_back({"modify", d});
        auto it = shown.find(d.id);
        if (refuse || it == shown.end()) return false;
        if (d.flags & tray::NIF_ICON) it->second.icon = d.icon;
        if (d.flags & tray::NIF_TIP) it->second.tip = d.tip;
        return true;
    }
    bool remove(quint32 id) override
    {
        calls.push_back({"remove", TrayIconData{nullptr, id, 0, {}, {}}});
        return shown.erase(id) > 0;
    }
    bool isDocked(quint32 id) const override
    {
        auto it = docked.find(id);
        return it != docked.end() && it->second;
    }
    QRect geometry(quint32) const override { return {}; }

    void setDocked(quint32 id, bool on)
    {
        // Stored before the signal goes out, so that a slot asking isDocked gets the new state.
        docked[id] = on;
        emit dockedChanged(id, on);
    }
};

// A clock that only moves when the test moves it.
class FakeHost : public TrayIconHost {
public:
    FakeArea fakeArea;
    int doubleClick = 500;
    qint64 now = 0;
    QPoint cursor{900, 12};
    // due is a point on the fake clock, not a duration. context is a QPointer, which turns null
    // when the object dies; the wait is then dropped without running.
    struct Wait {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> done;
    };
    std::vector<Wait> waits;

    NotificationArea& area() override { return fakeArea; }
    int doubleClickTime() const override { return doubleClick; }
    // Runs nothing by itself. With now at 100 and ms at 550 the entry is due at 650, and advanceTo
    // runs it once the clock gets there.
    void wait(int ms, QObject* context, std::function<void()> done) override
    {
        waits.push_back({now + ms, context, std::move(done)});
    }
    QPoint cursorPos() const override { return cursor; }

    // Moves the clock to t, running each wait that falls due on the way, in time order.
    void advanceTo(qint64 t)
    {
        // Searches the list afresh on every round, since a callback may add a wait or destroy a
        // context. The strict less-than lets the wait asked for first win when two are due at the
        // same time.
        for (;;) {
            auto next = waits.end();
            for (auto it = waits.begin(); it != waits.end(); ++it)
                if (it->due <= t && (next == waits.end() || it->due < next->due)) next = it;
            if (next == waits.end()) break;
            // Taken out of the list before it runs: done may call wait, which can move the
            // vector's storage and leave next invalid.
            Wait w = std::move(*next);
            waits.erase(next);
            // The clock stands at the due time during the callback, not at t. That is why a click
            // due at 650 is logged as 650 even when the test jumps straight to 10000.
            now = w.due;
            if (w.context) w.done();
        }
        now = t;
    }
};

QIcon solidIcon(QColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

class TrayIconTest : public ::testing::Test {
protected:
    // The registry outlives a single test, so a leftover number 1 would shift the numbers expected
    // here. The fake host goes in before the first icon is made, so that the icon's calls land in
    // the fake.
    void SetUp() override
    {
        ASSERT_EQ(TTrayIcon::find(1), nullptr) << "an icon of another test is still registered";
        setTrayIconHost(&host);
        form = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // Has to come before the host is taken out: a deleted icon removes itself from the area,
        // and it reaches the area through the host.
        form.reset();  // takes its icons and the callback window with it
        setTrayIconHost(nullptr);
    }

    // The picture is set before SetVisible, because without one the request to show is ignored.
    // The add happens in SetVisible; Loaded then adds nothing more. The form owns the icon, so a
    // test may leave it or delete it.
    TTrayIcon* shownIcon()
    {
        auto* icon = new TTrayIcon(form.get());
        icon->SetIcon(solidIcon(Qt::red));
        icon->SetVisible(true);
        icon->Loaded();
        return icon;
    }

    int count(const std::string& op) const
    {
        int n = 0;
        for (const auto& c : host.fakeArea.calls) n += c.op == op;
        return n;
    }

    FakeHost host;
    std::unique_ptr<QWidget> form;
};

// ---- registration

TEST_F(TrayIconTest, HundredIconsRegisterAndTheNextFailsLeavingTheRegistryAsItWas)
{
    std::vector<TTrayIcon*> icons;
    for (int i = 0; i < TTrayIcon::MaxIcons; ++i) icons.push_back(new TTrayIcon(form.get()));
    EXPECT_EQ(icons.back()->iconID(), 100u);
    try {
        // The constructor throws, so no pointer comes back and the language frees the memory. The
        // form must not keep a child from the attempt, which the count of 100 children below
        // checks.
        new TTrayIcon(form.get());
        FAIL() << "the 101st icon was made";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("タスクトレイにアイコンを登録できません。"));
    }
    EXPECT_EQ(TTrayIcon::find(100), icons.back());
    EXPECT_EQ(TTrayIcon::find(101), nullptr);
    EXPECT_EQ(form->findChildren<TTrayIcon*>().size(), 100);

    delete icons.back();  // room again, and the freed number is the next
    EXPECT_EQ((new TTrayIcon(form.get()))->iconID(), 100u);
}

// A new number is one above the highest still in use. After 3 is deleted the highest is 2, so 3 is
// given again; after 1 is deleted the highest is 3, so the next is 4 and 1 stays empty.
TEST_F(TrayIconTest, OnlyTheNewestNumberIsReused)
{
    auto* a = new TTrayIcon(form.get());
    auto* b = new TTrayIcon(form.get());
    auto* c = new TTrayIcon(form.get());
    EXPECT_EQ(a->iconID(), 1u);
    EXPECT_EQ(b->iconID(), 2u);
    EXPECT_EQ(c->iconID(), 3u);
    delete c;
    auto* d = new TTrayIcon(form.get());
    EXPECT_EQ(d->iconID(), 3u);
    delete a;  // an older number stays taken while newer ones live
    auto* e = new TTrayIcon(form.get());
    EXPECT_EQ(e->iconID(), 4u);
    EXPECT_EQ(TTrayIcon::find(1), nullptr);
    EXPECT_EQ(TTrayIcon::find(4), e);
}

TEST_F(TrayIconTest, DefaultsAndOneHiddenCallbackWindowForAllIcons)
{
    auto* icon = new TTrayIcon(form.get());
    EXPECT_EQ(icon->AnimateRate(), 500);
    EXPECT_TRUE(icon->AutoPopup());
    EXPECT_TRUE(icon->Enabled());
    EXPECT_TRUE(icon->Icon().isNull());
    EXPECT_EQ(icon->TipHelp(), "TipHelp");
    EXPECT_FALSE(icon->Visible());
    EXPECT_EQ(icon->RBPopupMenu(), nullptr);

    TCallbackWindow* window = TTrayIcon::callbackWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), form.get());
    QWidget otherForm;
    new TTrayIcon(&otherForm);
    EXPECT_EQ(TTrayIcon::callbackWindow(), window);
    // Showing a widget also shows its children unless they were explicitly hidden, so this checks
    // that the callback window does not come up with its form.
    form->show();
    EXPECT_FALSE(window->isVisible());

    // 100 is the lower limit: a smaller rate is raised to it rather than refused.
    icon->SetAnimateRate(20);
    EXPECT_EQ(icon->AnimateRate(), 100);
}

// ---- what reaches the notification area

TEST_F(TrayIconTest, VisibleAddsOnlyWithAnImageAndLoadedDoesNotAddTwice)
{
    auto* icon = new TTrayIcon(form.get());
    icon->SetVisible(true);
    EXPECT_FALSE(icon->Visible());
    icon->Loaded();
    EXPECT_EQ(host.fakeArea.calls.size(), 0u);

    icon->SetIcon(solidIcon(Qt::red));
    icon->SetVisible(true);
    icon->Loaded();
    ASSERT_EQ(count("add"), 1);
    // A reference into the call list, good until the next call is recorded. SetVisible(false)
    // below appends one, so added is not read after that.
    const TrayIconData& added = host.fakeArea.calls[0].data;
    EXPECT_EQ(added.id, icon->iconID());
    EXPECT_EQ(added.window.data(), TTrayIcon::callbackWindow());
    EXPECT_EQ(added.flags, tray::NIF_MESSAGE | tray::NIF_ICON | tray::NIF_TIP);
    EXPECT_EQ(added.tip, "TipHelp");
    EXPECT_TRUE(icon->isAdded());

    icon->SetVisible(false);
    EXPECT_EQ(count("remove"), 1);
    EXPECT_FALSE(icon->isAdded());
}

TEST_F(TrayIconTest, AnIconWithoutAPictureIsNoneAndAddsNothing)
{
    QTemporaryDir dir;
    const QString notAPicture = dir.filePath("broken.png");
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // A QIcon made from a file name is not null even when the file is missing or unreadable, so
    // isNull alone would miss the first two cases. What counts is whether the icon yields a
    // picture.
    const struct {
        const char* what;
        QIcon icon;
    } cases[] = {
        {"missing file", QIcon(dir.filePath("missing.png"))},
        {"file without a picture", QIcon(notAPicture)},
        {"empty pixmap", QIcon(QPixmap())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.fakeArea.calls.clear();
        auto* icon = new TTrayIcon(form.get());
        icon->SetIcon(c.icon);
        icon->SetVisible(true);
        icon->Loaded();
        EXPECT_FALSE(icon->Visible());
        EXPECT_FALSE(icon->isAdded());
        EXPECT_EQ(host.fakeArea.calls.size(), 0u);

        // Shown with a picture, then given one without: it goes from the area.
        icon->SetIcon(solidIcon(Qt::red));
        icon->SetVisible(true);
        ASSERT_TRUE(icon->isAdded());
        icon->SetIcon(c.icon);
        EXPECT_FALSE(icon->Visible());
        EXPECT_FALSE(icon->isAdded());
        EXPECT_EQ(host.fakeArea.shown.count(icon->iconID()), 0u);
        delete icon;
    }
}

TEST_F(TrayIconTest, ARefusedAddThrowsAndCanBeTriedAgain)
{
    auto* icon = new TTrayIcon(form.get());
    icon->SetIcon(solidIcon(Qt::red));
    // The area now turns down the add. SetVisible has to throw and also leave Visible false: if it
    // stayed true, the second SetVisible(true) could pass for no change and not reach the area.
    host.fakeArea.refuse = true;
    EXPECT_THROW(icon->SetVisible(true), Error);
    EXPECT_FALSE(icon->isAdded());
    EXPECT_FALSE(icon->Visible()) << "a refused icon must be addable again";
    host.fakeArea.refuse = false;
    icon->SetVisible(true);
    EXPECT_TRUE(icon->isAdded());
}

// Taking the picture away has to remove the icon and turn Visible off; a modify with an empty
// picture would not do.
TEST_F(TrayIconTest, ClearingTheIconRemovesAShownIcon)
{
    TTrayIcon* icon = shownIcon();
    icon->SetIcon(QIcon());
    EXPECT_FALSE(icon->Visible());
    EXPECT_FALSE(icon->isAdded());
    EXPECT_EQ(host.fakeArea.shown.count(icon->iconID()), 0u);
}

TEST_F(TrayIconTest, ANewIconModifiesTheShownOne)
{
    TTrayIcon* icon = shownIcon();
    icon->SetIcon(solidIcon(Qt::blue));
    ASSERT_EQ(count("modify"), 1);
    const QImage shown = host.fakeArea.shown[icon->iconID()].icon.pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixel(8, 8), QColor(Qt::blue).rgb());
}

// The limit is 62 bytes in code page 932, where a kanji takes two. 35 kanji are 70 bytes and are
// cut to 31, which is 62. With an "a" in front, 30 kanji make 61 bytes; one more would make 63, so
// the last byte stays unused. The two-line text is 27 bytes and keeps its line break.
TEST_F(TrayIconTest, TipIsCutToWholeCharactersWithinItsBytes)
{
    const QString kanji35 = QString(35, QChar(0x65E5));  // 日: two bytes each
    struct Case {
        const char* name;
        QString text;
        QString kept;
    } cases[] = {
        {"ascii 70", QString(70, 'a'), QString(62, 'a')},
        {"kanji 70 bytes", kanji35, QString(31, QChar(0x65E5))},
        {"odd start, no half character", "a" + kanji35, "a" + QString(30, QChar(0x65E5))},
        {"exactly 62", QString(62, 'b'), QString(62, 'b')},
        {"two lines", QString::fromUtf8("現在 09：05\r\nポムニクロック"),
         QString::fromUtf8("現在 09：05\r\nポムニクロック")},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cutToCp932Bytes(c.text, 62), c.kept) << c.name;
        EXPECT_LE(cp932::byteLength(cutToCp932Bytes(c.text, 62)), 62) << c.name;
    }

    TTrayIcon* icon = shownIcon();
    icon->SetTipHelp(kanji35);
    EXPECT_EQ(icon->TipHelp(), QString(31, QChar(0x65E5)));
    EXPECT_EQ(host.fakeArea.shown[icon->iconID()].tip, icon->TipHelp());
    // kanji35 differs from the stored tip until it is cut, so the check for "no change" has to
    // compare the cut text.
    const auto calls = host.fakeArea.calls.size();
    icon->SetTipHelp(kanji35);  // the same text once cut: nothing to do
    icon->SetTipHelp(icon->TipHelp());
    EXPECT_EQ(host.fakeArea.calls.size(), calls);
}

// With an empty text the modify goes out without NIF_TIP, and the area keeps the tip it had.
TEST_F(TrayIconTest, AnEmptyTipSendsNoTipSoTheOldOneStays)
{
    TTrayIcon* icon = shownIcon();
    icon->SetTipHelp("old");
    icon->SetTipHelp("");
    ASSERT_EQ(host.fakeArea.calls.back().op, "modify");
    EXPECT_EQ(host.fakeArea.calls.back().data.flags, tray::NIF_MESSAGE | tray::NIF_ICON);
    EXPECT_EQ(host.fakeArea.shown[icon->iconID()].tip, "old");
}

TEST_F(TrayIconTest, DestroyingTheIconRemovesItFromTheAreaAndTheRegistry)
{
    TTrayIcon* icon = shownIcon();
    const quint32 id = icon->iconID();
    delete icon;
    EXPECT_EQ(host.fakeArea.shown.count(id), 0u);
    EXPECT_EQ(TTrayIcon::find(id), nullptr);
}

TEST_F(TrayIconTest, DockedStateFollowsTheAreaForThisIconOnly)
{
    TTrayIcon* icon = shownIcon();
    std::vector<bool> changes;
    QObject::connect(icon, &TTrayIcon::dockedChanged, [&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(icon->isDocked());
    // A signal for a neighbouring number comes first. Were it let through, changes would hold
    // three entries instead of two.
    host.fakeArea.setDocked(icon->iconID() + 1, true);
    host.fakeArea.setDocked(icon->iconID(), true);
    EXPECT_TRUE(icon->isDocked());
    host.fakeArea.setDocked(icon->iconID(), false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// ---- mouse messages

constexpr quint32 kDisable = 0xF0000001;
constexpr quint32 kEnable = 0xF0000002;

// One entry of a mouse script. at is a time on the fake clock, and the steps must be in rising
// order because advanceTo sets the clock to whatever it is given. kDisable and kEnable are
// commands to the test loop and are not handed to TrayCallback.
struct Step {
    qint64 at;
    quint32 message;  // tray::WM_*, or kDisable / kEnable
};

// The table fills this by position, so {true, true, false, true} means OnMouseUp, OnClick, no left
// menu and a right menu. A new field belongs at the end, or the existing rows change meaning.
struct Setup {
    bool mouseUp = false;   // OnMouseUp set
    bool click = true;      // OnClick set
    bool leftMenu = false;
    bool rightMenu = false;
    bool autoPopup = true;
};

struct SequenceCase {
    const char* name;
    Setup setup;
    std::vector<Step> steps;
    std::vector<std::string> expected;  // "event@time"
};

using namespace kd::tray;

class TrayCallbackSequence : public TrayIconTest, public ::testing::WithParamInterface<SequenceCase> {};

const char* buttonName(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : b == Qt::MiddleButton ? "M" : "?";
}

// Plays the steps of one case and compares the whole log, so an extra event fails as much as a
// missing one. In TripleClickReportsTheFirstWait the releases come at 80, 280 and 480, and the one
// click is expected at 630, which is 80 + 550 and not 480 + 550. After a double click alone
// nothing is reported, but with a third click the first release's wait reports.
TEST_P(TrayCallbackSequence, Events)
{
    const SequenceCase& c = GetParam();
    TTrayIcon* icon = shownIcon();
    std::vector<std::string> log;
    auto at = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(host.now)); };

    if (c.setup.click) icon->OnClick = [&](QObject*) { at("click"); };
    icon->OnDblClick = [&](QObject*) { at("dblclick"); };
    icon->OnMouseDown = [&](QObject*, Qt::MouseButton b, kd::TShiftState, int, int) {
        at(std::string("down ") + buttonName(b));
    };
    // With OnMouseUp set, a left release goes to it and no click follows, even though OnClick is
    // set too.
    if (c.setup.mouseUp)
        icon->OnMouseUp = [&](QObject*, Qt::MouseButton b, kd::TShiftState, int, int) {
            at(std::string("up ") + buttonName(b));
        };
    icon->OnMouseMove = [&](QObject*, kd::TShiftState, int, int) { at("move"); };
    QMenu left, right;
    QObject::connect(&left, &QMenu::aboutToShow, [&] { at("menu L"); });
    QObject::connect(&right, &QMenu::aboutToShow, [&] { at("menu R"); });
    left.addAction("a");
    right.addAction("b");
    if (c.setup.leftMenu) icon->SetLBPopupMenu(&left);
    if (c.setup.rightMenu) icon->SetRBPopupMenu(&right);
    icon->SetAutoPopup(c.setup.autoPopup);

    TCallbackWindow* window = TTrayIcon::callbackWindow();
    for (const Step& s : c.steps) {
        // The clock moves first, so a wait due before this step reports before its message is
        // handled. In TwoSeparateClicks the step at 1000 brings out the click of 650 ahead of the
        // second press.
        host.advanceTo(s.at);
        // Switching off also drops a click that waits: in DisabledWithAClickPending the release at
        // 100 would report at 650, the icon is on again from 400, and still no click is expected.
        if (s.message == kDisable) icon->SetEnabled(false);
        else if (s.message == kEnable) icon->SetEnabled(true);
        else window->TrayCallback(icon->iconID(), s.message);
    }
    host.advanceTo(10000);
    EXPECT_EQ(log, c.expected);
    left.hide();
    right.hide();
}

// Double-click time 500 ms: a single click is reported 550 ms after its release.
INSTANTIATE_TEST_SUITE_P(
    Table, TrayCallbackSequence,
    ::testing::Values(
        SequenceCase{"SingleClick", {}, {{0, WM_LBUTTONDOWN}, {100, WM_LBUTTONUP}},
                     {"down L@0", "click@650"}},
        SequenceCase{"DoubleClick",
                     {},
                     {{0, WM_LBUTTONDOWN}, {80, WM_LBUTTONUP}, {200, WM_LBUTTONDBLCLK}, {280, WM_LBUTTONUP}},
                     {"down L@0", "dblclick@200"}},
        SequenceCase{"TripleClickReportsTheFirstWait",
                     {},
                     {{0, WM_LBUTTONDOWN}, {80, WM_LBUTTONUP}, {200, WM_LBUTTONDBLCLK}, {280, WM_LBUTTONUP},
                      {400, WM_LBUTTONDOWN}, {480, WM_LBUTTONUP}},
                     {"down L@0", "dblclick@200", "down L@400", "click@630"}},
        SequenceCase{"TwoSeparateClicks",
                     {},
                     {{0, WM_LBUTTONDOWN}, {100, WM_LBUTTONUP}, {1000, WM_LBUTTONDOWN}, {1100, WM_LBUTTONUP}},
                     {"down L@0", "click@650", "down L@1000", "click@1650"}},
        SequenceCase{"MouseUpSetTakesEveryLeftRelease",
                     {true},
                     {{0, WM_LBUTTONDOWN}, {80, WM_LBUTTONUP}, {200, WM_LBUTTONDBLCLK}, {280, WM_LBUTTONUP},
                      {2000, WM_LBUTTONDOWN}, {2080, WM_LBUTTONUP}},
                     {"down L@0", "up L@80", "dblclick@200", "up L@280", "down L@2000", "up L@2080"}},
        SequenceCase{"DisabledWithAClickPending",
                     {},
                     {{0, WM_LBUTTONDOWN}, {100, WM_LBUTTONUP}, {300, kDisable}, {350, WM_LBUTTONDOWN},
                      {360, WM_MOUSEMOVE}, {400, kEnable}},
                     {"down L@0"}},
        SequenceCase{"RightDoubleClickGivesPressesAndReleasesOnly",
                     {true},
                     {{0, WM_RBUTTONDOWN}, {50, WM_RBUTTONUP}, {150, WM_RBUTTONDBLCLK}, {200, WM_RBUTTONUP}},
                     {"down R@0", "up R@50", "up R@200"}},
        SequenceCase{"MiddleDoubleClickGivesNothingForTheDoubleClick",
                     {true},
                     {{0, WM_MBUTTONDOWN}, {50, WM_MBUTTONUP}, {150, WM_MBUTTONDBLCLK}, {200, WM_MBUTTONUP}},
                     {"down M@0", "up M@50", "up M@200"}},
        SequenceCase{"RightMenuOpensOnPressInsteadOfMouseDown",
                     {true, true, false, true},
                     {{0, WM_RBUTTONDOWN}, {50, WM_RBUTTONUP}},
                     {"menu R@0", "up R@50"}},
        SequenceCase{"LeftMenuOpensAndTheClickStillCounts",
                     {false, true, true},
                     {{0, WM_LBUTTONDOWN}, {50, WM_LBUTTONUP}},
                     {"menu L@0", "click@600"}},
        SequenceCase{"MenuWithoutAutoPopupGivesMouseDown",
                     {true, true, true, true, false},
                     {{0, WM_RBUTTONDOWN}, {10, WM_RBUTTONUP}, {20, WM_LBUTTONDOWN}},
                     {"down R@0", "up R@10", "down L@20"}},
        SequenceCase{"NoOnClickNoWait",
                     {false, false},
                     {{0, WM_LBUTTONDOWN}, {100, WM_LBUTTONUP}, {200, WM_MOUSEMOVE}, {300, WM_MBUTTONDBLCLK},
                      {310, WM_RBUTTONDBLCLK}, {320, 0x0210}},
                     {"down L@0", "move@200"}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST_F(TrayIconTest, EventsCarryTheIconTheButtonAndTheCursor)
{
    TTrayIcon* icon = shownIcon();
    QObject* sender = nullptr;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons shift;
    QPoint where;
    icon->OnMouseDown = [&](QObject* s, Qt::MouseButton b, kd::TShiftState sh, int x, int y) {
        sender = s, button = b, shift = sh.buttons, where = QPoint(x, y);
    };
    // Starts as a button that the event must overwrite; starting with NoButton, the check would
    // pass without an event.
    Qt::MouseButtons moveShift = Qt::LeftButton;
    icon->OnMouseMove = [&](QObject*, kd::TShiftState sh, int, int) { moveShift = sh.buttons; };
    host.cursor = QPoint(1000, 7);
    TTrayIcon::callbackWindow()->TrayCallback(icon->iconID(), WM_MBUTTONDOWN);
    TTrayIcon::callbackWindow()->TrayCallback(icon->iconID(), WM_MOUSEMOVE);
    EXPECT_EQ(sender, icon);
    EXPECT_EQ(button, Qt::MiddleButton);
    EXPECT_EQ(shift, Qt::MouseButtons(Qt::MiddleButton));
    EXPECT_EQ(where, QPoint(1000, 7));
    EXPECT_EQ(moveShift, Qt::MouseButtons(Qt::NoButton));
}

TEST_F(TrayIconTest, MessagesPostedToTheCallbackWindowReachTheirIconOnly)
{
    TTrayIcon* first = shownIcon();
    TTrayIcon* second = shownIcon();
    int firstDowns = 0, secondDowns = 0;
    first->OnMouseDown = [&](QObject*, Qt::MouseButton, kd::TShiftState, int, int) { ++firstDowns; };
    second->OnMouseDown = [&](QObject*, Qt::MouseButton, kd::TShiftState, int, int) { ++secondDowns; };
    const auto& added = host.fakeArea.calls.back().data;
    ASSERT_TRUE(added.window);
    QCoreApplication::postEvent(added.window, new TrayMessageEvent(second->iconID(), WM_LBUTTONDOWN));
    QCoreApplication::postEvent(added.window, new TrayMessageEvent(77, WM_LBUTTONDOWN));  // no such icon
    QCoreApplication::processEvents();
    EXPECT_EQ(firstDowns, 0);
    EXPECT_EQ(secondDowns, 1);
}

// The icon does not own the menu. Once the menu is gone, a right press behaves as if none had been
// set and goes to OnMouseDown.
TEST_F(TrayIconTest, ADeletedMenuIsNoneAndThePressIsAMouseDown)
{
    TTrayIcon* icon = shownIcon();
    int downs = 0;
    icon->OnMouseDown = [&](QObject*, Qt::MouseButton, kd::TShiftState, int, int) { ++downs; };
    auto* menu = new QMenu;
    icon->SetRBPopupMenu(menu);
    delete menu;
    EXPECT_EQ(icon->RBPopupMenu(), nullptr);
    TTrayIcon::callbackWindow()->TrayCallback(icon->iconID(), WM_RBUTTONDOWN);
    EXPECT_EQ(downs, 1);
}

TEST_F(TrayIconTest, AnIconDeletedWhileAClickWaitsReportsNothing)
{
    TTrayIcon* icon = shownIcon();
    int clicks = 0;
    icon->OnClick = [&](QObject*) { ++clicks; };
    // A release alone starts the wait; no press has to come before it.
    TTrayIcon::callbackWindow()->TrayCallback(icon->iconID(), WM_LBUTTONUP);
    ASSERT_EQ(host.waits.size(), 1u);
    delete icon;
    // The waiting click must be tied to the object and not to the number, or it would be reported
    // on this icon.
    auto* next = shownIcon();  // takes the same number
    next->OnClick = [&](QObject*) { ++clicks; };
    host.advanceTo(10000);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TrayIconTest, AClickHandlerMayDeleteTheIcon)
{
    TTrayIcon* icon = shownIcon();
    int clicks = 0;
    // The count comes before the delete, because deleting the icon also destroys its OnClick. Once
    // the handler returns, the component must not touch the icon.
    icon->OnClick = [&](QObject* sender) {
        ++clicks;
        delete sender;
    };
    TTrayIcon::callbackWindow()->TrayCallback(icon->iconID(), WM_LBUTTONUP);
    host.advanceTo(10000);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(host.fakeArea.shown.empty());
}

}  // namespace
