/*
 * Puts a see-through character picture on the desktop as a window and turns its mouse and menu
 * events into cleaning commands. The constructor makes the picture first, then the menu that hangs
 * on it, and leaves the tray icon to the event loop; FormShow later brings the stored flags into
 * the menu. The commands themselves live in kd::sweeper, so the handlers here gather the folders,
 * flags and desktop those functions need and keep what the form must remember. Whatever the Setup
 * leaves empty is replaced by the user's real folders and desktop.
 */
#include "KdSweeper1.h"

#include "AboutBox.h"
#include "Application.h"
#include "CharacterWindow.h"
#include "IniFile.h"
#include "KdSweeper2.h"
#include "Picture.h"
#include "RecentDocuments.h"
#include "SweeperCommands.h"
#include "TImage.h"
#include "TrashProgressWindow.h"
#include "TrayIcon.h"
#include "X11DesktopLook.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

namespace {

const char* const kCharacterFile = "chara.png";
const char* const kTrayIconFile = "tray16.png";
const char* const kAboutPictureFile = "about.png";

}  // namespace

TKdSweeper1::TKdSweeper1(const Setup& setup, QWidget* parent)
    : kd::TForm(setup.settingsFile, parent),
      setup_(setup),
      programFolder_(setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.programFolder)
{
    setObjectName(QStringLiteral("KdSweeper1"));
    // The character and the tray icon are decoded on workers while the window and its menu are
    // made.
    kd::prefetchPng({programFile(QLatin1String(kCharacterFile)), programFile(QLatin1String(kTrayIconFile))});
    // A desktop given in the Setup stays the caller's and has to outlive this form; only one made
    // here is owned. desktop_ points to whichever applies, so the commands need not tell them
    // apart.
    if (!setup.desktop) ownDesktop_ = std::make_unique<kd::X11DesktopLook>();
    desktop_ = setup.desktop ? setup.desktop : ownDesktop_.get();

    kd::makeCharacterWindow(this);
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_NoSystemBackground);

    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                 int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };
    // Needs Image1, on which it hangs the menu, and has to run before makeTrayIcon, which hands
    // the same menu to the tray icon.
    buildMenu();

    picture_ = kd::loadPng(programFile(QLatin1String(kCharacterFile)));
    Image1->SetPicture(picture_);
    // White is the key colour: only the character is there, and clicks on white fall through.
    kd::applyKeyMask(this, picture_, kd::kWhite);

    // The tray icon joins once the character herself is on the screen.
    QTimer::singleShot(0, this, &TKdSweeper1::makeTrayIcon);
}

// Runs from the event loop after the constructor has returned, so trayIcon() is null until then.
// The timer is bound to this form, and the call is dropped if the form is destroyed first.
void TKdSweeper1::makeTrayIcon()
{
    if (TrayIcon1) return;
    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->SetIcon(kd::pngIcon(programFile(QLatin1String(kTrayIconFile))));
    TrayIcon1->SetTipHelp(QStringLiteral("20歳よ！"));
    TrayIcon1->SetRBPopupMenu(PopupMenu1);
    TrayIcon1->SetVisible(true);
    TrayIcon1->Loaded();
}

TKdSweeper1::TKdSweeper1() : TKdSweeper1(Setup()) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types. progress_ also has this form as its Qt parent; members go before the
// base class, so it is deleted once and has left the parent by the time the children are cleared.
TKdSweeper1::~TKdSweeper1() = default;

QString TKdSweeper1::programFile(const QString& name) const { return QDir(programFolder_).filePath(name); }

