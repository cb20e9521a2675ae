#pragma once
// KdSweeper's main window: the cleaning character standing on the desktop.
//
// How data flows through the program:
//   KdSweeper.ini ──LoadSettings (FormShow)──> S (SweeperSettings: position, StayOnTop, IconsHidden)
//       ──> Z1 checked and always-on-top when StayOnTop is 1; E1's caption from IconsHidden
//   Image1 (chara.png, white is see-through) ──left drag──> the window moves, hand pointer
//       ──right button──> PopupMenu1, which is also TrayIcon1's menu
//   N2 ──> emptyTrash: the trashes of Setup::trashLocations, the question, TrashProgressWindow
//   N3 ──> clearRecentDocuments(recently-used.xbel) after the question "履歴の削除"
//   E1 ──> toggleIcons(S.IconsHidden) ──> Setup::desktop hides or shows the desktop's icons
//   F1/Image11..Image71 ──> WallpaperFile "wall/paper0N.jpg" ──ChangeWallpaper──> Setup::desktop
//   FormClose and Exit1Click ──SaveSettings──> S back to KdSweeper.ini

#include "Events.h"
#include "SweeperSettings.h"
#include "TForm.h"
#include "Trash.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TrashProgressWindow;

namespace kd {
class TImage;
class TTrayIcon;
namespace shell {
class DesktopLook;
}
}  // namespace kd

class TKdSweeper1 : public kd::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString settingsFile;   // empty: the executable's path + ".ini"
        QString programFolder;  // empty: the executable's folder (pictures, sounds, wall/)
        kd::shell::DesktopLook* desktop = nullptr;  // none: the desktop's own
        // The trashes to empty; none: the user's on every mounted volume.
        std::function<kd::shell::TrashLocations()> trashLocations;
        QString recentFile;     // empty: $XDG_DATA_HOME/recently-used.xbel
        int progressDelayMs = 400;  // the progress window shows once emptying takes this long
    };

    static constexpr int kWidth = 113;
    static constexpr int kHeight = 154;

    TKdSweeper1();  // the program's own: beside its executable, on the user's desktop
    explicit TKdSweeper1(const Setup& setup, QWidget* parent = nullptr);
    ~TKdSweeper1() override;

    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);
    void N2Click();  // empty the trash
    void N3Click();  // clear the recent documents
    void E1Click();  // hide or show the desktop's icons
    void Image11Click() { SetWallpaper(1); }
    void Image21Click() { SetWallpaper(2); }
    void Image31Click() { SetWallpaper(3); }
    void Image41Click() { SetWallpaper(4); }
    void Image51Click() { SetWallpaper(5); }
    void Image61Click() { SetWallpaper(6); }
    void Image71Click() { SetWallpaper(7); }
    void Z1Click();

    void LoadSettings() override;
    void SaveSettings() override;
    void ChangeWallpaper();

    // The form's fields.
    int StayOnTop() const { return S.StayOnTop; }
    int IconsHidden() const { return S.IconsHidden; }
    const QString& wallpaperFile() const { return WallpaperFile; }

    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* action(const QString& name) const;
    kd::TTrayIcon* trayIcon() const { return TrayIcon1; }
    TrashProgressWindow* progressWindow() const { return progress_.get(); }
    const QImage& picture() const { return picture_; }

protected:
    void FormShow() override;
    kd::TAboutBox* makeAboutBox() override;

private:
    void SetWallpaper(int n);
    void buildMenu();
    void makeTrayIcon();
    QString programFile(const QString& name) const;

    Setup setup_;
    QString programFolder_;
    std::unique_ptr<kd::shell::DesktopLook> ownDesktop_;
    kd::shell::DesktopLook* desktop_;

    // Components.
    kd::TImage* Image1;
    QMenu* PopupMenu1;
    QMenu* F1;
    kd::TTrayIcon* TrayIcon1 = nullptr;
    std::unique_ptr<TrashProgressWindow> progress_;

    kd::sweeper::SweeperSettings S;
    QString WallpaperFile;  // the chosen picture, relative to the program's folder
    QImage picture_;
    bool busy_ = false;  // a trash is being emptied
};
