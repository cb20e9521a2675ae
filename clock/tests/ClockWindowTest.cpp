// The clock's main window on Qt's offscreen platform, with the services, the system clock and
// the time server faked.

#include "Application.h"
#include "CharacterWindow.h"
#include "ClockPictures.h"
#include "FakeTimeServer.h"
#include "IniFile.h"
#include "KdClock1.h"
#include "SntpExchange.h"
#include "TrayIcon.h"
#include "testing/Fakes.h"
#include "testing/Waiting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using kd::clock::testing::FakeTimeServer;
using kd::clock::testing::ntpReply;
using kd::fakes::waitFor;

namespace {

// The tests use the real pictures, in KdClock under KD_SUITE_DIR. With the variable unset the path
// is taken from the working directory, and SetUp() fails unless frame1.png is found there.
QString pictureFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdClock")); }

// Counts the paint events of a widget and the area they covered.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion area;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            area += static_cast<QPaintEvent*>(e)->region();
        }
        // False lets the event go on to the widget, which paints as usual while being counted.
        return false;
    }
};

class ClockWindowTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    kd::fakes::FakeSystemClock systemClock;
    FakeTimeServer server;
    QTemporaryDir dir;
    // Declared last and so destroyed first, while the system clock, the server and the settings
    // folder it was given still exist.
    std::unique_ptr<TKdClock1> form;

    QString iniPath() const { return dir.filePath(QStringLiteral("KdClock.ini")); }
    // Replaces the whole settings file. Call it before show(), or follow it with LoadSettings()
    // when the window already exists.
    void writeIni(const QByteArray& text)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Sets the fake time only. Tests follow it with Timer1Timer() to give the window its tick
    // without waiting for a real one.
    void at(int h, int m, int s, int ms = 0)
    {
        fakes.clock.time = QDateTime(QDate(2026, 5, 4), QTime(h, m, s, ms));
    }
    void make(const QString& pictures = pictureFolder())
    {
        TKdClock1::Setup setup;
        setup.systemClock = &systemClock;
        setup.settingsFile = iniPath();
        setup.pictureFolder = pictures;
        setup.timeServerPort = server.port();
        // Keeps the test of an unanswered request short; the 5000 ms of waitForMessage() leave
        // ample room for it to run out.
        setup.timeServerTimeoutMs = 400;
        form = std::make_unique<TKdClock1>(setup);
    }
    void show(const QString& pictures = pictureFolder())
    {
        make(pictures);
        form->show();
        QCoreApplication::processEvents();
    }
    std::vector<QString> playedNames() const
    {
        std::vector<QString> names;
        for (const auto& p : fakes.sound.played) names.push_back(p.name);
        return names;
    }
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QDir(pictureFolder()).filePath(QStringLiteral("frame1.png"))));
        // Not in the first second of an hour, so a window shown at this default time has nothing
        // to chime.
        at(12, 30, 0);
    }
};

// Builds the expected face independently of the window: the pictures painted over one another on
// white, so they must be listed from the bottom layer up. Comparing images also compares their
// formats, which is why the tests convert the window's face to RGB32, the format used here.
QImage composed(std::initializer_list<const char*> files)
{
    QImage img(150, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (const char* f : files) p.drawImage(0, 0, QImage(QDir(pictureFolder()).filePath(QLatin1String(f))));
    return img;
}

}  // namespace