// The object names given here are the keys by which action() finds the items again. FormShow,
// E1Click and Z1Click ask for "E1" and "Z1", so a name changed here must change there too.
void TKdSweeper1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Image1->PopupMenu = PopupMenu1;

    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [this](const char* name) { PopupMenu1->addSeparator()->setObjectName(QLatin1String(name)); };

    item(PopupMenu1, "N2", QStringLiteral("ごみ箱を空にしてくるよ (&C)"), &TKdSweeper1::N2Click);
    item(PopupMenu1, "N3", QStringLiteral("最近使ったファイル履歴を空にしてくるよ (&D)"), &TKdSweeper1::N3Click);
    separator("N5");
    item(PopupMenu1, "E1", kd::sweeper::tidyIconsCaption(), &TKdSweeper1::E1Click);
    F1 = PopupMenu1->addMenu(QStringLiteral("壁紙の模様替えをするよ (&F)"));
    F1->setObjectName(QStringLiteral("F1"));
    // The submenu's own action gets the name as well, since action() searches for QAction objects
    // and would not return the QMenu.
    F1->menuAction()->setObjectName(QStringLiteral("F1"));
    using Handler = void (TKdSweeper1::*)();
    // The array's length is kWallpaperCount, so raising that count without adding handlers would
    // leave null entries at the end for the loop to connect.
    const Handler pictures[kd::sweeper::kWallpaperCount] = {
        &TKdSweeper1::Image11Click, &TKdSweeper1::Image21Click, &TKdSweeper1::Image31Click,
        &TKdSweeper1::Image41Click, &TKdSweeper1::Image51Click, &TKdSweeper1::Image61Click,
        &TKdSweeper1::Image71Click};
    // n counts from 1 and the array from 0: n = 3 makes the item "Image31" with the caption
    // "Image3", connected to pictures[2], which is Image31Click and asks for wallpaper 3.
    for (int n = 1; n <= kd::sweeper::kWallpaperCount; ++n) {
        const QByteArray name = "Image" + QByteArray::number(n) + "1";
        item(F1, name.constData(), QStringLiteral("Image%1").arg(n), pictures[n - 1]);
    }
    separator("N4");
    item(PopupMenu1, "Z1", QStringLiteral("常に手前に表示 (&Z)"), &TKdSweeper1::Z1Click)->setCheckable(true);
    separator("N1");
    item(PopupMenu1, "About1", QStringLiteral("バージョン情報 (&V)"), &TKdSweeper1::About1Click);
    separator("N6");
    item(PopupMenu1, "Exit1", QStringLiteral("終了 (&Q)"), &TKdSweeper1::Exit1Click);
}

// Searches submenus too, so "Image31" is found under F1. An unknown name gives null.
QAction* TKdSweeper1::action(const QString& name) const { return PopupMenu1->findChild<QAction*>(name); }

// --- Life of the window -----------------------------------------------------------------------

void TKdSweeper1::FormShow()
{
    // Has to come first, as the two steps below read S.
    LoadSettings();
    showStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop);
    // The stored flag only chooses the wording: the desktop is left as it is at start.
    action(QStringLiteral("E1"))->setText(kd::sweeper::iconsCaption(S.IconsHidden));
}

void TKdSweeper1::LoadSettings() { readSettings(S); }

void TKdSweeper1::SaveSettings() { writeSettings(S); }

// --- Mouse and menu ---------------------------------------------------------------------------

void TKdSweeper1::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) kd::dragWindow(this, kd::DragCursor::Hand);
}

// Emptying serves events between items, so this command can arrive again while the first run is
// still inside emptyTrash, above all before the modal progress window is up. busy_ turns such a
// second call away.
void TKdSweeper1::N2Click()
{
    if (busy_) return;  // the trash is being emptied already
    busy_ = true;
    // Made at the first use and kept; begin() resets it for each run.
    if (!progress_)
        progress_ = std::make_unique<TrashProgressWindow>(kd::loadPng(programFile(QLatin1String(kAboutPictureFile))),
                                                          setup_.progressDelayMs, this);
    // The folders are asked for at each command, not remembered from the start of the program.
    const kd::shell::Trash trash(setup_.trashLocations ? setup_.trashLocations() : kd::shell::userTrashFolders());
    kd::sweeper::emptyTrash(trash, *progress_);
    busy_ = false;
}

void TKdSweeper1::N3Click()
{
    kd::sweeper::clearRecentDocuments(setup_.recentFile.isEmpty() ? kd::shell::recentDocumentsFile()
                                                                  : setup_.recentFile);
}

// From flag 0 the toggle returns 1, the restore caption and showIcons false, so the icons are
// hidden and the item now offers to bring them back. The new flag stays in S until the settings
// are saved.
void TKdSweeper1::E1Click()
{
    const kd::sweeper::IconsToggle t = kd::sweeper::toggleIcons(S.IconsHidden);
    S.IconsHidden = t.iconsHidden;
    action(QStringLiteral("E1"))->setText(t.caption);
    desktop_->setIconsShown(t.showIcons);
}

void TKdSweeper1::SetWallpaper(int n)
{
    // Kept relative to the program's folder; ChangeWallpaper joins the two. It is not part of S
    // and so is not saved with the settings.
    WallpaperFile = kd::sweeper::wallpaperFile(n);
    ChangeWallpaper();
}

void TKdSweeper1::ChangeWallpaper()
{
    kd::sweeper::changeWallpaper(*desktop_, kd::sweeper::wallpaperPath(programFolder_, WallpaperFile));
}

void TKdSweeper1::Z1Click() { toggleStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop); }

kd::TAboutBox* TKdSweeper1::makeAboutBox() { return new TKdSweeper2(this, programFolder_); }
