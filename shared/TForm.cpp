/*
 * Carries the form's common path from showing to closing: FormShow runs ahead of the window, and
 * both the close event and the exit command reach FormClose before the program ends.
 */
#include "TForm.h"

#include "AboutBox.h"
#include "Application.h"
#include "CharacterWindow.h"
#include "CloseRequest.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>

namespace kd {

TForm::TForm(const QString& settingsFile, QWidget* parent)
    : QWidget(parent),
      settingsFile_(settingsFile.isEmpty() ? QCoreApplication::applicationFilePath() + QStringLiteral(".ini")
                                           : settingsFile)
{
}

TForm::~TForm() = default;

void TForm::setVisible(bool visible)
{
    // Calling setVisible(true) on a visible form skips FormShow, so the settings are not read over
    // its current state.
    if (visible && !isVisible()) FormShow();
    QWidget::setVisible(visible);
}

void TForm::closeEvent(QCloseEvent* e)
{
    closeMainWindow(this, e, [this] { FormClose(); });
}

void TForm::Exit1Click()
{
    FormClose();
    Application::endProgram(this);
}

void TForm::About1Click() { showAboutBox(); }

void TForm::showAboutBox()
{
    if (!aboutBox_) aboutBox_ = makeAboutBox();
    aboutBox_->exec();
}

void TForm::writeSettingsFile(const std::function<void(IniFile&)>& write)
{
    // Counted before the write, so a save that fails counts too.
    countSave();
    IniFile ini(settingsFile_);
    write(ini);
    Application::saveSettingsFile(ini);
}

void TForm::showStayOnTop(QAction* command, int flag, WhenOff whenOff)
{
    // A flag other than 1 means off; with WhenOff::Nothing the check mark and window then stay
    // untouched.
    const bool on = flag == 1;
    if (!on && whenOff == WhenOff::Nothing) return;
    command->setChecked(on);
    setStayOnTop(this, on);
}

void TForm::toggleStayOnTop(QAction* command, int& flag) { kd::toggleStayOnTop(this, command, flag); }

}  // namespace kd
