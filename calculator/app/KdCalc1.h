#pragma once
// KdCalc's main window: a calculator panel on the desktop with a mascot that says every key.
//
// How data flows through the program:
//   KdCalc.ini ──LoadSettings──> S (CalcSettings: position, Design)
//   S.Design ──ImageList3──> Image3, the panel; the window shows only its pixels that are not lime
//   SpeedButton1 … 23 (clicks) and FormKeyDown (the keyboard) ──> Engine.press(CalcKey)
//       ──> Button1Click: Image1 draws Engine.shownText() as digit cells (CalcDisplayCells) over
//           Image2, with the operator and memory marks over its left end
//       ──> CalcBalloonPicture ──> Image5, the speech balloon over the mascot (Image4)
//       ──> an error text, if any, in the error box
//   PopupMenu1 ──> copy the whole shown text, choose a design, about box, exit
//   FormClose and Exit1Click ──SaveSettings──> S back to KdCalc.ini

#include "CalcEngine.h"
#include "CalcSettings.h"
#include "Events.h"
#include "TForm.h"
#include "TImageList.h"

#include <QRegion>

class QAction;
class QMenu;
class TKdCalc2;
class TSpeedButton;

namespace kd {
class TImage;
}

class TKdCalc1 : public kd::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString settingsFile;   // empty: the executable's path + ".ini"
        QString pictureFolder;  // empty: the executable's folder
    };

    explicit TKdCalc1(const Setup& setup = {}, QWidget* parent = nullptr);
    ~TKdCalc1() override;

    // Handlers.
    void SpeedButtonClick(int Number);  // every key button, SpeedButton<Number>
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void Image3MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);
    void DesignClick(int Design);  // the design items Image11 … Image71
    void Copy1Click();
    void Button1Click();  // the display refresh

    void LoadSettings() override;
    void SaveSettings() override;

    const kd::calc::CalcEngine& engine() const { return Engine; }
    const kd::calc::CalcSettings& settings() const { return S; }
    int balloonPicture() const { return BalloonPicture; }
    TSpeedButton* speedButton(int Number) const;
    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* action(const QString& name) const;

protected:
    void FormShow() override;
    kd::TAboutBox* makeAboutBox() override;
    void keyPressEvent(QKeyEvent* e) override;     // FormKeyDown

private:
    void prefetchPictures();
    QString keyGlyphFile(int Number) const;
    void buildMenu();
    void runKey(kd::calc::CalcKey Key);
    void drawPanel();
    void drawBalloon();
    void updateMask();
    void paintDisplay(QPainter& Canvas);

    QString pictureFolder_;

    // Components, back to front.
    kd::TImage* Image3;  // the panel
    kd::TImage* Image2;  // the display's empty background
    kd::TImage* Image1;  // the display text and the marks
    TSpeedButton* SpeedButtons[23];
    kd::TImage* Image4;  // the mascot
    kd::TImage* Image5;  // the speech balloon
    QMenu* PopupMenu1;
    kd::TImageList ImageList1;  // digit cells
    kd::TImageList ImageList2;  // balloons
    kd::TImageList ImageList3;  // panel designs

    kd::calc::CalcEngine Engine;
    kd::calc::CalcSettings S;
    int BalloonPicture;
    QRegion pictureShape_;  // display, keys and mascot: the window's shape without a panel
};
