#pragma once
// The password gate (TKdDiary_ps) and the password change dialog (TKdDiary_cp).
//
// The gate runs once at start, before the main window is shown: it shows the last log-out time
// from the global settings and lets the user in when the entry matches the password file
// (Password.h). Its window carries the class "TKdDiary_ps" while it asks (the program's start-up
// attaches it), which tells the launcher that a diary waits at its gate. The change dialog stores
// a new password, hashed, from two equal entries; two empty entries remove the password.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TKdDiary_ps : public QDialog {
    Q_OBJECT
public:
    // passwordFile: E + initial.ini; lastLogout: the stored log-out time, shown unchanged.
    TKdDiary_ps(const QString& passwordFile, const QString& lastLogout, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Button1;  // キャンセル
    QPushButton* Button2;  // OK

    void Button2Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    QString passwordFile_;
};

class TKdDiary_cp : public QDialog {
    Q_OBJECT
public:
    explicit TKdDiary_cp(const QString& passwordFile, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;  // 変更
    QPushButton* Button2;  // キャンセル

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    QString passwordFile_;
};
