/*
 * Draws the setup menu as one picture and turns mouse and keys into its four actions. FormCreate
 * loads the options and prepares three equally large pictures, with normal, hover and disabled
 * buttons; afterwards a button changes its look by having its rectangle copied from one of them
 * onto Canvas_. HoverIndex holds the selected button for mouse and keyboard alike, and presses
 * from both go through PressMenuButton. Busy blocks further presses while one is carried out,
 * because the flashing and the boxes serve events meanwhile. Each show looks up anew whether the
 * product is installed.
 */
#include "TfmMenu.h"

#include "Backdrop.h"
#include "BuiltIn.h"
#include "Install.h"
#include "InstallerOption.h"
#include "Picture.h"
#include "SetupForms.h"
#include "TImage.h"
#include "TfmInstallPages.h"
#include "TfmProgressPages.h"
#include "Uninstall.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace kd::setup;

namespace {

constexpr int kBevel = 2;
const QSize kDesignClientSize(241, 154);

// A view into the image's own memory, valid only while the image lives and is not reassigned. The
// non-const bits() first detaches the image, so writing through the view does not reach copies
// that shared its pixels. The line length is passed because QImage pads its lines: 241 pixels of 3
// bytes are 723 bytes, stored as 724.
Bitmap24 scanLines(QImage& image)
{
    return Bitmap24{image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

// Right and Bottom lie just outside the button: Left 10 and Right 110 give a width of 100.
QRect rectOf(const ButtonRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// The part of the screen the menu may take.
QRect screenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The background as the menu shows it: whole on the screen with its buttons (FitMenuPicture).
QImage fittedToScreen(const QImage& picture)
{
    const QRect area = screenArea();
    const MenuPictureFit fit = FitMenuPicture(picture.width(), picture.height(), area.width(), area.height(), kBevel);
    // A picture is either scaled to the fitted size or, without scaling, cut to it from the top
    // left corner; one that already has that size is returned as it is.
    if (fit.scale) {
        // The stretch works on raw lines, so source and target must have the same 3-byte pixel
        // format.
        QImage source = picture.convertToFormat(QImage::Format_BGR888);
        QImage fitted(fit.width, fit.height, QImage::Format_BGR888);
        StretchBilinear(scanLines(source), scanLines(fitted));
        return fitted;
    }
    return fit.width == picture.width() && fit.height == picture.height() ? picture
                                                                            : picture.copy(0, 0, fit.width, fit.height);
}

}  // namespace

TfmMenu::TfmMenu() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Setup"));
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(kBevel);
    imMain = new kd::TImage(Panel1);
    // Without tracking, moves would arrive only while a button is held, and hovering would not be
    // noticed.
    imMain->setMouseTracking(true);
    imMain->OnMouseMove = [this](QObject*, kd::TShiftState, int X, int Y) { imMainMouseMove(X, Y); };
    imMain->OnMouseDown = [this](QObject*, Qt::MouseButton, kd::TShiftState, int, int) {
        imMainMouseDown();
    };
    IdleTimer = new QTimer(this);
    // Fires once for each start; AskUninstallOnIdle starts it again itself when it has to wait.
    IdleTimer->setSingleShot(true);
    connect(IdleTimer, &QTimer::timeout, this, &TfmMenu::AskUninstallOnIdle);
    // Last, since it sizes and places the panel and the image made above.
    FormCreate();
}

// Really opens the file, so one that exists but cannot be read counts as missing. A folder of that
// name does not pass either.
bool TfmMenu::CanOpenFile(const QString& path)
{
    QFile f(path);
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
}

// Runs once, from the constructor. Without a readable Setup.INI it only sets the size and the
// position; ImagesReady is not set, and FormShow reports the missing file.
void TfmMenu::FormCreate()
{
    IniMissing = false;
    QSize client = kDesignClientSize;
    if (!CanOpenFile(Forms().FileBeside(QStringLiteral("Setup.INI")))) {
        IniMissing = true;
    } else {
        QInstallerOption& option = InstallerOption();
        // Must come before the pictures are made, as the button colour and alignment are taken
        // from the options.
        LoadSetupIni(Engine, option, Forms().ProgramPath);
        ImagesReady = true;

        QImage background;
        const QString jpg = Forms().FileBeside(QStringLiteral("SETUP.jpg"));
        if (QFileInfo(jpg).isFile()) {
            // A file that is no picture falls back to the built-in background like a small one,
            // but without a word: there is nothing the user can do about it here.
            background = kd::loadPicture(jpg).image;
            if (!background.isNull() && (background.width() < kSpriteSize || background.height() < kSpriteSize)) {
                ShowMessage(QStringLiteral("SETUP.jpgの大きさが小さすぎる."), Caption::Error);
                background = QImage();
            }
        }
        if (background.isNull()) background = QImage::fromData(builtin::setupBack(), "BMP");
        // Fitted before the buttons are drawn, so the labels keep their own size whatever the
        // picture's scale.
        background = fittedToScreen(background);

        QImage normal = background.convertToFormat(QImage::Format_BGR888);
        // All three looks start from the same background, so a rectangle copied from one to
        // another changes the button and leaves no seam around it.
        QImage hover = normal.copy();
        QImage disabled = normal.copy();
        QImage sprite = QImage::fromData(builtin::setupButtons(), "BMP").convertToFormat(QImage::Format_BGR888);
        // A sprite that cannot be decoded has width 0 and fails this test; the pictures then stay
        // without labels, and nothing reads beyond the sprite.
        if (sprite.width() >= kSpriteSize && sprite.height() >= kSpriteSize)
            ComposeButtonImages(scanLines(normal), scanLines(hover), scanLines(disabled), scanLines(sprite),
                                option.ButtonColor, option.ButtonAlign);
        // Uses the fitted size, not that of the file. The same rectangles later serve hit testing,
        // copying and pointer placement.
        AlignButtonRects(option.ButtonRects, normal.width(), normal.height(), option.ButtonAlign);
        NormalImage = normal.convertToFormat(QImage::Format_RGB32);
        HoverImage = hover.convertToFormat(QImage::Format_RGB32);
        DisabledImage = disabled.convertToFormat(QImage::Format_RGB32);
        // The bevel is added on both sides: a 320 x 240 picture gives a client area of 324 x 244.
        client = NormalImage.size() + QSize(2 * kBevel, 2 * kBevel);
        imMain->setGeometry(kBevel, kBevel, NormalImage.width(), NormalImage.height());
    }
    setFixedSize(client);
    Panel1->setGeometry(0, 0, client.width(), client.height());
    const QRect r = screenArea();
    move(r.x() + (r.width() - client.width()) / 2, r.y() + (r.height() - client.height()) / 2);
}

void TfmMenu::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfmMenu::FormShow()
{
    if (IniMissing) {
        // After the show has finished: the box, then the end of the program.
        QTimer::singleShot(0, this, [this] {
            ShowMessage(QStringLiteral("Setup.iniが見つかりません."), Caption::Error);
            close();
        });
        return;
    }
    // Starts from the clean picture, which removes the hover and disabled looks left by the
    // previous show.
    Canvas_ = NormalImage;
    const QInstallerOption& option = InstallerOption();
    const QString path = GetInstalledPath(Engine, option.SoftName);
    Installed = !path.isEmpty();
    if (ImagesReady) {
        // Greys out what cannot be done now: install when the product is installed, otherwise
        // start and uninstall.
        if (Installed) {
            CopyButton(DisabledImage, InstallButton);
        } else {
            CopyButton(DisabledImage, StartButton);
            CopyButton(DisabledImage, UninstallButton);
        }
    }
    imMain->SetPicture(Canvas_);
    // No button is selected until the mouse moves or an arrow key is pressed.
    HoverIndex = -1;
    Busy = false;
    // The installed program may be a folder (a product without a program file): that counts as
    // present too.
    if (!path.isEmpty() && !QFileInfo::exists(path)) IdleTimer->start(0);
    activateWindow();
    setFocus();
}

void TfmMenu::CopyButton(const QImage& from, int index)
{
    // An index of -1 stands for no button, so callers can pass HoverIndex without testing it.
    if (index < 0 || index > 3) return;
    const QRect r = rectOf(InstallerOption().ButtonRects[index]);
    // Painting detaches Canvas_ from NormalImage, which shares its pixels after FormShow, so the
    // clean picture is not changed.
    QPainter p(&Canvas_);
    p.drawImage(r.topLeft(), from, r);
    p.end();
    imMain->SetPicture(Canvas_);
}

void TfmMenu::AskUninstallOnIdle()
{
    // Not while a press or a routine is under way: asked again once it has finished.
    if (Busy || Forms().RoutineRunning) {
        IdleTimer->start(100);
        return;
    }
    // If the menu was hidden meanwhile the question is dropped; the next FormShow starts the timer
    // again if it still applies.
    if (!isVisible()) return;
    const QString q = QStringLiteral("通常のアンインストール以外の方法で実行ファイルが削除されています.\n"
                                     "アンインストールを行いますか？");
    if (ShowMessage(q, Caption::Question, kd::MessageButtons::OkCancel) != kd::Answer::Ok) return;
    hide();
    Forms().fmUninstallProgress->show();
}

void TfmMenu::imMainMouseMove(int X, int Y)
{
    // While a press is carried out the selection is frozen, so the flashing button is not redrawn
    // by a move.
    if (Busy) return;
    const int next = ButtonAt(InstallerOption().ButtonRects, X, Y, Installed, ImagesReady);
    if (ImagesReady && next != HoverIndex) {
        // The old button is restored first, then the new one is lit. Either index may be -1, which
        // CopyButton ignores.
        CopyButton(NormalImage, HoverIndex);
        CopyButton(HoverImage, next);
    }
    HoverIndex = next;
}

// Presses the button found by the last move; the position of the click itself is not used.
void TfmMenu::imMainMouseDown() { PressMenuButton(HoverIndex); }

void TfmMenu::keyPressEvent(QKeyEvent* e) { FormKeyDown(e->key()); }

void TfmMenu::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape: PressMenuButton(ExitButton); break;
    case Qt::Key_Return:
    // EnterButton chooses from the selection and the installed state, so Enter may also act when
    // no button is selected.
    case Qt::Key_Enter: PressMenuButton(EnterButton(HoverIndex, Installed)); break;
    case Qt::Key_Right:
    case Qt::Key_Down: ArrowTo(NextButtonForward(HoverIndex, Installed)); break;
    case Qt::Key_Left:
    case Qt::Key_Up: ArrowTo(NextButtonBackward(HoverIndex, Installed)); break;
    default: break;
    }
}

