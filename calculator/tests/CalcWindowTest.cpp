// The calculator's main window on Qt's offscreen platform, with the message boxes faked: what the
// display draws, the keys and the keyboard, the balloon, the menu, and the settings file.

#include "AboutBox.h"
#include "Application.h"
#include "CalcBalloon.h"
#include "CalcDisplay.h"
#include "CalcPictures.h"
#include "CalcTestPictures.h"
#include "CharacterWindow.h"
#include "KdCalc1.h"
#include "KdCalc2.h"
#include "TImage.h"
#include "TSpeedButton.h"
#include "testing/Fakes.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::calc;

namespace {

using kd::calc::testing::expectedDisplay;
using kd::calc::testing::kTextCells;
using kd::calc::testing::picture;
using kd::calc::testing::pictureFolder;

class CalcWindowTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    std::unique_ptr<TKdCalc1> form;

    void SetUp() override { kd::Application::setTitle(QStringLiteral("ポムニ電卓")); }

    QString iniPath() const { return dir.filePath(QStringLiteral("KdCalc.ini")); }
    void writeIni(const QByteArray& text)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void show()
    {
        TKdCalc1::Setup setup;
        setup.settingsFile = iniPath();
        setup.pictureFolder = pictureFolder();
        form = std::make_unique<TKdCalc1>(setup);
        form->show();
        QCoreApplication::processEvents();
    }
    kd::TImage* image(const char* name) const { return form->findChild<kd::TImage*>(QLatin1String(name)); }
    // A key pressed on the keyboard while the window has the focus.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(form.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(form.get(), &release);
    }
    void click(const std::initializer_list<int>& buttons)
    {
        for (const int n : buttons) form->speedButton(n)->click();
    }
    // The display as the window draws it, without the marks' corner.
    QImage shownDisplay() const
    {
        return form->grab(kDisplayRect).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The keys' button numbers.
enum Button { Zero = 10, Point = 11, Equals = 12, Plus = 13, Minus = 14, Times = 15, Divide = 16,
              AllClear = 17, Clear = 18, Root = 19, MemoryAdd = 20 };

TEST_F(CalcWindowTest, FirstStartShowsZeroOnDesignZeroWithoutMarksOrBalloon)
{
    show();
    EXPECT_EQ(form->pos(), QPoint(200, 200));
    EXPECT_EQ(form->size(), QSize(240, 240));
    EXPECT_EQ(form->settings().Design, 0);
    EXPECT_EQ(image("Image3")->Picture(), picture(QStringLiteral("panel1.png")));
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("0"));
    EXPECT_TRUE(form->engine().operatorMark().isEmpty());
    EXPECT_TRUE(form->engine().memoryMark().isEmpty());
    EXPECT_EQ(form->balloonPicture(), kNoBalloon);
    EXPECT_TRUE(image("Image5")->Picture().isNull());
    EXPECT_EQ(shownDisplay(), expectedDisplay(QStringLiteral("0")));
    // A calculator keeps its taskbar entry; its window is a frameless picture.
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(CalcWindowTest, KeysComputeAndTheDisplayDrawsTheResult)
{
    show();
    click({1, 2, Plus, 3, Zero, Equals});
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("42"));
    EXPECT_EQ(form->engine().operatorMark(), QStringLiteral("＝"));

    // A negative result: "-" in the cell left of the digit (the mark's corner left out).
    click({AllClear, 3, Minus, 5, Equals});
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("-2"));
    EXPECT_EQ(shownDisplay().copy(kTextCells), expectedDisplay(QStringLiteral("-2")).copy(kTextCells));

    // A result longer than the display keeps its size: 123456 × 1000000 shows 1.23456E11.
    click({AllClear, 1, 2, 3, 4, 5, 6, Times, 1, Zero, Zero, Zero, Zero, Zero, Zero, Equals});
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("123456000000"));
    EXPECT_EQ(shownDisplay().copy(kTextCells), expectedDisplay(QStringLiteral("1.23456E11")).copy(kTextCells));
    // Its exponent's mark is a picture of its own, not the error's "E".
    const auto cell = [](int index) { return picture(QStringLiteral("digit%1.png").arg(index + 1)); };
    EXPECT_EQ(CalcDisplayCells(form->engine().shownText())[8], kExponentCell);
    EXPECT_NE(cell(kExponentCell).convertToFormat(QImage::Format_ARGB32),
              cell(kErrorCell).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(CalcWindowTest, BalloonSaysTheDigitAnExclamationOrNothing)
{
    show();
    click({7});
    EXPECT_EQ(form->balloonPicture(), 7);
    EXPECT_EQ(image("Image5")->Picture(), picture(QStringLiteral("balloon8.png")));
    for (const int key : {int(Plus), int(Point), int(Clear), int(Root), int(Equals), int(MemoryAdd), 23, 22, 21}) {
        click({key});
        EXPECT_GE(form->balloonPicture(), kFirstExclamation) << key;
        EXPECT_LE(form->balloonPicture(), kFirstExclamation + kExclamationCount - 1) << key;
        EXPECT_EQ(image("Image5")->Picture(),
                  picture(QStringLiteral("balloon%1.png").arg(form->balloonPicture() + 1)));
    }
    click({Zero});
    EXPECT_EQ(form->balloonPicture(), 0);
    click({AllClear});
    EXPECT_EQ(form->balloonPicture(), kNoBalloon);
    EXPECT_TRUE(image("Image5")->Picture().isNull());
}

// The keyboard: the numeric keypad, Enter, Esc and the function keys; the main keyboard's
// digits do nothing.
TEST_F(CalcWindowTest, KeyboardRunsTheKeys)
{
    show();
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    key(Qt::Key_1, pad);
    key(Qt::Key_2, Qt::NoModifier);  // the main row: ignored
    key(Qt::Key_2, pad);
    key(Qt::Key_Period, pad);
    key(Qt::Key_5, pad);
    key(Qt::Key_Asterisk, pad);
    key(Qt::Key_4, pad);
    key(Qt::Key_Enter, pad);
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("50"));
    key(Qt::Key_F8);  // M+
    EXPECT_EQ(form->engine().memoryMark(), QStringLiteral("Ｍ"));
    key(Qt::Key_Escape);  // AC keeps the memory
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("0"));
    EXPECT_EQ(form->balloonPicture(), kNoBalloon);
    key(Qt::Key_F6);  // MR
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("50"));
    key(Qt::Key_Return);
    key(Qt::Key_F4);  // √ of the accumulator
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("7.07106781186548"));
}

