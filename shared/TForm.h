#pragma once
// The main window of a character program (clock, calculator, cleaner, news ticker, mascots,
// calendar): what every one of them does the same way, so that each form keeps only its own
// handlers.
//
//   made    the form's constructor builds its controls and runs its FormCreate
//   shown   setVisible(true) on a hidden form ──FormShow──> LoadSettings (the settings table of the
//           program, the window moved to its stored place), the always-on-top flag applied; then
//           the window shows, wholly on the screen (makeCharacterWindow)
//   closed  a close request of any kind (kd::requestClose: the launcher, the frame, a signal, the
//           session's end), a box or dialog open answered first ──closeEvent──> FormClose (by
//           default SaveSettings) ──> the program ends
//   "終了 (&Q)"  Exit1Click ──> FormClose ──> the program ends, no close handler after it
//   "バージョン情報 (&V)"  About1Click ──> the about box, made at its first showing (makeAboutBox)
//   "常に手前に表示 (&Z)"  toggleStayOnTop flips the form's flag, its check mark and the window
//
// The settings file is the program's executable path + ".ini" unless the form is given one.

#include "IniFile.h"

#include <QWidget>

#include <functional>
#include <utility>

class QAction;

namespace kd {

class TAboutBox;

class TForm : public QWidget {
    Q_OBJECT
public:
    ~TForm() override;

    // The program's settings: read into the form's fields and its place, and written back.
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;

    void About1Click();
    void Exit1Click();

    QString settingsFile() const { return settingsFile_; }
    TAboutBox* aboutBox() const { return aboutBox_; }  // made at its first showing
    int saveCount() const { return saveCount_; }          // settings files written

    void setVisible(bool visible) override;

protected:
    // settingsFile: empty for the one beside the executable.
    TForm(const QString& settingsFile, QWidget* parent);

    // Runs each time the hidden form is about to be shown, before the window and its controls
    // are on the screen.
    virtual void FormShow() {}
    // Runs when the form closes or the program is left from its menu.
    virtual void FormClose() { SaveSettings(); }
    virtual TAboutBox* makeAboutBox() = 0;

    void closeEvent(QCloseEvent* e) override;

    // A settings struct of the program's own (its table's load and save, its Position): read
    // with the window moved to the stored place, and written with the window's place.
    template <class Settings>
    void readSettings(Settings& s)
    {
        s.load(IniFile(settingsFile_));
        move(s.Position);
    }
    template <class Settings>
    void writeSettings(Settings& s)
    {
        s.Position = pos();
        writeSettingsFile([&s](IniFile& ini) { s.save(ini); });
    }
    // Writes the settings file: write changes it, the file is saved, a failure is shown.
    void writeSettingsFile(const std::function<void(IniFile&)>& write);
    // For a form that writes its settings file its own way.
    void countSave() { ++saveCount_; }

    // The always-on-top command's check mark and the window as the flag stands: when it is 1 (at
    // start, after LoadSettings), or also when it is not (PutBack).
    enum class WhenOff { Nothing, PutBack };
    void showStayOnTop(QAction* command, int flag, WhenOff whenOff = WhenOff::Nothing);
    void toggleStayOnTop(QAction* command, int& flag);

    // Shows the about box, made now if it was not yet.
    void showAboutBox();

private:
    QString settingsFile_;
    TAboutBox* aboutBox_ = nullptr;
    int saveCount_ = 0;
};

}  // namespace kd

