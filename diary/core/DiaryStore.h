#pragma once
// The diary's data tree and the files in it, with no widget: the main window hands in tab names,
// editor lines and the picture path, and gets back what the files hold.
//
//   E/initial.ini                    password file (Password.h)
//   E/Default.bmp                    placeholder picture
//   E/Diary/                         data folder
//   E/Diary/folvex.ini               global settings, also the channel to the dialogs
//   E/Diary/yyyymmdd/folvex.ini      the day's page list: [Page] 1=n, [Caption] 1..n
//   E/Diary/yyyymmdd/<page>.ini      one page: [Row] 1, [Memo] 0..Row, [Picture] 1, [FileName] 1
//
// Every operation opens its file, changes it and writes it back atomically before it returns;
// nothing of a file is kept between two operations. A file that cannot be written raises
// StoreError with a message for the user; what was written before stays written. New files and
// folders of the tree are the user's alone (0600 and 0700); existing ones keep their modes.

#include "DiarySettings.h"
#include "Error.h"
#include "PageLines.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kd {
class IniFile;
}

namespace kd::diary {

// A file of the tree could not be written; the message is meant for the user.
class StoreError : public Error {
public:
    using Error::Error;
};

// Name of the files that hold the global settings and each day's page list.
inline const char* const kListFileName = "folvex.ini";

// A page list asking for more tabs is cut to kMaxPages, so that a damaged file cannot eat the
// machine (the limits of a page are in PageLines.h).
constexpr int kMaxPages = 1000;

// The day folder name: four-digit year, two-digit month and day ("20060315").
QString dayFolderName(const QDate& date);
// The day folder name as the settings file stores it, with its backslash ("20060315\").
QString storedDayFolder(const QDate& date);
// The date of a stored or plain day folder name; invalid for anything else.
QDate parseDayFolder(const QString& text);

// Why a page name cannot be used as the base name of a page file, or empty when it can. A name
// must not be empty, must not be "." or "..", must not contain "/", "\" or NUL (so that its file
// stays in the day folder), must be storable in code page 932, and its file name (name + ".ini")
// must fit 255 bytes. Dots elsewhere are fine: "えっと..." is a name like any other.
QString pageNameProblem(const QString& name);
inline bool isUsablePageName(const QString& name) { return pageNameProblem(name).isEmpty(); }

// The text of an editor split into the lines a page stores: a final line break ends the last
// line and adds no empty line after it; an empty text has no line.
QStringList textToLines(const QString& text);
// The editor text of stored lines: each line followed by a line break (an empty page is empty).
QString linesToText(const QStringList& lines);

// The log-out time as the gate shows it: "yyyy/MM/dd H:mm:ss", the time left out at midnight.
QString logoutTimeText(const QDateTime& when);

struct PageContent {
    QStringList lines;
    QString picture;     // [Picture] 1
    QString fileName;    // [FileName] 1
    bool tooLarge = false;  // more than the editor takes: shown empty (lines is then empty)
};

// Reads the page file at path as the store loads a page: its lines (PageLines.h), [Picture] 1,
// [FileName] 1. A missing file is an empty page; a file that
// exists but cannot be read, or is no plain file, raises StoreError. loadPage reads the pages of
// the day shown through it, the searches the pages of any day.
PageContent readPageFile(const QString& path);
// The page that a page file read as ini holds, as readPageFile gives it.
PageContent readPage(const IniFile& ini);

class DiaryStore {
public:
    // exeFolder: the folder of the executable, with or without its final "/".
    explicit DiaryStore(const QString& exeFolder);

    QString exeFolder() const { return exe_; }      // with final "/"
    QString dataFolder() const { return data_; }    // exeFolder + "Diary/"
    QString settingsPath() const;                   // data folder + folvex.ini
    QString passwordPath() const;                   // exeFolder + initial.ini
    QString placeholderPath() const;                // exeFolder + Default.bmp

    QString dayFolder() const { return day_; }      // "20060315", the day shown
    void setDayFolder(const QString& name) { day_ = name; }
    QString dayPath() const;                        // data folder + day folder + "/"
    QString pageListPath() const;
    // Path of a page's file; empty when the name cannot be a file name.
    QString pagePath(const QString& name) const;

    // Creates the data folder and the folder of the given day when they are missing. A folder
    // that cannot be made is not reported here: the first file written into it fails instead.
    void ensureFolders(const QDate& today) const;

    // Switches the store to the given day: writes it as the current folder of the settings,
    // creates its folder when missing and returns its page list (readOrCreatePageList). The store
    // moves to the day only once all of that has succeeded; on a StoreError it stays on the day
    // it showed, so that the window's page is never saved into a day it does not show.
    QStringList openDay(const QDate& date);

