#pragma once
// KdNews's main window: a character reading the paper, with a thought cloud above its head in
// which the day's headlines scroll by.
//
// How data flows through the program:
//   KdNews.ini ──LoadSettings──> S (NewsSettings: position, flags, text colour, news server)
//   FormCreate, and Timer1 every 30 minutes with automatic update on ──FetchNewsFiles──>
//       NMHTTP1 (NewsFetch): NewsServer/<name>.txt ──> <name>.ini beside the program, one
//       after another ──> NMHTTP1Finished ──> BuildNewsPage, or the error in a box
//   BuildNewsPage: the .ini files ──buildNewsPages──> Memo2, Memo1 ──> temp.htm, temp_w.htm
//       ──FormShow──> UIWebBrowser2 shows temp.htm inside the cloud
//   PopupMenu1 (right button on the pictures, the page and the tray icon) ──> quiet mode,
//       text colour (a new page at once), automatic update, the news server (KdNews3, then a
//       download at once), always on top, about box, exit
//   FormClose and Exit1Click ──SaveSettings──> S back to KdNews.ini
//
// One fetch or page build at a time: a timed fetch while one runs is skipped, a colour chosen
// while one runs is built when it ends. Closing aborts a running fetch. Until a news server is
// set nothing is fetched: the first try says so in a box, and the cloud says so too. One message
// box at a time: what goes wrong while one is open (a timed download) adds none.

#include "Events.h"
#include "Services.h"
#include "NewsFetch.h"
#include "NewsPage.h"
#include "NewsSettings.h"
#include "TForm.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

class QAction;
class QColorDialog;
class QMenu;
class TKdNews3;

namespace kd {
class TImage;
class TTrayIcon;
namespace news {
class CharacterPicture;
class MemoryRelease;
class TUIWebBrowser;
}
}  // namespace kd

class TKdNews1 : public kd::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString folder;        // empty: the executable's folder (news files, pages, pictures)
        QString settingsFile;  // empty: the executable's path + ".ini"
        kd::news::NewsFetch::Limits fetchLimits;
    };

    explicit TKdNews1(const Setup& setup = {}, QWidget* parent = nullptr);
    ~TKdNews1() override;

    // Menu, mouse and timer handlers.
    void N15Click();   // quiet or talking
    void C1Click();    // text colour
    void N301Click();  // automatic update
    void N20Click();   // the news server
    void Z1Click();    // always on top
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);
    void Timer1Timer();

    void FetchNewsFiles();
    void BuildNewsPage();
    void LoadSettings() override;
    void SaveSettings() override;

    const kd::news::NewsSettings& settings() const { return S; }
    const kd::news::NewsPages& pages() const { return Memo; }
    QString folder() const { return folder_; }
    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* action(const QString& name) const;
    kd::news::TUIWebBrowser* browser() const { return UIWebBrowser2; }
    kd::news::NewsFetch* http() const { return NMHTTP1; }
    kd::TImage* talkingImage() const { return Image1; }
    kd::TImage* quietImage() const { return Image2; }
    kd::news::CharacterPicture* talkingPicture() const { return talkingPicture_; }
    kd::news::CharacterPicture* quietPicture() const { return quietPicture_; }
    kd::news::MemoryRelease* memoryRelease() const { return Memory; }
    QTimer* updateTimer() const { return Timer1; }
    QColorDialog* colorDialog();
    TKdNews3* serverDialog();
    kd::TTrayIcon* trayIcon() const { return TrayIcon1; }
    int buildCount() const { return buildCount_; }

protected:
    void FormShow() override;
    void FormClose() override;
    kd::TAboutBox* makeAboutBox() override;

private:
    void FormCreate();
    void NMHTTP1Finished();
    void buildMenu();
    void showLook(bool quiet);
    void showNewsMessage(const QString& text, kd::MessageIcon icon);
    QString noPageText() const;

    Setup setup_;
    QString folder_;

    // Components.
    kd::TImage* Image1;  // talking, with the cloud
    kd::TImage* Image2;  // quiet, without it
    kd::news::TUIWebBrowser* UIWebBrowser2;
    kd::news::NewsFetch* NMHTTP1;
    QTimer* Timer1;
    QColorDialog* ColorDialog1 = nullptr;
    TKdNews3* KdNews3 = nullptr;
    kd::TTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1;
    kd::news::MemoryRelease* Memory;

    // The pictures as their files' bytes, decoded while they are painted or cut the window's shape.
    kd::news::CharacterPicture* talkingPicture_;
    kd::news::CharacterPicture* quietPicture_;

    kd::news::NewsSettings S;
    kd::news::NewsPages Memo;       // the line buffers of the last build: Memo2, Memo1
    QColor chosenColor_ = Qt::black;  // the colour dialog opens with the last choice
    bool buildAfterFetch_ = false;
    bool closing_ = false;
    bool messageOpen_ = false;     // a box of this window is on the screen
    bool serverAsked_ = false;     // the box that asks for a server was shown in this run
    int buildCount_ = 0;
};
