#pragma once
// The diary's main window.
//
// How data flows: the window shows one day (DateTimePicker1) with one tab per page in
// PageControl1; the tabs hold nothing, the one editor Memo1 lying over them holds the active
// page's text and Image1 its related picture. The store (DiaryStore, no widgets) moves a page
// between its file and these widgets:
//   tab change, day switch, hide to the tray  ->  SaveCurrentPage  ->  page list, page file
//   page file  ->  LoadCurrentPage  ->  Memo1, Image1, PicturePath
// Every store operation reads its file, changes it and writes it back at once, so nothing of the
// tree stays in memory between two operations. Settings (fonts, colours, placement, sub-page)
// live in the global settings file and are applied at show time and written by their commands
// and at close. Closing saves the page, the page list, the placement and the log-out time.

#include "DiaryStore.h"

#include <QDate>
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
class QDialog;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;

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

    // Components.
    QToolBar* ToolBar1;
    QToolBar* ToolBar1Row2;
    QDateEdit* DateTimePicker1;
    QToolButton *ToolButton2, *ToolButton8, *ToolButton3, *ToolButton13, *ToolButton4,
        *ToolButton6, *ToolButton7, *ToolButton9, *ToolButton10, *ToolButton18, *ToolButton12,
        *ToolButton14, *ToolButton15, *ToolButton17;
    QComboBox* ComboBox2;  // font name
    QComboBox* ComboBox3;  // font size
    std::vector<QToolButton*> keyButtons;   // Space, BSpace, Delete, Enter
    std::vector<QToolButton*> shotButtons;  // SB-1 .. SB-4
    QTabWidget* PageControl1;
    DiaryMemo* Memo1;
    QSplitter* Splitter1;
    QTabWidget* PageControl2;
    QLabel* Image1;
    std::vector<QLabel*> StatusBar1;  // the seven panels
    std::unique_ptr<DiaryTray> TrayIcon1;
    QMenu* PopupMenu2;

    // Menu items.
    QAction *N13, *O1, *S1, *R1, *U1, *P1, *D3, *B1, *P2, *Exit1;
    QAction *T3, *Font2, *C1, *Help2, *About1;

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
    void buildMenus();
    void buildToolBar();
    void buildClient();
    void buildStatusBar();
    void applyFontSettings();
    void applyBackground();
    void fillFontNames();
    void setDate(const QDate& d);
    void showPicture(const QString& path, bool placeholder);
    void refreshSourcePanel(const QString& fileName);
    void reportError(const QString& message);
    template <class F> void guarded(F f);

    kd::diary::DiaryStore store_;
    QPointer<QDialog> aboutBox_;
    QPointer<QDialog> gate_;
    HelpWindow* help_ = nullptr;
    bool everShown_ = false;
    bool subPageOpen_ = false;
    bool closing_ = false;
    bool placeholderReported_ = false;
    int activeTab_ = -1;  // the tab whose page the editor shows
};
