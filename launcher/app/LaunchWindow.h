#pragma once
// What the launcher's three windows share: a borderless window the size of its layout, the
// picture Image1 keyed on lime, and the click areas Image2 ... Image10 of its layout lying over
// it. A left drag on the picture moves the window; any button on it then pulls the window back
// onto the screen. The right button's release over the picture or any area opens the shared
// popup menu. The areas' clicks go to areaClick(). The picture is read, and the window cut to it,
// when the window is first shown: a bar the user never chooses costs nothing but its controls.

#include "Events.h"
#include "LaunchTable.h"
#include "TImage.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

class LaunchWindow : public QWidget {
public:
    LaunchWindow(kd::launch::Layout layout, const QString& pictureFile);

    kd::launch::Layout layout() const { return layout_; }
    const QString& pictureFile() const { return pictureFile_; }
    kd::TImage* Image1;
    // The area of the given name ("Image2" ... "Image10"), or nullptr.
    kd::TImage* area(const QString& name) const;

    // The menu opened by the right button on Image1 and the areas.
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    // The hand pointer from now on over the whole window.
    void showHandCursor();

protected:
    virtual void areaClick(const kd::launch::ClickArea& area) = 0;
    // Runs when the mouse first moves over a picture.
    virtual void Image1MouseMove();

    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);
    // The release of a button on Image1 or an area (Sender), at X, Y in Sender's pixels.
    void Image1MouseUp(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);

    void showEvent(QShowEvent* e) override;

private:
    void nameAreas();

    kd::launch::Layout layout_;
    QString pictureFile_;
    QPointer<QMenu> popupMenu_;
    std::vector<kd::TImage*> areas_;
};
