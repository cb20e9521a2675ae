#pragma once
// The day planner ("予定表"): two memo lines and one line for each hour of one day, kept in the
// plan file of that day's month (PlanFile.h).
//
//   FormShow ──> the settings' "Click" names the month (its plan file), the plan file's
//       "Caption" the day; both are fixed for as long as the editor is open, so registering
//       writes to the file and day it showed, whatever the settings say meanwhile
//   "消去" ──> empties its own field only; nothing is written until "上記予定を登録＆更新"
//   "上記予定を登録＆更新" / "登録済みの上記予定を削除" ──> all 26 keys of the day written (or
//       emptied), the file written back, a message, the editor closed; a failed write shows the
//       error and leaves the editor open
//
// The fields take one line of text that code page 932 can hold: a pasted text keeps all it can
// (its line breaks become blanks) and the editor says what it left out; a single character that
// cannot go in is refused as it is typed.

#include "PlanFile.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class TKdCalendar6 : public QDialog {
public:
    // programPath: the calendar's executable (the plan files lie beside it); settingsFile: its
    // settings, whose section "Click" names the month.
    TKdCalendar6(const QString& programPath, const QString& settingsFile, QWidget* parent = nullptr);

    QLabel* Label1;                 // the day's caption
    std::array<QLineEdit*, 27> Edit{};  // Edit[1], Edit[2] memo lines; Edit[h + 3] the hour h
    std::array<QPushButton*, 27> ClearButton{};  // "消去" beside Edit[tag]
    QPushButton* Button2;  // 上記予定を登録＆更新
    QPushButton* Button3;  // 閉じる
    QPushButton* Button1;  // 登録済みの上記予定を削除

    void Button4Click(int tag);
    void Button2Click();
    void Button1Click();
    void Button3Click();

    QString dayCaption() const { return FDayCaption; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void tellLeftOut(const QString& note);  // what a field left out of an edit
    void store(const kd::calapp::DayFields& fields, const QString& done);

    QString programPath_;
    QString settingsFile_;
    QString FDayCaption;
    QString planPath_;  // empty when the settings name no month
};
