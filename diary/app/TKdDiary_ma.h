#pragma once
// The diary's main window.
//
// How data flows: the window shows one day (DateTimePicker1) with one tab per page in
// PageControl1; the tabs hold nothing, the one editor Memo1 lying over them holds the active
// page's text and Image1 its related picture. The store (DiaryStore, no widgets) moves a page
// between its file and these widgets:
//   tab change, day switch, hide to the tray  ->  SaveCurrentPage  ->  page list, page file
//   page file  ->  LoadCurrentPage  ->  Memo1, Image1, PicturePath
// A page is saved only when its load has filled the editor: when the load does not happen (a
// settings file that cannot be written, a page file that cannot be read), the editor stays empty
// and read-only with a notice, and the page's file keeps its text.
// Every store operation reads its file, changes it and writes it back at once, so nothing of the
// tree stays in memory between two operations. Settings (fonts, colours, placement, sub-page)
// live in the global settings file and are applied at show time and written by their commands
// and at close. Closing saves the page, the page list, the placement and the log-out time.
//
// Commands: every menu item, tab-strip menu item and toolbar button is a row of one table
// (DiaryMenus.cpp) with its caption, name, picture, shortcut and handler; a row without a handler
// is a command whose feature is not there yet. UpdateCommands alone enables and disables them,
// from the window's state; it runs wherever that state changes. An exception that leaves a
// handler reaches the application's error boundary (kd::Application::notify), which shows it.
//
// Where the members live (all files beside this one):
//   TKdDiary_ma.cpp    creation, show, close, the day switch and day buttons, the store operations,
//                      the password command
//   DiaryMenus.cpp     the command table, building the menus and toolbar from it, UpdateCommands
//   DiaryPages.cpp     the tab strip, the editor over it and the sub-page; tab change and layout
//                      of the editor; the page-tab commands (new page, page name, delete, moving
//                      a tab) with their page-name dialog in a file of its own
//   DiaryView.cpp      window layout, status bar panels, fonts and colours, the notification
//                      area, help and about
// and where the commands still to come go:
//   DiaryFiles.cpp     text files (open, save, dropped files), printing and printer set-up,
//                      backup (the copying itself in core/)
//   DiaryEditing.cpp   editing commands, date stamp, key buttons and the status refresh
//   DiaryShots.cpp     shot buttons, with their registration dialog in a file of its own
//   DiaryPicture.cpp   the related picture on the sub-page and opening and closing the sub-page
//   DiaryIndex.cpp     the month index on the sub-page
//   DiarySearch.cpp    the page-title and body-text search commands; each dialog in a file of its
//                      own, the walk over the day folders in core/

#include "DiaryStore.h"

#include <QDate>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

class DiaryMemo;
class DiaryTray;
class HelpWindow;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class ToolBarRows;

class TKdDiary_ma : public QMainWindow {
    Q_OBJECT
public:
    // exeFolder: the folder of the program, holding Diary/, initial.ini and the pictures
    // (the executable's folder when empty).
    explicit TKdDiary_ma(const QString& exeFolder = QString(), QWidget* parent = nullptr);
    ~TKdDiary_ma() override;

    // Store fields.
    QString DataFolder;
    QString DayFolder;
    QString PicturePath;
    kd::diary::DiaryStore& store() { return store_; }

    // Components. The commands (menu items and toolbar buttons) are found by name: command().
    ToolBarRows* ToolBar1 = nullptr;  // two rows, wrapping onto further rows in a narrow window
    QDateEdit* DateTimePicker1 = nullptr;
    QComboBox* ComboBox2 = nullptr;  // font name
    QComboBox* ComboBox3 = nullptr;  // font size
    QTabWidget* PageControl1 = nullptr;
    DiaryMemo* Memo1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QLabel* Image1 = nullptr;
    std::vector<QLabel*> StatusBar1;  // the seven panels
    std::unique_ptr<DiaryTray> TrayIcon1;
    QMenu* PopupMenu2 = nullptr;

    // A row of the command table (DiaryMenus.cpp).
    struct Command;
    // The command of the given name ("N13", "ToolButton8", "Button5"), or null.
    QAction* command(const QString& name) const;
    // Enables every command whose feature exists and whose needs the window's state meets.
    void UpdateCommands();

    // The store operations.
    void SavePageList();
    void SaveCurrentPage();
    void LoadCurrentPage();
    void DateTimePicker1Change();

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize();
    void PageControl1Resize();
    void FormClose();
    void Exit1Click();
    void ComboBox2Change();
    void ComboBox3Change();
    void Font2Click();
    void C1Click();
    void Help2Click();
    void About1Click();
    void P2Click();
    void ToolButton2Click();
    void ToolButton8Click();
    void ToolButton3Click();
    void T3Click();
    void TrayIcon1Click();
    void PageControl1Change(int index);

    // The about box made by the start-up.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }
    // The password gate while it asks: a close request then refuses the gate.
    void setGate(QDialog* gate) { gate_ = gate; }
    // True once the window has been shown (and its pages loaded).
    bool everShown() const { return everShown_; }
    bool subPageOpen() const { return subPageOpen_; }
    HelpWindow* helpWindow() const { return help_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct BuiltCommand {
        const Command* row;
        QAction* action;
    };

    // DiaryMenus.cpp
    void buildCommands();
    QAction* makeCommand(const Command& row);
    // DiaryPages.cpp
    void buildClient();
    // DiaryView.cpp
    void buildStatusBar();
    void fillFontNames();
    void applyFontSettings();
    void applyBackground();
    void showFontInBoxes(const QString& family, int points);
    // TKdDiary_ma.cpp
    // The editor holds no page: emptied and read-only until a page is loaded into it.
    void forgetPage();
    // A notice about the page shown, in the status bar until another page is shown.
    void showPageNotice(const QString& notice);
    void showPicture(const QString& path, bool placeholder);
    void refreshSourcePanel(const QString& fileName);
    void setDate(const QDate& d);

    kd::diary::DiaryStore store_;
    std::vector<BuiltCommand> commands_;
    QPointer<QDialog> aboutBox_;
    QPointer<QDialog> gate_;
    HelpWindow* help_ = nullptr;
    bool everShown_ = false;
    bool subPageOpen_ = false;
    bool closing_ = false;
    bool placeholderReported_ = false;
    int activeTab_ = -1;  // the tab whose page the editor shows
    bool pageLoaded_ = false;  // the editor holds that page's stored text (and what was typed since)
    QString pageNotice_;
};
