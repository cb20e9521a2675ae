// The two mascots' windows on Qt's offscreen platform, with a fake pointer and the services
// faked: what they show at start and after ticks, how the menus drive the timers, the figure's
// outline, the tray tips, the sounds and the settings written.

#include "CharacterWindow.h"
#include "AboutBox.h"
#include "Fakes.h"
#include "KdChaser1.h"
#include "KdFancy1.h"
#include "MascotPictures.h"
#include "Sound.h"
#include "Random.h"
#include "TrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using kd::mascots::Frame;
using kd::mascots::MascotWindow;

namespace {

// With KD_SUITE_DIR unset the path is relative to the current folder, and the pictures are then
// looked for there.
QString folderOf(const char* program) { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QLatin1String(program)); }

// A frame as the window composes it: white, the picture drawn over it.
QImage composed(const QString& folder, const QString& file, int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    // Transparent pixels of the picture end up white, the colour that expectShows() cuts out of
    // the expected mask.
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(0, 0, QImage(QDir(folder).filePath(file), "PNG"));
    return img;
}

// A file that cannot be opened reads as empty, so a missing settings file shows up as a failed
// byte comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A test sets the stored flags with writeIni(), opens the window with show(), then calls the timer
// handlers itself instead of waiting for real time. The form is declared last and so destroyed
// first, while the fake services, the folder and pointerAt, which its callbacks use, still exist.
template <class Form>
class MascotWindowTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    QPoint pointerAt{0, 0};
    std::unique_ptr<Form> form;

    virtual const char* program() const = 0;
    QString iniPath() const { return dir.filePath(QLatin1String(program()) + QStringLiteral(".ini")); }
    // Call it before show(), or the window starts without these settings. A failed ASSERT leaves
    // this helper but not the test that called it.
    void writeIni(const QByteArray& bytes)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void show()
    {
        MascotWindow::Setup setup;
        setup.settingsFile = iniPath();
        setup.pictureFolder = folderOf(program());
        // Reads pointerAt at the time of each call, so a test moves the pointer by assigning to
        // it, even after the window is open.
        setup.pointer = [this] { return pointerAt; };
        // A fixed size puts the middle of the screen at x 512 and y 384. The walker's target
        // depends on the half the pointer is in, so the expected places in the walking tests rest
        // on these numbers.
        setup.screen = [] { return QSize(1024, 768); };
        form = std::make_unique<Form>(setup);
        form->show();
        QCoreApplication::processEvents();
    }
    std::vector<QString> sounds() const
    {
        std::vector<QString> names;
        for (const auto& p : fakes.sound.played) names.push_back(p.name);
        return names;
    }
    QAction* item(const char* name) const { return form->action(QLatin1String(name)); }
    std::optional<Frame> shown() const { return form->shownFrame(); }
    // The window shows the frame's picture, cut to its non-white pixels.
    void expectShows(const QString& file, int size)
    {
        const QImage expected = composed(folderOf(program()), file, size);
        EXPECT_EQ(form->shownPicture().convertToFormat(QImage::Format_RGB32), expected) << file.toStdString();
        // The mask is worked out from the composed picture, not from the PNG's alpha. The two
        // agree only as long as no figure has white pixels of its own, which the MascotPictures
        // test checks.
        EXPECT_EQ(form->mask(), kd::keyColorRegion(expected, kd::kWhite)) << file.toStdString();
    }
};

class FancyWindowTest : public MascotWindowTest<TKdFancy1> {
protected:
    const char* program() const override { return "KdFancy"; }
    // Which of the four timers run, as "1000" (Timer1 only) and the like.
    std::string timers() const
    {
        std::string s;
        for (int i = 1; i <= 4; ++i) s += form->timer(i)->isActive() ? '1' : '0';
        return s;
    }
};

class ChaserWindowTest : public MascotWindowTest<TKdChaser1> {
protected:
    const char* program() const override { return "KdChaser"; }
    // The same notation with three digits: walking, the idle frames, the mouth frames.
    std::string timers() const
    {
        return std::string(form->Timer1->isActive() ? "1" : "0") + (form->Timer2->isActive() ? "1" : "0")
               + (form->Timer3->isActive() ? "1" : "0");
    }
};