TEST_F(CalcWindowTest, CopyPutsTheWholeShownTextOnTheClipboard)
{
    show();
    click({1, Divide, 3, Equals});
    EXPECT_EQ(CalcDisplayText(form->engine().shownText()), QStringLiteral("0.33333333"));
    form->action(QStringLiteral("Copy1"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0.333333333333333"));
}

TEST_F(CalcWindowTest, ErrorsOfAKeyAreShownInTheErrorBox)
{
    show();
    click({1, Divide, Zero, Equals});
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("E"));
    EXPECT_EQ(shownDisplay().copy(kTextCells), expectedDisplay(QStringLiteral("E")).copy(kTextCells));
    click({MemoryAdd});
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("ポムニ電卓"));
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("'E' is not a valid floating point value"));
    // The next digit starts a new number.
    click({4});
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("4"));
}

TEST_F(CalcWindowTest, MenuHoldsItsItemsInOrder)
{
    show();
    QStringList items;
    for (QAction* a : form->popupMenu()->actions())
        items << (a->isSeparator() ? a->objectName() + QStringLiteral(" -") : a->objectName() + QLatin1Char(' ') + a->text());
    EXPECT_EQ(items, QStringList({"Copy1 数値のコピー (&C)", "N4 -", "N3 盤面デザイン (&B)", "N2 -",
                                  "About1 バージョン情報 (&V)", "N1 -", "Exit1 終了 (&Q)"}));
    QStringList designs;
    for (QAction* a : form->action(QStringLiteral("N3"))->menu()->actions())
        designs << a->objectName() + QLatin1Char(' ') + a->text() + (a->isCheckable() ? QStringLiteral(" checkable") : QString());
    EXPECT_EQ(designs, QStringList({"Image11 標準 (&D)", "Image41 シンプル-黒- (&B)", "Image51 シンプル-桃- (&C)",
                                    "Image21 パイプ-銀- (&P)", "Image31 パイプ-桃- (&Q)", "Image61 木目-明- (&W)",
                                    "Image71 木目-暗- (&X)"}));
    // The right button opens it on the display, the panel, the mascot and the balloon.
    for (const char* name : {"Image1", "Image3", "Image4", "Image5"})
        EXPECT_EQ(image(name)->PopupMenu, form->popupMenu()) << name;
}

