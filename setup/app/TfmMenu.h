#pragma once
// The setup program's first window: a borderless picture with four picture buttons, Start,
// Install, Uninstall and Exit, each in a normal, a hover and a disabled look blended once at start
// (SetupMenu.h). Hover, flash and the disabled buttons are then only rectangle copies from the
// three prepared pictures onto imMain.
//
// Every show asks the registry whether the software is installed: Start and Uninstall are enabled
// when it is, Install when it is not, Exit always. When the registry names a program file (or
// folder) that is gone, the menu offers an uninstall once, when it first idles after the show.

#include "Engine.h"
#include "SetupMenu.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QFrame;
class QTimer;
namespace kd {
class TImage;
}

class TfmMenu : public QWidget {
public:
    TfmMenu();

    QFrame* Panel1;
    kd::TImage* imMain;

    kd::setup::Engine Engine;
    bool IniMissing = false;
    bool ImagesReady = false;
    QImage NormalImage;
    QImage HoverImage;
    QImage DisabledImage;
    int HoverIndex = -1;
    bool Busy = false;
    bool Installed = false;

    // Flashes button index and carries out its action; nothing for a negative index, and nothing
    // while a press is being carried out or a routine runs.
    void PressMenuButton(int index);
    // Whether the file can be opened for reading.
    static bool CanOpenFile(const QString& path);
    void AskUninstallOnIdle();

    void FormCreate();
    void FormShow();
    void FormKeyDown(int key);
    void imMainMouseMove(int X, int Y);
    void imMainMouseDown();

    // The picture as shown now.
    const QImage& Canvas() const { return Canvas_; }
    // Each of the six steps of a flash waits this long (tests shorten it).
    int FlashStepMs = 75;
    // Called when the menu closes: the program ends (main gives it).
    std::function<void()> OnClosed;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CopyButton(const QImage& from, int index);
    void ArrowTo(int next);
    void Wait(int ms);

    QImage Canvas_;
    QTimer* IdleTimer;
};
