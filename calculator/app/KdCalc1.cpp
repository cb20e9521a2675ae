#include "KdCalc1.h"

#include "Application.h"
#include "CalcBalloon.h"
#include "CalcDisplay.h"
#include "CalcPictures.h"
#include "CharacterWindow.h"
#include "IniFile.h"
#include "KdCalc2.h"
#include "Picture.h"
#include "Random.h"
#include "TImage.h"
#include "TSpeedButton.h"

#include <QAction>
#include <QBitmap>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

using namespace kd::calc;

namespace {

QImage loadPicture(const QString& folder, const char* file)
{
    return kd::loadPng(QDir(folder).filePath(QLatin1String(file)));
}

// The pixels of a picture that are not see-through, placed at its position in the window.
QRegion opaqueRegion(const QImage& picture, QPoint at)
{
    if (picture.isNull()) return {};
    if (!picture.hasAlphaChannel()) return QRegion(QRect(at, picture.size()));
    return QRegion(QBitmap::fromImage(picture.createAlphaMask())).translated(at);
}

}  // namespace

TKdCalc1::TKdCalc1(const Setup& setup, QWidget* parent)
    : kd::TForm(setup.settingsFile, parent),
      pictureFolder_(setup.pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.pictureFolder),
      ImageList1(pictureFolder_, QLatin1String(kDigitPrefix), kDigitPictureCount),
      ImageList2(pictureFolder_, QLatin1String(kBalloonPrefix), kBalloonCount),
      ImageList3(pictureFolder_, QLatin1String(kPanelPrefix), kDesignCount),
      BalloonPicture(kNoBalloon)
{
    setObjectName(QStringLiteral("KdCalc1"));
    prefetchPictures();
    kd::makeCharacterWindow(this, kd::TaskbarEntry::Kept);
    setFixedSize(kPanelSize, kPanelSize);
    // The taskbar entry's icon, from a picture read as PNG: an icon made from a file name would
    // first look through every icon and image plugin.
    setWindowIcon(QIcon(QPixmap::fromImage(loadPicture(pictureFolder_, kAboutPictureFile))));
    // The window's own colour is the key colour: where no picture covers it, it is see-through.
    QPalette lime = palette();
    lime.setColor(QPalette::Window, QColor::fromRgb(kd::kLime));
    setPalette(lime);
    setAutoFillBackground(true);

    auto image = [this](const char* name, const QRect& at) {
        auto* i = new kd::TImage(this);
        i->setObjectName(QLatin1String(name));
        i->setGeometry(at);
        return i;
    };
    auto drags = [this](kd::TImage* i) {
        i->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                int Y) { Image3MouseDown(Sender, Button, Shift, X, Y); };
    };

    Image3 = image("Image3", QRect(0, 0, kPanelSize, kPanelSize));
    drags(Image3);
    Image2 = image("Image2", kDisplayRect);
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image2->SetPicture(loadPicture(pictureFolder_, kDisplayFile));
    Image1 = image("Image1", kDisplayRect);
    Image1->OnPaint = [this](QPainter& Canvas, const QRect&) { paintDisplay(Canvas); };

    for (const KeyPlace& key : kKeyPlaces) {
        auto* b = new TSpeedButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(key.Number));
        b->setGeometry(key.Rect);
        b->SetGlyph(kd::loadPng(keyGlyphFile(key.Number)));
        const int number = key.Number;
        connect(b, &QAbstractButton::clicked, this, [this, number] { SpeedButtonClick(number); });
        SpeedButtons[key.Number - 1] = b;
    }

    Image4 = image("Image4", kMascotRect);
    Image4->SetPicture(loadPicture(pictureFolder_, kMascotFile));
    drags(Image4);
    Image5 = image("Image5", kBalloonRect);
    drags(Image5);

    buildMenu();
}

TKdCalc1::~TKdCalc1() = default;

QString TKdCalc1::keyGlyphFile(int Number) const
{
    return QDir(pictureFolder_).filePath(QStringLiteral("%1%2.png").arg(QLatin1String(kKeyPrefix)).arg(Number));
}

void TKdCalc1::prefetchPictures()
{
    // What the first showing draws, decoded on worker threads while the window is made: the
    // controls' pictures, the stored panel design and the display's cells for "0".
    CalcSettings stored;
    stored.load(kd::IniFile(settingsFile()));
    QStringList files;
    for (const char* file : {kAboutPictureFile, kDisplayFile, kMascotFile})
        files << QDir(pictureFolder_).filePath(QLatin1String(file));
    for (const KeyPlace& key : kKeyPlaces) files << keyGlyphFile(key.Number);
    files << ImageList3.FileName(stored.Design) << ImageList1.FileName(kBlankCell) << ImageList1.FileName(0);
    kd::prefetchPng(files);
}