TEST_F(FancyWindowTest, TheFaceShowsAtOnceThenBlinksAndTurnsTowardThePointer)
{
    show();
    EXPECT_EQ(form->pos(), QPoint(200, 200));
    EXPECT_EQ(form->size(), QSize(105, 105));
    EXPECT_EQ(timers(), "1000");
    EXPECT_EQ(form->timer(1)->interval(), 500);
    // A frame is a list number counted from 1 and an index counted from 0, while the files count
    // from 1: {1, 0} is face1.png and {1, 4} is face5.png.
    ASSERT_EQ(shown(), (Frame{1, 0}));
    expectShows("face1.png", 105);
    EXPECT_FALSE(form->mask().contains(QPoint(0, 0)));   // the corner is see-through
    EXPECT_TRUE(form->mask().contains(QPoint(52, 52)));  // the face is not

    // Ticks 1 to 19 alternate closed and open eyes and end on closed, frame 1. Tick 20 still shows
    // the open eyes, so the first look that can be seen is tick 21.
    for (int i = 0; i < 19; ++i) form->Timer1Timer();
    EXPECT_EQ(shown(), (Frame{1, 1}));
    expectShows("face2.png", 105);
    form->Timer1Timer();
    // The face's centre is at 200 + 52 = 252 on both axes. The offset is centre minus pointer,
    // here (-148, 0), and a negative dx means the pointer is to the right: frame 4.
    pointerAt = QPoint(400, 252);  // right of the face
    form->Timer1Timer();
    EXPECT_EQ(shown(), (Frame{1, 4}));
    expectShows("face5.png", 105);
    pointerAt = QPoint(222, 222);  // 30 px left of and above the centre: "left" wins
    form->Timer1Timer();
    EXPECT_EQ(shown(), (Frame{1, 8}));
}

TEST(MascotPictures, EveryFrameIsThereCutHardWithNoWhiteInsideAndEverySoundPlays)
{
    struct Lists {
        const char* program;
        int size;
        std::vector<kd::mascots::PictureList> lists;
    };
    namespace fancy = kd::mascots::fancy;
    namespace chaser = kd::mascots::chaser;
    const Lists all[] = {
        {"KdFancy", fancy::kSize, {fancy::kFaces, fancy::kToy1, fancy::kToy2, fancy::kToy3}},
        {"KdChaser", chaser::kSize, {chaser::kWalk, chaser::kIdle, chaser::kMouth}},
    };
    for (const Lists& l : all)
        for (const kd::mascots::PictureList& list : l.lists)
            for (int n = 1; n <= list.count; ++n) {
                const QString file = QStringLiteral("%1%2.png").arg(QLatin1String(list.prefix)).arg(n);
                const QImage img = QImage(QDir(folderOf(l.program)).filePath(file), "PNG")
                                       .convertToFormat(QImage::Format_ARGB32);
                // A missing or unreadable file gives a null image of size 0 x 0, so it fails here,
                // before its pixels are looked at.
                ASSERT_EQ(img.size(), QSize(l.size, l.size)) << file.toStdString();
                int figure = 0, white = 0, halfTone = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        const QRgb c = img.pixel(x, y);
                        // A half-transparent pixel would blend with the white ground into a pale
                        // colour that the mask does not cut, leaving a fringe round the figure.
                        if (qAlpha(c) != 0 && qAlpha(c) != 255) ++halfTone;
                        if (qAlpha(c) == 255) ++figure;
                        // An opaque pure white pixel would be taken for background and punch a
                        // hole in the window.
                        if (qAlpha(c) == 255 && (c & 0xFFFFFF) == 0xFFFFFF) ++white;
                    }
                EXPECT_EQ(halfTone, 0) << file.toStdString();
                EXPECT_EQ(white, 0) << file.toStdString();
                // Guards against blank or nearly blank pictures: the figure must cover more than
                // 1837 pixels at size 105, or 1350 at size 90.
                EXPECT_GT(figure, l.size * l.size / 6) << file.toStdString();
            }
    for (const char* f : {"fancy16.png", "fancy64.png"})
        EXPECT_FALSE(QImage(QDir(folderOf("KdFancy")).filePath(QLatin1String(f))).isNull()) << f;
    for (const char* f : {"chaser16.png", "chaser64.png"})
        EXPECT_FALSE(QImage(QDir(folderOf("KdChaser")).filePath(QLatin1String(f))).isNull()) << f;

    for (int n = 0; n < kd::mascots::chaser::kSoundCount; ++n) {
        const QString file = QStringLiteral("%1.wav").arg(n, 3, 10, QLatin1Char('0'));
        kd::WavInfo info;
        // Stops at the first file that does not parse, since info would hold nothing worth
        // checking.
        ASSERT_TRUE(kd::parseWav(readAll(QDir(folderOf("KdChaser")).filePath(file)), &info)) << file.toStdString();
        EXPECT_GT(info.durationMs(), 150) << file.toStdString();
        EXPECT_LT(info.durationMs(), 2000) << file.toStdString();
    }
}

