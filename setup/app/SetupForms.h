#pragma once
// The setup program's seven forms, made once at start in this order and only shown and hidden
// from then on: the menu (the main form), the destination page, the "preparing" note, the install
// and uninstall progress pages, the full-screen backdrop and the information page. Each page
// finds the others here and decides in its close handler which one comes next.
//
//   menu ─Install─> backdrop + note ─scan─> [information] ─> destination ─> install progress ─> menu
//   menu ─Uninstall (or the idle question)─> uninstall progress ─> menu
//
// While a progress page runs its routine (inside its start timer, serving events between steps),
// RoutineRunning is set: the menu, shown again at once by a Cancel, ignores its buttons and its
// idle question until the routine has stopped.
//
// Every box the program shows belongs to the page in front (BoxOwner): a window manager keeps it
// in front of that page, stay-on-top pages and the full-screen backdrop included, however many
// boxes come in a row.

#include <QString>

#include <memory>

class TfmMenu;
class TfmBrouse;
class TfmInstallReadyMsg;
class TfmInstallProgress;
class TfmUninstallProgress;
class TfmInstallBack;
class TfmInstallInfo;
class QWidget;

class SetupForms {
public:
    // programPath: the setup program's own path; its INI file, ".MSG" text, pictures and the SETUP
    // tree lie beside it.
    explicit SetupForms(const QString& programPath);
    ~SetupForms();
    SetupForms(const SetupForms&) = delete;
    SetupForms& operator=(const SetupForms&) = delete;

    const QString ProgramPath;
    bool RoutineRunning = false;

    // The shown form a box belongs to now: a progress page, else the destination or information
    // page, else the "preparing" note, the menu, the backdrop; none when no form is shown.
    QWidget* BoxOwner() const;

    // The program's folder with a trailing "/".
    QString ProgramFolder() const;
    // A file beside the program (its name found without regard to letter case).
    QString FileBeside(const QString& name) const;
    // The information text: the program's path with the extension ".MSG".
    QString MsgFile() const;
    bool MsgFileExists() const;

    std::unique_ptr<TfmMenu> fmMenu;
    std::unique_ptr<TfmBrouse> fmBrouse;
    std::unique_ptr<TfmInstallReadyMsg> fmInstallReadyMsg;
    std::unique_ptr<TfmInstallProgress> fmInstallProgress;
    std::unique_ptr<TfmUninstallProgress> fmUninstallProgress;
    std::unique_ptr<TfmInstallBack> fmInstallBack;
    std::unique_ptr<TfmInstallInfo> fmInstallInfo;
};

// The forms of this run.
SetupForms& Forms();
