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
// and read-only with a notice, and the page's file keeps its text. When the save of the page
// being left fails (a full disk), the tab strip, the date picker and the month index go back to
// the page and day the editor holds (showHeldPage), so the page commands act on that page.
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
//                      a tab) with their page-name dialog TKdDiary_m2 in a file of its own
//   DiaryView.cpp      window layout, status bar panels, fonts and colours, the notification
//                      area, help and about
//   DiaryFiles.cpp     text files (open, save, dropped files), printing and printer set-up
//   DiaryEditing.cpp   editing commands, date stamp, key buttons and the status refresh
//   DiaryShots.cpp     shot buttons, with their registration dialog TKdDiary_m5 in a file of its
//                      own
//   DiaryPicture.cpp   the sub-page (opening and closing it) and the related picture on it; the
//                      picture element and the reading of picture files in RelatedPicture.cpp
//   DiaryIndex.cpp     the month index on the sub-page (its listing in core/DiaryIndex)
//   DiarySearch.cpp    the page-title and body-text search commands and the jump to a result;
//                      the dialogs in TKdDiary_sr.cpp and TKdDiary_st.cpp on their shared form
//                      SearchForm.cpp, the walk over the day folders in core/DiarySearch
//   DiaryBackup.cpp    the backup command (the copying and its check in core/DiaryBackup)

#include "DiaryStore.h"

#include <QDate>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class DiaryMemo;
class EventHook;
class HelpWindow;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QFileDialog;
class QMenu;
class QPrinter;
class QScrollArea;
class SelectGrid;
class QSplitter;
class QTabWidget;
class ToolBarRows;
namespace kd {
class TTrayIcon;
}
namespace kd::diary {
class DiaryPrinter;
}

class TKdDiary_ma : public QMainWindow {
    Q_OBJECT
public:
    // When the window's controls (menus, toolbar, pages, status bar, tray icon) are made: with the
    // window, or when it is first shown. Either way FormCreate runs with the window and does to the
    // data tree what it does; the program makes them at the first showing, after the password
    // gate, which shows none of them.
    enum class Controls { WithWindow, AtFirstShow };

    // exeFolder: the folder of the program, holding Diary/, initial.ini and the pictures
    // (the executable's folder when empty).
    explicit TKdDiary_ma(const QString& exeFolder = QString(), QWidget* parent = nullptr,
                         Controls controls = Controls::WithWindow);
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
    QWidget* TabSheet2 = nullptr;  // the sub-page's "関連画像" tab
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;      // a PictureLabel (RelatedPicture.h)
    QMenu* PopupMenu4 = nullptr;   // the picture's menu
    QWidget* TabSheet1 = nullptr;  // the sub-page's month index tab
    SelectGrid* StringGrid1 = nullptr;
    bool GridReady = false;        // the month index draws its selected cell its own way
    std::vector<QLabel*> StatusBar1;  // the seven panels
    kd::TTrayIcon* TrayIcon1 = nullptr;  // hidden at start, AutoPopup off, no menus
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
    // The sub-page and the related picture (DiaryPicture.cpp).
    void N34Click();
    void Open3Click();
    void OpenRelatedPicture();
    void N39Click();
    void W2Click();
    void A2Click();
    // Makes the picture file at path the page's related picture, as choosing it does (a dropped
    // picture file too). A file that cannot be drawn raises kd::Error; nothing changes then.
    void SetRelatedPicture(const QString& path);
    // The month index (DiaryIndex.cpp).
    void BuildMonthIndex();
    void StringGrid1SelectCell(int row, int column);
    // The searches (DiarySearch.cpp).
    void T2Click();
    void M1Click();
    // Shows page (from 1) of day, as selecting a search result does: the day switch first, then
    // that page when the day has it.
    void ShowFoundPage(const QDate& day, int page);
    // The backup (DiaryBackup.cpp).
    void B1Click();

    // Page tabs (DiaryPages.cpp).
    void N13Click();  // new page, menu
    void I1Click();   // new page, tab-strip menu and toolbar
    void R1Click();   // change the page name
    void D3Click();   // delete the page, menu
    void D1Click();   // delete the page, tab-strip menu and toolbar

    // Text files and printing (DiaryFiles.cpp).
    QFileDialog* OpenDialog1 = nullptr;  // made at their first use
    QFileDialog* SaveDialog1 = nullptr;
    std::unique_ptr<kd::diary::DiaryPrinter> Printer1;  // made at the first print or set-up
    // The print dialog: chooses the printer and its settings, false when cancelled. Replaceable,
    // so that tests print to a file.
    std::function<bool(QPrinter&)> PrintDialog1;
    void Open2Click();  // read a text file, menu
    void Open1Click();  // read a text file, tab-strip menu and toolbar
    void Save1Click();  // write a text file, menu
    void N2Click();     // write a text file, tab-strip menu and toolbar
    void Print1Click();
    void ToolButton9Click();
    void N6Click();     // printer set-up
    // Files dropped on the window: the first one is taken.
    void WMDropFiles(const QStringList& paths);