TEST_F(ClockWindowTest, ChimesOncePerHourWithTheHoursFile)
{
    writeIni("[Flag]\r\n6=1\r\n");
    show();
    EXPECT_TRUE(form->action(QStringLiteral("A1"))->isChecked());
    // Crosses two hours. 13:00 gets four ticks in its first second and 00:00 gets three, yet each
    // hour may add only one wave.
    const int ticks[][4] = {{12, 59, 59, 750}, {13, 0, 0, 0},   {13, 0, 0, 250},   {13, 0, 0, 500},
                            {13, 0, 0, 750},   {13, 0, 1, 0},   {23, 59, 59, 900}, {0, 0, 0, 100},
                            {0, 0, 0, 350},    {0, 0, 0, 600}};
    for (const auto& t : ticks) {
        at(t[0], t[1], t[2], t[3]);
        form->Timer1Timer();
    }
    EXPECT_EQ(playedNames(), (std::vector<QString>{QStringLiteral("01.wav"), QStringLiteral("12.wav")}));
    EXPECT_EQ(fakes.sound.played[0].mode, kd::Sound::Mode::Async);

    // Off: nothing at the next hour.
    form->A1Click();
    EXPECT_FALSE(form->action(QStringLiteral("A1"))->isChecked());
    // A tick before the hour comes first, so the silence at 01:00 is due to the switch and not to
    // a tick already counted in that second.
    at(0, 59, 59, 900);
    form->Timer1Timer();
    at(1, 0, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(fakes.sound.played.size(), 2u);
}

TEST_F(ClockWindowTest, SettingsApplyAtShowAndAnOffScreenPositionIsPulledBack)
{
    writeIni("[Form1]\r\nLeft=5000\r\nTop=-300\r\n[Flag]\r\n3=1\r\n5=60\r\n8=15\r\n");
    at(12, 0, 0);
    show();
    const QSize screen = kd::primaryScreenSize();
    // The window is moved just far enough to lie on the screen: its left edge stops at the screen
    // width less its own 150 pixels, and a top of -300 becomes 0.
    EXPECT_EQ(form->pos(), QPoint(screen.width() - 150, 0));
    EXPECT_TRUE(form->action(QStringLiteral("N4"))->isChecked());
    EXPECT_EQ(form->shownHands().tip[2], QPoint(73, -7));  // hand length 60: 60, 70, 80
    // 8=15 stands for no dial, so only two layers remain.
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32),
              composed({"frame1.png", "numerals1.png"}));

    // Any frame brings the hands back to 40, 50 and 60.
    form->action(QStringLiteral("Image91"))->trigger();
    EXPECT_EQ(form->settings().FrameIndex, 9);
    EXPECT_EQ(form->settings().HandLength, 40);
    EXPECT_EQ(form->shownHands().tip[0], QPoint(73, 33));
    EXPECT_EQ(form->shownHands().tip[2], QPoint(73, 13));
}

TEST_F(ClockWindowTest, FaceIsComposedFromTheChosenPictures)
{
    show();
    // No settings file was written, so the defaults apply: picture 1 on each layer.
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32),
              composed({"frame1.png", "numerals1.png", "dial1.png"}));
    form->action(QStringLiteral("Image81"))->trigger();   // サックス: picture 8
    form->action(QStringLiteral("Image101"))->trigger();  // 茶: picture 10
    form->action(QStringLiteral("Image141"))->trigger();  // dial 14
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32),
              composed({"frame8.png", "numerals10.png", "dial14.png"}));
    form->action(QStringLiteral("Image151"))->trigger();  // なし: frame and numerals stay
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32),
              composed({"frame8.png", "numerals10.png"}));
}

TEST_F(ClockWindowTest, AStoredNumberWithoutAPictureLeavesItsLayerEmptyAndIsKept)
{
    // Frame 99 and numerals 0 have no picture, so dial 3 is the only layer drawn. Each number is
    // judged by itself; a bad one does not spoil the others.
    writeIni("[Flag]\r\n1=99\r\n7=0\r\n8=3\r\n");
    show();
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32), composed({"dial3.png"}));
    writeIni("[Flag]\r\n1=2\r\n7=-2147483648\r\n8=16\r\n");
    form->LoadSettings();
    // The face is drawn from the settings held in memory, so this has to follow LoadSettings().
    form->ComposeFace();
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32), composed({"frame2.png"}));
    // Saving must write the numbers as they were read. Neither a default nor a marker for "no
    // picture" may replace them, or a number this clock cannot draw would be lost by merely
    // running it.
    form->SaveSettings();
    const kd::IniFile ini(iniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("Flag"), QStringLiteral("7")), QStringLiteral("-2147483648"));
    EXPECT_EQ(ini.readString(QStringLiteral("Flag"), QStringLiteral("8")), QStringLiteral("16"));
}