TEST(FrameStep, OnlyThePixelsThatChangedAreRedrawn)
{
    QImage a(20, 10, QImage::Format_RGB32);
    a.fill(Qt::white);
    QImage b = a;
    EXPECT_TRUE(MascotWindow::changedArea(a, b).isEmpty());
    b.setPixel(3, 7, qRgb(1, 2, 3));
    b.setPixel(15, 2, qRgb(1, 2, 3));
    // The area is one rectangle round all changes, not a set of pixels: (3, 7) and (15, 2) give
    // columns 3 to 15 and rows 2 to 7, both ends included.
    EXPECT_EQ(MascotWindow::changedArea(a, b), QRect(QPoint(3, 2), QPoint(15, 7)));
    // With no earlier picture to compare, the whole new one counts as changed.
    EXPECT_EQ(MascotWindow::changedArea(QImage(), b), b.rect());
}

TEST_F(FancyWindowTest, TheBlinkingTicksDoNotAskWhereThePointerIs)
{
    int asked = 0;
    MascotWindow::Setup setup;
    setup.settingsFile = iniPath();
    setup.pictureFolder = folderOf(program());
    // Counts the calls, which the fixture's own pointer callback does not do, so this test builds
    // its setup by hand.
    setup.pointer = [&asked] {
        ++asked;
        return QPoint(0, 0);
    };
    form = std::make_unique<TKdFancy1>(setup);
    form->show();
    for (int i = 0; i < 19; ++i) form->Timer1Timer();
    EXPECT_EQ(asked, 0);
    for (int i = 0; i < 21; ++i) form->Timer1Timer();  // ticks 20 to 40 look
    EXPECT_EQ(asked, 21);
    // The cycle began again at tick 40, so these are blinking ticks 1 to 19 of the next round and
    // the count must stay at 21.
    for (int i = 0; i < 19; ++i) form->Timer1Timer();
    EXPECT_EQ(asked, 21);
}

TEST_F(FancyWindowTest, StoredToyPlaysAtOnceAndTheMenuSwitchesToysAndFace)
{
    // Key 3 is Toy2On. Timer1 belongs to the face, so toy 2 runs on Timer3 and shows list 3.
    writeIni("[Flag]\r\n3=1\r\n");
    show();
    EXPECT_EQ(timers(), "0010");
    EXPECT_TRUE(item("B1")->isChecked());
    EXPECT_FALSE(item("N3")->isChecked());
    EXPECT_EQ(shown(), (Frame{3, 0}));
    expectShows("bus1.png", 105);
    form->Timer3Timer();
    // This toy's first frame lasts a single tick and the later ones two, so the second tick
    // already shows index 1.
    form->Timer3Timer();
    EXPECT_EQ(shown(), (Frame{3, 1}));

    item("Q1")->trigger();  // another toy: it alone plays
    EXPECT_EQ(timers(), "0001");
    EXPECT_EQ(form->timer(4)->interval(), 200);
    EXPECT_TRUE(item("Q1")->isChecked());
    EXPECT_FALSE(item("B1")->isChecked());
    form->Timer4Timer();
    expectShows("cube2.png", 105);

    item("Q1")->trigger();  // the same toy again: the face comes back at its next tick
    EXPECT_EQ(timers(), "1000");
    EXPECT_FALSE(item("Q1")->isChecked());
    // Switching changes the timers but draws nothing, so the toy's last frame stays up until
    // Timer1 ticks.
    EXPECT_EQ(shown(), (Frame{4, 1}));
    form->Timer1Timer();
    EXPECT_EQ(shown()->list, 1);
}