    // Editing commands, key buttons and the status bar (DiaryEditing.cpp).
    QMenu* PopupMenu3 = nullptr;  // the editor's menu
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void P1Click();
    void Delete1Click();
    void SelectAll1Click();
    void D5Click();
    void D4Click();  // the date stamp
    void Button1Click();  // Space
    void Button2Click();  // BackSpace
    void Button4Click();  // Delete
    void Button3Click();  // Enter
    // Status refresh: the window activated, a key on the window itself, a key or a mouse press in
    // the editor. An edit in the editor (its change event) marks nothing and saves nothing.
    void FormActivate();
    void FormKeyDown();
    void FormKeyUp();
    void Memo1KeyDown(int key);  // also F1 to F4: the shot buttons' texts
    void Memo1KeyUp();
    void Memo1MouseDown();
    void ShowImeState();
    void ShowCapsState();
    void ShowNumState();
    void ShowSourcePath();
    static bool IsKeyToggled(int virtualKey);  // 0x14 Caps Lock, 0x90 Num Lock

    // Shot buttons (DiaryShots.cpp).
    int ShotRegisterIndex = 0;  // the button being registered, 1 to 4
    int ShotInsertIndex = 0;    // the button whose text is to be inserted; 0 for none
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button5ContextPopup();
    void Button6ContextPopup();
    void Button7ContextPopup();
    void Button8ContextPopup();
    void InsertShotText();
    void RegisterShotButton();

    // The about box; made at its first showing unless one is given here.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }
    // The password gate while it asks: a close request then refuses the gate.
    void setGate(QDialog* gate) { gate_ = gate; }
    bool subPageOpen() const { return subPageOpen_; }
    HelpWindow* helpWindow() const { return help_; }

    void setVisible(bool visible) override;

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

    // Runs handler for the events watched receives first (EventHook.h), as long
    // as this window lives.
    void hook(QObject* watched, std::function<bool(QEvent*)> handler);
    // DiaryMenus.cpp
    void buildCommands();
    QAction* makeCommand(const Command& row);
    // DiaryPages.cpp
    void buildClient();
    // DiaryPages.cpp
    // Makes the tab strip hold one tab per name, active the one given, quietly (neither the save
    // nor the load of a tab change), and lays the editor over it.
    void setTabs(const QStringList& names, int active);
    // The page-name dialog, starting with suggested: the name it accepted, or empty.
    QString askPageName(const QString& suggested);
    void pageNameTaken();  // empties the dialog's keys once its name is used
    void newPage();
    void deletePage();
    void watchTabDrags();
    // DiaryFiles.cpp
    void setUpDrops();
    void openTextFile();
    void refuseNonText(const QString& path);
    void saveTextFile();
    void printPage();
    void showEditorAtTop();
    // DiaryEditing.cpp
    void setUpEditing();
    void refreshKeyStates();
    void refreshSourcePanel(const QString& fileName);  // with the state panels
    void pressKey(int key, const QString& text);
    // DiaryShots.cpp
    void setUpShotButtons();
    void shotContextPopup(int n);
    // DiaryPicture.cpp
    void buildSubPage();
    void LoadRelatedPicture();  // the picture part of a page load
    // DiaryIndex.cpp
    void buildIndexTab();
    void setIndexColumns();
    // DiaryView.cpp
    void buildStatusBar();
    void fillFontNames();
    void applyFontSettings();
    void applyBackground();
    void showFontInBoxes(const QString& family, int points);
    void buildTrayIcon();
    // True when a tray shows the icon, so that a click on it can bring the window back; waits up
    // to waitMs for a tray to take an icon that was just made visible.
    bool trayShowsIcon(int waitMs);
    // TKdDiary_ma.cpp
    void buildControls();
    void showCreatedState();
    // The editor holds no page: emptied and read-only until a page is loaded into it.
    void forgetPage();
    // A notice about the page shown, in the status bar until another page is shown.
    void showPageNotice(const QString& notice);
    void showPicture(const QString& path, bool placeholder);
    void setDate(const QDate& d);
    // Puts the tab strip, the date picker and the month index back on the page and the day that
    // the editor and the store hold (after the save of the page being left failed).
    void showHeldPage();
    // The day switch for a change the date picker or the month index made: the focus stays there.
    void changeDayKeepingFocus();

    kd::diary::DiaryStore store_;
    bool controlsBuilt_ = false;
    QDate createdOn_;                                // the day FormCreate opened
    std::vector<BuiltCommand> commands_;
    QPointer<QDialog> aboutBox_;
    QPointer<QDialog> gate_;
    HelpWindow* help_ = nullptr;
    bool everShown_ = false;
    bool subPageOpen_ = false;
    bool closing_ = false;
    bool placeholderReported_ = false;
    bool backupRunning_ = false;  // B1Click's copy is under way (DiaryBackup.cpp)
    int activeTab_ = -1;  // the tab whose page the editor shows
    QString missingPicture_;  // the page and picture whose loss was told last (DiaryPicture.cpp)
    bool pageLoaded_ = false;  // the editor holds that page's stored text (and what was typed since)
    bool dayControlsKeepFocus_ = false;  // a page load leaves the focus where it is
    QString pageNotice_;
    bool undoRedoes_ = false;    // the last editing step was an undo: the next undo restores it
    bool imeComposing_ = false;  // the input method is composing text in the editor
    std::vector<QPointer<EventHook>> hooks_;
    bool tabPressed_ = false;    // the left or middle button went down on the tab strip
    QPoint dragStart_;           // there
    bool dragging_ = false;      // and the mouse has moved far enough to drag the active tab
};