TEST_F(ClockWindowTest, MissingPicturesLeaveTheFaceBlank)
{
    // This folder is never created, so no picture can load. The face must still be a full white
    // image of 150 by 150 pixels, not a null one.
    show(dir.filePath(QStringLiteral("no-pictures")));
    QImage white(150, 150, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(form->face().toImage().convertToFormat(QImage::Format_RGB32), white);
}

TEST_F(ClockWindowTest, RepaintsOnlyWhenAHandMovesAndOnlyWhereTheHandsAre)
{
    at(10, 10, 10, 0);
    show();
    QWidget* image = form->findChild<QWidget*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    PaintCounter counter;
    image->installEventFilter(&counter);
    // Delivers paints still pending from show(), so that the counts start from a quiet widget.
    QCoreApplication::processEvents();
    counter.paints = 0;
    counter.area = QRegion();

    // These ticks stay within second 10, where the tips of all three hands are unchanged.
    for (int ms : {250, 500, 750}) {
        at(10, 10, 10, ms);
        form->Timer1Timer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);

    at(10, 10, 11, 0);
    form->Timer1Timer();
    QCoreApplication::processEvents();
    // However many areas the tick marks for repainting, Qt merges them into one paint event when
    // the loop runs.
    EXPECT_EQ(counter.paints, 1);
    const QRect painted = counter.area.boundingRect();
    // Half the face is 11250 pixels. At 10:10:11 the hands all point upwards, from about 33 pixels
    // left of the centre to 55 right of it and about 30 high, some 2600 pixels with margins left
    // out. A repaint of the whole face would cover 22500 and fail.
    EXPECT_LT(painted.width() * painted.height(), 150 * 150 / 2) << painted.width() << "x" << painted.height();
}

TEST_F(ClockWindowTest, TrayTipShowsTheTime)
{
    at(9, 5, 30);
    show();
    EXPECT_EQ(form->trayIcon()->TipHelp(), QStringLiteral("現在 09：05\r\nポムニクロック"));
    // The tray icon holds the window's own menu, not a copy, so check marks and enabled states
    // cannot differ between the two.
    EXPECT_EQ(form->trayIcon()->RBPopupMenu(), form->popupMenu());
    EXPECT_TRUE(form->trayIcon()->Visible());
}

TEST_F(ClockWindowTest, MenuItemsInOrder)
{
    // The menu is complete once the window is built; it need not be shown.
    make();
    QStringList items;
    for (QAction* a : form->popupMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"枠画像 (&B)", "時計文字色 (&C)", "文字盤画像 (&D)", "針の色 (&F)", "針の影 (&G)", "-",
                                  "時報を鳴らす (&A)", "時刻を合わせる (&E)", "-", "常に手前に表示 (&Z)", "-",
                                  "バージョン情報 (&V)", "-", "終了 (&Q)"}));
    QStringList frames;
    for (QAction* a : form->action(QStringLiteral("N30"))->menu()->actions()) frames << a->objectName();
    // Image91 stands before Image81: the menu does not follow the picture numbers, so an entry's
    // place must not be used as its number.
    EXPECT_EQ(frames, (QStringList{"Image11", "Image21", "Image31", "Image41", "Image51", "Image61", "Image71",
                                   "Image91", "Image81"}));
    EXPECT_EQ(form->action(QStringLiteral("gazou1"))->menu()->actions().size(), 15);
    EXPECT_EQ(form->action(QStringLiteral("Image151"))->text(), QStringLiteral("なし (&O)"));
}