    // --- the day's page list ----------------------------------------------------------------
    // Page list operations need a valid day folder; without one they do nothing.
    // The names of the day shown, cut to kMaxPages; a missing list or a count below 1 gives the
    // three default pages, written at once. Missing captions read as empty names.
    QStringList readOrCreatePageList();
    void savePageList(const QStringList& names);
    // Writes the day's page list back as it stands (the last step of a day switch).
    void touchPageList();

    // --- pages ------------------------------------------------------------------------------
    // Raises StoreError when the page's file exists but cannot be read: its text is then not
    // known, and must not be shown as an empty page that a save would store.
    PageContent loadPage(const QString& name) const;
    // Writes the page's lines (PageLines.h: [Memo] then holds those lines alone) and picture
    // link; [FileName] stays as the file holds it. Returns
    // the characters that code page 932 cannot hold and were written as "?" (a page read with
    // bytes that were not code page 932 holds such characters), or empty.
    QString savePage(const QString& name, const QStringList& lines, const QString& picturePath);
    // Writes the page file back as it is (this creates an empty file for a new page), optionally
    // clearing its [FileName].
    void touchPage(const QString& name, bool clearFileName);
    // [FileName] 1 of a page's file: the text file its text last came from or went to.
    QString pageSource(const QString& name) const;
    void writePageSource(const QString& name, const QString& fileName);

    // --- the page-tab commands --------------------------------------------------------------
    // The names of a day's pages as its list holds them (read only; empty for a day without one).
    QStringList pageNamesOf(const QString& dayFolder) const;
    // Gives the shown day's page oldName the name newName. The page is written under the new name
    // first, with lines and picturePath (the window's text of it) and the old file's [FileName];
    // only then does the old file go. Without lines (the window holds none of the page's text)
    // the old file itself moves. On a StoreError the old file is left as it was. Returns the
    // characters written as "?", or empty.
    QString renamePage(const QString& oldName, const QString& newName, const QStringList* lines,
                       const QString& picturePath);
    // Writes the page list of the names left after a page was deleted ([Caption] n+1 emptied),
    // then deletes the deleted page's file; a file that is not there is no error, and a file that
    // a page left still names (a list that named a page twice) stays.
    void removePage(const QStringList& namesLeft, const QString& deleted);

    // --- global settings (DiarySettings.h) -------------------------------------------------
    QString readCurrentFolder() const;          // the stored day folder name without its "\"
    void writeCurrentFolder(const QDate& date);
    void writeSubPage(bool open, int tabStripWidth);  // CF 1, and CF 2 when open
    bool subPageOpen() const;
    int subPageWidth() const;
    void writeLastPage(int index);
    Placement readPlacement() const;
    void writeClose(bool subPageOpen, int tabStripWidth, const Placement* placement,
                    const QDateTime& now);
    QString readLastDestroy() const;

    // The editor's font and background, the shot buttons' captions (DiarySettings.h). A
    // colour text that names no colour reads as the default colour, with *problem saying so.
    EditorFont readFont(QString* problem) const;
    void writeFont(const EditorFont& font);   // the font command: every key of [Font]
    void writeFontName(const QString& name);  // the font-name box
    void writeFontSize(int points);           // the size box
    ColorValue readBackground(QString* problem) const;
    void writeBackground(ColorValue color);
    ShotButtonCaptions readShotButtonCaptions() const;
    // The text shot button n inserts; empty when it has none.
    QString readShotButtonText(int n) const;

    // --- the shot-button dialog's channel ---------------------------------------------------
    // The main window names the button before the dialog opens; the dialog reads the number,
    // clears the flag, and on a registration stores the text and sets the flag.
    void writeShotNumber(int n);
    int readShotNumber() const;                // 1 to 4, or 0 for anything else
    void writeShotStored(bool stored);
    bool shotStored() const;
    void registerShotText(int n, const QString& text);  // [ShotButton] n, then the flag

    // --- the page-name dialog's channel -----------------------------------------------------
    // The window offers a name, the dialog takes the offer (emptying it) and answers; once the
    // window has used an accepted name it clears the channel.
    void offerPageName(const QString& name);
    QString takePageNameOffer();
    // An accepted name, or empty for none (a refusal, a cancel).
    void answerPageName(const QString& accepted);
    // The name of the last answer when it accepted one, else empty.
    QString acceptedPageName() const;
    void pageNameTaken();

private:
    QStringList readOrCreatePageList(const QString& day);

    QString exe_;
    QString data_;
    QString day_;
};

}  // namespace kd::diary
