#pragma once
// The font dialog ("フォント設定"): the colours of the labels and of the month grid and the grid's
// font size, each shown on the main window at once.
//
//   FormShow ──> the nine working values from the main window; written to section "Font" as the
//       snapshot that "キャンセル" goes back to
//   a colour button ──> the colour dialog ──> the working value and its target on the window
//   TrackBar1 ──> the size of all seven calendar fonts
//   "OK" writes the working values, "初期に戻す" the defaults; "キャンセル" puts the snapshot back
//   on the window. Whichever way the dialog closes, the main window then applies section "Font".

#include "CalendarSettings.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class QSlider;
class TKdCalendar1;

class TKdCalendar2 : public QDialog {
public:
    explicit TKdCalendar2(TKdCalendar1& form);

    QPushButton* Button11;  // 年/月/時間表示のフォント色
    QPushButton* Button2;   // 曜日部分の背景色
    QPushButton* Button1;   // カレンダーの背景色
    QPushButton* Button7;   // 曜日のフォント色
    QPushButton* Button4;   // 平日のフォント色
    QPushButton* Button5;   // 土曜日のフォント色
    QPushButton* Button3;   // 日曜日のフォント色
    QPushButton* Button6;   // 祝祭日のフォント色
    QSlider* TrackBar1;
    QPushButton* Button9;   // OK
    QPushButton* Button8;   // キャンセル
    QPushButton* Button10;  // 初期に戻す

    // Asks for a colour, starting from the given one; nothing when the user cancels. The colour
    // dialog unless a test puts another in place.
    std::function<std::optional<QColor>(const QColor& initial)> ChooseColor;

    void colorClick(kd::calapp::FontKey key);
    void TrackBar1Change(int position);
    void Button9Click();
    void Button8Click();
    void Button10Click();

    const kd::calapp::FontSettings& working() const { return FValues; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void writeFont(const kd::calapp::FontSettings& f);

    TKdCalendar1& form_;
    kd::calapp::FontSettings FValues;  // the nine working values
};