TEST_F(ClockWindowTest, TogglesFollowTheStoredFlags)
{
    // The two flags are read differently. Staying on top is on only for 1, so 2 is off; the shadow
    // is on for anything but 0, so 7 is on. A toggle then stores plain 0 or 1, which replaces the
    // odd number at the first click.
    writeIni("[Flag]\r\n2=2\r\n3=7\r\n");
    show();
    EXPECT_FALSE(form->action(QStringLiteral("Z1"))->isChecked());
    form->Z1Click();  // 2 counts as off: the first toggle turns it on
    EXPECT_EQ(form->settings().StayOnTop, 1);
    EXPECT_TRUE(form->action(QStringLiteral("Z1"))->isChecked());
    form->N4Click();  // 7 is not 0: the toggle turns it off
    EXPECT_EQ(form->settings().HandShadow, 0);
    EXPECT_FALSE(form->action(QStringLiteral("N4"))->isChecked());
    form->N4Click();
    EXPECT_EQ(form->settings().HandShadow, 1);
}

TEST_F(ClockWindowTest, CloseAndExitEachSaveOnce)
{
    // The section [Other] means nothing to the clock and must survive the save.
    writeIni("; kept\r\n[Other]\r\nx=1\r\n[Flag]\r\n5=55\r\n");
    show();
    form->move(321, 123);
    form->close();
    EXPECT_EQ(form->saveCount(), 1);
    kd::IniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), 0), 321);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), 0), 123);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Flag"), QStringLiteral("5"), 0), 55);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Other"), QStringLiteral("x"), 0), 1);

    // Destroys the first window before the second is built, so two never share the settings file,
    // and the new window's save count starts from zero.
    form.reset();
    show();
    form->Exit1Click();
    EXPECT_EQ(form->saveCount(), 1);
    // Neither way of leaving may raise a message box.
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// --- Setting the clock by SNTP ------------------------------------------------------------

class ClockTimeSettingTest : public ClockWindowTest {
protected:
    void SetUp() override
    {
        ClockWindowTest::SetUp();
        writeIni("[SNTP]\r\nServer=127.0.0.1\r\n");
    }
    // Runs the event loop until a message box is recorded. The exchanges in these tests end with
    // one, whether they succeed or fail, so it marks the end of the attempt.
    bool waitForMessage()
    {
        return waitFor([this] { return !fakes.messages.shown.empty(); }, 5000);
    }
};

TEST_F(ClockTimeSettingTest, AValidReplySetsTheClockOnce)
{
    server.answers.push_back({ntpReply(0xC7619A00, 0x80000000)});
    show();
    form->action(QStringLiteral("N3"))->trigger();
    ASSERT_TRUE(waitForMessage());
    ASSERT_EQ(systemClock.set.size(), 1u);
    // 0xC7619A00 is 3345062400 seconds after 1900. Less the 2208988800 seconds from 1900 to 1970,
    // that leaves 1136073600, the start of 2006. The fraction 0x80000000 is half of 2^32, hence
    // 500 ms. The clock is set to exactly this time, with nothing added for the reply's journey.
    EXPECT_EQ(systemClock.set[0], QDateTime(QDate(2006, 1, 1), QTime(0, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("時刻を合わせました"));
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    // The request's transmit time is random, so the expected reply takes it from the request the
    // server received, bytes 40 to 47.
    EXPECT_EQ(form->replyData(),
              kd::clock::testing::withOriginate(ntpReply(0xC7619A00, 0x80000000), server.requests[0].mid(40)));
}

TEST_F(ClockTimeSettingTest, IgnoredRepliesAndNoReplyGiveTheFailureText)
{
    // None of these may end the wait, so the failure text has to come from the deadline. The
    // fourth has stratum 0 but does not echo our request, so it must not be taken as a refusal.
    // The last has a zero transmit time and so gives no time to set.
    server.answers = {{ntpReply(0xC7619A00, 0), true},
                      {ntpReply(0xC7619A00, 0, 4, 2, 0, 40)},
                      {ntpReply(0xC7619A00, 0), false, false},  // not an answer to our request
                      {ntpReply(0xC7619A00, 0, 4, 0), false, false},
                      {ntpReply(0, 0)}};
    show();
    form->N3Click();
    form->N3Click();  // ignored while the first waits
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(systemClock.set.empty());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              QStringLiteral("サーバーに接続できませんでした。\n時刻合わせ作業を取り消します。"));
    EXPECT_TRUE(form->replyData().isEmpty());

    // Over: the command works again.
    server.answers = {{ntpReply(0xC7619A00, 0)}};
    // waitForMessage() returns at once while an old message is still listed, so the list is
    // emptied before the second attempt.
    fakes.messages.shown.clear();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(systemClock.set.size(), 1u);
}

TEST_F(ClockTimeSettingTest, AServersKissOfDeathIsSaidAsARefusalAtOnce)
{
    // Stratum 0 makes this a kiss-o'-death, and bytes 12 to 15 carry its code. Its transmit time
    // is zero as well, but checkReply() looks at the stratum first, so it counts as a refusal and
    // not as a reply without a time.
    QByteArray kiss = ntpReply(0, 0, 4, 0);
    kiss.replace(12, 4, "RATE");
    server.answers = {{kiss}};
    show();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_TRUE(systemClock.set.empty());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              QStringLiteral("時刻サーバー 127.0.0.1 に時刻合わせを断られました（RATE）。\n"
                             "しばらくたってからもう一度お試しください。"));
}