TEST_F(FancyWindowTest, AGrabShowsTheHeldFaceUntilTheNextTick)
{
    writeIni("[Flag]\r\n2=1\r\n");
    show();
    EXPECT_EQ(timers(), "0100");
    form->Image1MouseDown(nullptr, Qt::RightButton, {}, 50, 50);  // the right button drags nothing
    EXPECT_EQ(shown(), (Frame{2, 0}));

    // Offscreen no button is really held, so the drag ends as soon as it begins.
    form->Image1MouseDown(nullptr, Qt::LeftButton, {}, 50, 50);
    EXPECT_EQ(shown(), (Frame{1, 10}));
    expectShows("face11.png", 105);
    // The grab stops every timer and the drop restarts the one of the current mode. The drop does
    // not redraw, which is why the held face is still showing.
    EXPECT_EQ(timers(), "0100");  // toy 1 plays on
    form->Timer2Timer();
    EXPECT_EQ(shown(), (Frame{2, 0}));
}

TEST_F(FancyWindowTest, TrayTipsFollowTheGeneratorAndTheSettingsAreSavedOnClose)
{
    writeIni("[Other]\r\nkept=1\r\n[Flag]\r\n1=1\r\n");
    show();
    EXPECT_TRUE(item("Z1")->isChecked());
    EXPECT_EQ(form->trayIcon()->TipHelp(), QStringLiteral("TipHelp"));
    // Seeded after show(), so that the three tips depend on the calls below alone. They are
    // phrases 0, 1 and 28 of the list.
    kd::Random::setSeed(0);
    QStringList tips;
    for (int i = 0; i < 3; ++i) {
        form->TrayIconMouseMove();
        tips << form->trayIcon()->TipHelp();
        EXPECT_TRUE(form->trayIcon()->Enabled());
    }
    EXPECT_EQ(tips, (QStringList{"チョコおいしいよ！", "ゼリー食う？", "きちゅびしてぇ～"}));

    item("Z1")->trigger();
    item("N3")->trigger();
    form->move(310, 20);
    form->close();
    EXPECT_EQ(form->saveCount(), 1);
    // Sections already in the file keep their place and the unknown one its content. Form1 was
    // absent, so it goes to the end, unlike in a fresh file, where it comes first.
    EXPECT_EQ(readAll(iniPath()), QByteArray("[Other]\r\nkept=1\r\n\r\n[Flag]\r\n1=0\r\n2=1\r\n3=0\r\n4=0\r\n\r\n"
                                             "[Form1]\r\nLeft=310\r\nTop=20\r\n\r\n"));
}

TEST_F(FancyWindowTest, TheAboutBoxCarriesTheMascotsTitleAndPicture)
{
    show();
    // Queued before About1Click(), so that an event loop running inside that call can close the
    // box. Code after the call could not close a box that keeps the call waiting.
    QTimer::singleShot(0, form.get(), [this] {
        ASSERT_TRUE(form->aboutBox());
        form->aboutBox()->close();
    });
    form->About1Click();
    QStringList texts;
    // The labels are read after closing, so the form must keep the box object alive once it is
    // closed.
    for (const QLabel* l : form->aboutBox()->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("きまぐれポテリ")));
    EXPECT_EQ(form->aboutBox()->windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(form->aboutBox()->objectName(), QStringLiteral("KdFancy2"));
}

TEST_F(ChaserWindowTest, WalksToThePointerAndThenStandsStill)
{
    show();
    EXPECT_EQ(sounds(), (std::vector<QString>{"000.wav"}));
    EXPECT_EQ(form->size(), QSize(90, 90));
    EXPECT_EQ(timers(), "100");
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_EQ(item("S1")->text(), QStringLiteral("停まる (&W)"));
    EXPECT_FALSE(item("T1")->isEnabled());
    EXPECT_TRUE(item("S2")->isEnabled());
    EXPECT_EQ(form->trayIcon()->TipHelp(), QStringLiteral("ぶっ！"));
    EXPECT_EQ(shown(), (Frame{1, 0}));
    expectShows("walk1.png", 90);

    // 600 is in the right half of the screen, where the walker aims 100 px left of the pointer.
    // From (200, 200) the first step is 5 px on each axis, to (205, 195).
    pointerAt = QPoint(600, 100);  // target (500, 100): right and up
    form->Timer1Timer();
    EXPECT_EQ(form->pos(), QPoint(205, 195));
    EXPECT_EQ(shown(), (Frame{1, 12}));
    form->Timer1Timer();
    EXPECT_EQ(shown(), (Frame{1, 13}));
    expectShows("walk14.png", 90);
    // At 5 px a tick, x needs 59 ticks from 200 to 495 and y 19 from 200 to 105, so these are more
    // than enough to arrive.
    for (int i = 0; i < 100; ++i) form->Timer1Timer();
    EXPECT_EQ(form->pos(), QPoint(495, 105));  // 5 px short on each axis
    const Frame last = *shown();
    form->Timer1Timer();
    EXPECT_EQ(form->pos(), QPoint(495, 105));
    EXPECT_EQ(*shown(), last);
}