// Selects a button from the keyboard and takes the pointer along, so that a later small mouse move
// starts from this button and not from where the pointer was.
void TfmMenu::ArrowTo(int next)
{
    if (ImagesReady && next != HoverIndex) {
        CopyButton(NormalImage, HoverIndex);
        CopyButton(HoverImage, next);
    }
    const MenuPoint target = PointerTarget(InstallerOption().ButtonRects[next]);
    QCursor::setPos(mapToGlobal(QPoint(target.x, target.y)));
    // Set here rather than left to the mouse move that follows. That move then finds the same
    // index and redraws nothing.
    HoverIndex = next;
}

// Waits in a nested event loop, so the window keeps repainting, but handlers of this form can run
// before it returns.
void TfmMenu::Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TfmMenu::PressMenuButton(int index)
{
    // A second press while one is carried out, and any press while a routine runs, does nothing.
    if (index < 0 || index > 3 || Busy || Forms().RoutineRunning) return;
    // Set before the first wait: the loops and boxes below serve events, and a second click would
    // otherwise start another action inside this one.
    Busy = true;
    if (ImagesReady) {
        // Three rounds of normal and hover, six waits of FlashStepMs in all, ending with the
        // button lit.
        for (int i = 0; i < 3; ++i) {
            CopyButton(NormalImage, index);
            QCoreApplication::processEvents();
            Wait(FlashStepMs);
            CopyButton(HoverImage, index);
            QCoreApplication::processEvents();
            Wait(FlashStepMs);
        }
    }

    QInstallerOption& option = InstallerOption();
    const QString notInstalled = QStringLiteral("ソフトがインストールされていません.");
    switch (index) {
    case StartButton:
        if (Installed) {
            StartInstalledProgram(Engine, option);
            close();
        } else {
            ShowMessage(notInstalled + QStringLiteral("\nインストールを行ってください."), Caption::Warning);
        }
        break;
    case InstallButton:
        if (Installed) {
            ShowMessage(QStringLiteral("ソフトは既にインストールされています.\n"
                                       "再インストールはアンインストールしてから行ってください."),
                        Caption::Warning);
        } else {
            // The backdrop goes up before the note, so that it does not cover it.
            Forms().fmInstallBack->show();
            Forms().fmInstallReadyMsg->show();
            // Lets both windows appear before PrepareInstall keeps this thread occupied.
            QCoreApplication::processEvents();
            const bool ready = PrepareInstall(Engine, option);
            Forms().fmInstallReadyMsg->hide();
            if (!ready) {
                // The menu is hidden only after a successful preparation, so on failure removing
                // the backdrop is enough to return to it.
                Forms().fmInstallBack->hide();
            } else {
                hide();
                // The information page is skipped when there is no text to show.
                if (Forms().MsgFileExists()) Forms().fmInstallInfo->show();
                else Forms().fmBrouse->show();
            }
        }
        break;
    case UninstallButton:
        if (!Installed) {
            ShowMessage(notInstalled, Caption::Warning);
        } else if (ShowMessage(QStringLiteral("ソフトを削除してよろしいですか？"), Caption::Question,
                               kd::MessageButtons::YesNo) == kd::Answer::Yes) {
            // The menu makes way first; the uninstall page shows it again when it is done.
            hide();
            Forms().fmUninstallProgress->show();
        }
        break;
    case ExitButton: close(); break;
    }
    // Reached by every case above, refusals and declined questions included, so the menu accepts
    // presses again.
    Busy = false;
}

void TfmMenu::closeEvent(QCloseEvent* e)
{
    // The main form: closing it ends the program, without closing the pages one by one (their
    // close handlers would bring the menu back).
    e->accept();
    // The callback is optional; whoever created the menu decides through it what follows the
    // close.
    if (OnClosed) OnClosed();
}
