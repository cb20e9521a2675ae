/*
 * Makes the setup forms, publishes itself as the object Forms() returns, and answers questions
 * about the program's own files from ProgramPath. The forms find each other through Forms(), so
 * one SetupForms must exist for as long as any of them is in use. Message boxes ask it for their
 * owner each time through the callback set in the constructor.
 */
#include "SetupForms.h"

#include "DesktopServices.h"
#include "Helpers.h"
#include "InstallerOption.h"
#include "TfmInstallPages.h"
#include "TfmMenu.h"
#include "TfmProgressPages.h"

#include <QFileInfo>

namespace {

SetupForms* current = nullptr;

}  // namespace

SetupForms::SetupForms(const QString& programPath) : ProgramPath(programPath)
{
    // Must come before the forms are made: TfmMenu's constructor already calls Forms() to find
    // Setup.INI.
    current = this;
    fmMenu = std::make_unique<TfmMenu>();
    fmBrouse = std::make_unique<TfmBrouse>();
    fmInstallReadyMsg = std::make_unique<TfmInstallReadyMsg>();
    fmInstallProgress = std::make_unique<TfmInstallProgress>();
    fmUninstallProgress = std::make_unique<TfmUninstallProgress>();
    fmInstallBack = std::make_unique<TfmInstallBack>();
    fmInstallInfo = std::make_unique<TfmInstallInfo>();
    kd::setMessageOwner([this] { return BoxOwner(); });
}

SetupForms::~SetupForms()
{
    // The callback holds this, so it is taken back before the forms it looks through are
    // destroyed.
    kd::setMessageOwner({});
    // The pages go before the menu, as they were made after it.
    fmInstallInfo.reset();
    fmInstallBack.reset();
    fmUninstallProgress.reset();
    fmInstallProgress.reset();
    fmInstallReadyMsg.reset();
    fmBrouse.reset();
    fmMenu.reset();
    if (current == this) current = nullptr;
}

QWidget* SetupForms::BoxOwner() const
{
    // Sorted by which form should win when several are visible. The backdrop is last because it
    // stays shown behind the pages: with it and the destination page up, the box belongs to the
    // destination page.
    QWidget* const inFront[] = {fmInstallProgress.get(), fmUninstallProgress.get(), fmBrouse.get(),
                                fmInstallInfo.get(),     fmInstallReadyMsg.get(),   fmMenu.get(),
                                fmInstallBack.get()};
    for (QWidget* form : inFront)
        if (form && form->isVisible()) return form;
    return nullptr;
}

QString SetupForms::ProgramFolder() const
{
    return kd::setup::ExtractFilePathMbcs(ProgramPath);
}

QString SetupForms::FileBeside(const QString& name) const
{
    return kd::setup::FileBesideProgram(ProgramPath, name);
}

QString SetupForms::MsgFile() const
{
    return kd::setup::ProgramPathWithExtension(ProgramPath, QStringLiteral(".MSG"));
}

bool SetupForms::MsgFileExists() const { return QFileInfo(MsgFile()).isFile(); }

// Valid only between the constructor and the end of the destructor; outside that time the pointer
// is null.
SetupForms& Forms() { return *current; }