TEST_F(CalcWindowTest, ChosenDesignAndPlaceComeBackAtTheNextStart)
{
    show();
    form->action(QStringLiteral("Image61"))->trigger();
    EXPECT_EQ(form->settings().Design, 5);
    EXPECT_EQ(image("Image3")->Picture(), picture(QStringLiteral("panel6.png")));
    form->move(310, 45);
    form->close();  // as the launcher's close request does
    EXPECT_EQ(form->saveCount(), 1);
    EXPECT_EQ(iniBytes(), QByteArray("[Form1]\r\nLeft=310\r\nTop=45\r\n\r\n[flg]\r\n1=5\r\n\r\n"));

    show();
    EXPECT_EQ(form->pos(), QPoint(310, 45));
    EXPECT_EQ(form->settings().Design, 5);
    EXPECT_EQ(image("Image3")->Picture(), picture(QStringLiteral("panel6.png")));
    form->Exit1Click();
    EXPECT_EQ(form->saveCount(), 1);
}

// A design number that names no picture leaves the panel empty: the window is then only the
// display, the keys and the mascot, until a design is chosen. The number is saved as it was.
TEST_F(CalcWindowTest, DesignOutsideTheListDrawsNoPanel)
{
    for (const char* stored : {"7", "-1", "2147483647"}) {
        writeIni(QByteArray("[Form1]\r\nLeft=10\r\nTop=20\r\n[flg]\r\n1=") + stored + "\r\n");
        show();
        EXPECT_TRUE(image("Image3")->Picture().isNull()) << stored;
        const QRegion shape = form->mask();
        EXPECT_TRUE(shape.contains(QPoint(100, 40))) << stored;    // the display
        EXPECT_TRUE(shape.contains(QPoint(131, 187))) << stored;   // the key 1
        EXPECT_TRUE(shape.contains(QPoint(64, 180))) << stored;    // the mascot
        EXPECT_FALSE(shape.contains(QPoint(12, 120))) << stored;   // where the panel would be
        EXPECT_FALSE(shape.contains(QPoint(150, 15))) << stored;
        click({9});  // the balloon counts as well
        EXPECT_TRUE(form->mask().contains(QPoint(64, 116))) << stored;
        form->Exit1Click();
        EXPECT_TRUE(iniBytes().contains(QByteArray("[flg]\r\n1=") + stored + "\r\n")) << stored;
    }
    form->action(QStringLiteral("Image11"))->trigger();
    EXPECT_EQ(image("Image3")->Picture(), picture(QStringLiteral("panel1.png")));
    EXPECT_TRUE(form->mask().contains(QPoint(150, 15)));
    EXPECT_FALSE(form->mask().contains(QPoint(1, 1)));  // lime around the panel
}

// Every panel design lies whole under the display, the keys, the mascot and the balloon, so its
// own pixels are the window's shape.
TEST_F(CalcWindowTest, EveryPanelLiesUnderEveryPicture)
{
    for (int design = 1; design <= kDesignCount; ++design) {
        const QImage panel = picture(QStringLiteral("panel%1.png").arg(design));
        ASSERT_EQ(panel.size(), QSize(kPanelSize, kPanelSize)) << design;
        const QRegion shape = kd::keyColorRegion(panel, kd::kLime);
        QList<QRect> pictures = {kDisplayRect, kMascotRect, kBalloonRect};
        for (const KeyPlace& key : kKeyPlaces) pictures << key.Rect;
        for (const QRect& r : pictures)
            EXPECT_EQ(shape.intersected(r), QRegion(r)) << "panel " << design << " at " << r.x() << "," << r.y();
        EXPECT_FALSE(shape.contains(QPoint(0, 0))) << design;
        EXPECT_FALSE(shape.contains(QPoint(239, 239))) << design;
    }
}

TEST_F(CalcWindowTest, AboutBoxIsMadeAtItsFirstShowing)
{
    show();
    EXPECT_EQ(form->aboutBox(), nullptr);
    // "OK" once the box stands on the screen.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
        if (form->aboutBox() && form->aboutBox()->isVisible()) form->aboutBox()->OK()->click();
    });
    closer.start(10);
    form->action(QStringLiteral("About1"))->trigger();
    closer.stop();
    ASSERT_NE(form->aboutBox(), nullptr);
    EXPECT_EQ(form->aboutBox()->windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_FALSE(form->aboutBox()->isVisible());
    const auto labels = form->aboutBox()->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* l : labels) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("ポムニ電卓")));
    EXPECT_TRUE(texts.contains(QStringLiteral("デスクトップアイテム")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ルピカシリーズバージョン")));
}

}  // namespace