TEST_F(ChaserWindowTest, StoredStopAndAcceleratorAndTheMenuThroughStopToysAndWalk)
{
    writeIni("[Flag]\r\n1=1\r\n5=1\r\n");
    show();
    EXPECT_EQ(timers(), "010");
    // The accelerator sets the walking interval even while Timer1 is stopped; the idle interval
    // stays at 1500.
    EXPECT_EQ(form->Timer1->interval(), 100);
    EXPECT_EQ(form->Timer2->interval(), 1500);
    EXPECT_EQ(item("S1")->text(), QStringLiteral("動く (&M)"));
    EXPECT_TRUE(item("T1")->isEnabled());
    EXPECT_FALSE(item("S2")->isEnabled());
    EXPECT_TRUE(item("S2")->isChecked());
    EXPECT_FALSE(item("Z1")->isChecked());
    EXPECT_EQ(shown(), (Frame{2, 0}));
    form->Timer2Timer();
    form->Timer2Timer();
    expectShows("idle2.png", 90);

    item("C1")->trigger();
    EXPECT_EQ(timers(), "001");
    EXPECT_EQ(form->Timer3->interval(), 500);
    // The mouth frames run for a fixed twenty ticks and then end by themselves: the 18th shows
    // mouth3, the 19th goes back to mouth2.
    for (int i = 0; i < 18; ++i) form->Timer3Timer();
    expectShows("mouth3.png", 90);
    form->Timer3Timer();
    expectShows("mouth2.png", 90);
    form->Timer3Timer();  // the twentieth: the idle frames again
    EXPECT_EQ(timers(), "010");

    item("O1")->trigger();
    form->Timer3Timer();
    expectShows("mouth1.png", 90);
    item("S1")->trigger();  // walking again: the pacifier is gone
    EXPECT_EQ(timers(), "100");
    EXPECT_EQ(item("S1")->text(), QStringLiteral("停まる (&W)"));
    EXPECT_TRUE(item("S2")->isEnabled());
    item("S2")->trigger();
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_FALSE(item("S2")->isChecked());
    // Compared as a whole list, so a sound too many or in the wrong order anywhere above fails
    // here.
    EXPECT_EQ(sounds(), (std::vector<QString>{"000.wav", "003.wav", "002.wav", "001.wav", "006.wav"}));

    form->Exit1Click();
    // Keys 1 and 5 were in the file and keep their places; key 2 is new and goes behind them.
    EXPECT_EQ(readAll(iniPath()),
              QByteArray("[Flag]\r\n1=0\r\n5=0\r\n2=0\r\n\r\n[Form1]\r\nLeft=200\r\nTop=200\r\n\r\n"));
}

TEST_F(ChaserWindowTest, AGrabCriesOutAndTheDropStandsFacingTheSameWay)
{
    show();
    pointerAt = QPoint(50, 200);  // target (70, 200): to the left
    form->Timer1Timer();
    form->Image1MouseDown(nullptr, Qt::LeftButton, {}, 40, 40);
    EXPECT_EQ(sounds().back(), QStringLiteral("007.wav"));
    EXPECT_EQ(shown(), (Frame{1, 0}));  // offscreen the drag ends at once: standing, facing left
    EXPECT_EQ(timers(), "100");
    form->Image1MouseDown(nullptr, Qt::MiddleButton, {}, 40, 40);
    // Still two, the start and the cry: the middle button neither grabs nor makes a sound.
    EXPECT_EQ(fakes.sound.played.size(), 2u);
}

TEST_F(ChaserWindowTest, SoundsAreLookedUpBesideTheProgramWhateverTheCurrentFolder)
{
    show();
    const QString before = QDir::currentPath();
    // Moves the current folder away from the program's, so a path built from it would differ from
    // the expected one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const auto& p : fakes.sound.played) {
        EXPECT_FALSE(p.name.contains(QLatin1Char('/')));
        EXPECT_EQ(kd::soundPath(p.name), QDir(QCoreApplication::applicationDirPath()).filePath(p.name));
    }
    // The current folder belongs to the whole process: later tests need the old one back, and the
    // temporary folder is about to be removed.
    QDir::setCurrent(before);
}

}  // namespace