void TKdCalc1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (kd::TImage* i : {Image1, Image3, Image4, Image5}) i->PopupMenu = PopupMenu1;

    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(PopupMenu1, "Copy1", QStringLiteral("数値のコピー (&C)"), &TKdCalc1::Copy1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N4"));
    QMenu* designs = PopupMenu1->addMenu(QStringLiteral("盤面デザイン (&B)"));
    designs->setObjectName(QStringLiteral("N3"));
    designs->menuAction()->setObjectName(QStringLiteral("N3"));
    for (const DesignItem& d : kDesignItems) {
        QAction* a = designs->addAction(QString::fromUtf8(d.Caption));
        a->setObjectName(QLatin1String(d.Name));
        const int design = d.Design;
        connect(a, &QAction::triggered, this, [this, design] { DesignClick(design); });
    }
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    item(PopupMenu1, "About1", QStringLiteral("バージョン情報 (&V)"), &TKdCalc1::About1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    item(PopupMenu1, "Exit1", QStringLiteral("終了 (&Q)"), &TKdCalc1::Exit1Click);
}

QAction* TKdCalc1::action(const QString& name) const { return PopupMenu1->findChild<QAction*>(name); }

TSpeedButton* TKdCalc1::speedButton(int Number) const
{
    return Number >= 1 && Number <= 23 ? SpeedButtons[Number - 1] : nullptr;
}

// --- Showing and closing --------------------------------------------------------------------

void TKdCalc1::FormShow()
{
    LoadSettings();
    // The engine starts over, the balloon is empty, the chosen design is drawn.
    Engine.reset();
    BalloonPicture = kNoBalloon;
    drawBalloon();
    drawPanel();
    Button1Click();
}

void TKdCalc1::LoadSettings() { readSettings(S); }

void TKdCalc1::SaveSettings() { writeSettings(S); }

// --- Pictures -------------------------------------------------------------------------------

void TKdCalc1::drawPanel()
{
    // A design without a picture (a stored value outside the list) leaves the panel empty.
    Image3->SetPicture(ImageList3.Picture(S.Design));
    updateMask();
}

void TKdCalc1::drawBalloon()
{
    Image5->SetPicture(ImageList2.Picture(BalloonPicture));
    updateMask();
}

void TKdCalc1::updateMask()
{
    // Everything that is not lime: the panel's own pixels and the pictures over them. Every panel
    // design lies under the display, the keys, the mascot and the balloon; without a panel they
    // are the window's whole shape.
    QRegion shape;
    if (!Image3->Picture().isNull()) {
        shape = kd::keyColorRegion(Image3->Picture(), kd::kLime);
    } else {
        if (pictureShape_.isEmpty()) {
            pictureShape_ = QRegion(kDisplayRect) | opaqueRegion(Image4->Picture(), kMascotRect.topLeft());
            for (const TSpeedButton* b : SpeedButtons) pictureShape_ |= opaqueRegion(b->Glyph(), b->pos());
        }
        shape = pictureShape_ | opaqueRegion(Image5->Picture(), kBalloonRect.topLeft());
    }
    if (shape != mask()) setMask(shape);
}

void TKdCalc1::Button1Click()
{
    Image1->update();
}

void TKdCalc1::paintDisplay(QPainter& Canvas)
{
    const std::array<int, kCellCount> cells = CalcDisplayCells(Engine.shownText());
    for (int i = 0; i < kCellCount; ++i) ImageList1.Draw(Canvas, i * kCellWidth, 0, cells[std::size_t(i)]);

    if (Engine.operatorMark().isEmpty() && Engine.memoryMark().isEmpty()) return;
    QFont marks(QStringLiteral("ＭＳ Ｐゴシック"));
    marks.setPixelSize(11);
    marks.setBold(true);
    Canvas.setFont(marks);
    Canvas.setPen(QColor(40, 48, 40));
    const QPoint origin = kDisplayRect.topLeft();
    Canvas.drawText(QRect(kOperatorMarkAt - origin, QSize(14, 12)), Qt::AlignLeft | Qt::AlignTop,
                    Engine.operatorMark());
    Canvas.drawText(QRect(kMemoryMarkAt - origin, QSize(14, 12)), Qt::AlignLeft | Qt::AlignTop,
                    Engine.memoryMark());
}

// --- Keys -----------------------------------------------------------------------------------

void TKdCalc1::SpeedButtonClick(int Number) { runKey(CalcKeyOfButton(Number)); }

void TKdCalc1::keyPressEvent(QKeyEvent* e)
{
    FormKeyDown(e->key(), e->modifiers());
    QWidget::keyPressEvent(e);
}

void TKdCalc1::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) { runKey(CalcKeyOfKeyboard(Key, Shift)); }

void TKdCalc1::runKey(CalcKey Key)
{
    if (Key == CalcKey::None) return;
    const CalcEngine::KeyResult result = Engine.press(Key);
    Button1Click();
    // An exclamation is drawn from the generator seeded from the clock, at every key.
    kd::Random::randomize();
    const int balloon = CalcBalloonPicture(result, BalloonPicture, kd::Random::seed());
    if (balloon != BalloonPicture) {
        BalloonPicture = balloon;
        drawBalloon();
    }
    if (!result.Error.isEmpty()) kd::Application::showError(result.Error);
}

// --- Mouse and menu -------------------------------------------------------------------------

void TKdCalc1::Image3MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) kd::dragWindow(this);
}

void TKdCalc1::DesignClick(int Design)
{
    S.Design = Design;
    drawPanel();
}

void TKdCalc1::Copy1Click()
{
    // The whole shown text, not only the ten characters on the display.
    QGuiApplication::clipboard()->setText(Engine.shownText());
}

kd::TAboutBox* TKdCalc1::makeAboutBox() { return new TKdCalc2(this, pictureFolder_); }