TEST_F(ClockTimeSettingTest, ATimeTheClockCannotTakeIsRefusedInJapanese)
{
    // 2^31 less 2208988800 is -61505152, so this reply reads almost two years before 1970. It
    // passes checkReply(), whose checks do not look at the date, and is stopped by the range that
    // clockCanTake() allows.
    server.answers = {{ntpReply(0x80000000, 0)}};  // 1968-01-20 03:14:08 UTC
    show();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_TRUE(systemClock.set.empty());  // never offered to the system
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    const QString text = fakes.messages.shown[0].text;
    // Only the year, the month and the closing words are compared; the day and the hour, which a
    // time zone can shift, are left open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("時刻サーバーから届いた時刻（1968/01/"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("には合わせられません。\n時刻合わせ作業を取り消します。")))
        << text.toStdString();
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Error);

    // The command works again afterwards.
    server.answers = {{ntpReply(0xC7619A00, 0)}};
    fakes.messages.shown.clear();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(systemClock.set.size(), 1u);
}

TEST_F(ClockTimeSettingTest, ARefusalIsReportedAsAFailure)
{
    server.answers.push_back({ntpReply(0xC7619A00, 0)});
    // The fake system clock refuses but still records the time it was offered, so the single entry
    // in set below means one attempt and no retry.
    systemClock.answer = {false, QStringLiteral("Operation not permitted")};
    show();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(systemClock.set.size(), 1u);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_NE(fakes.messages.shown[0].text, QStringLiteral("時刻を合わせました"));
    // The system's own reason must reach the user within the message.
    EXPECT_TRUE(fakes.messages.shown[0].text.contains(QStringLiteral("Operation not permitted")));
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Error);
}

TEST_F(ClockTimeSettingTest, AnUnknownHostGivesAnErrorBoxWithoutWaiting)
{
    // This is not an address, so start() takes the lookup path. A lookup that finds nothing hands
    // hostFound() an empty list, and the exchange ends there.
    writeIni("[SNTP]\r\nServer=no such host\r\n");
    // Set before the window reports anything, because the caption of the error box is expected to
    // be this title.
    kd::Application::setTitle(QStringLiteral("ポムニクロック"));
    show();
    QElapsedTimer t;
    t.start();
    form->N3Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_LT(t.elapsed(), 400);  // before the reply timeout
    // The socket is made only in send(), which a failed lookup never reaches, so the server sees
    // no request.
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(systemClock.set.empty());
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("ポムニクロック"));
    EXPECT_EQ(fakes.messages.shown[0].icon, kd::MessageIcon::Error);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains(QStringLiteral("no such host")));
}
