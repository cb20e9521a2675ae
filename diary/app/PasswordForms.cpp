/*
 * Asks for the diary's password and lets the user change it, in two dialogs that leave the
 * password file itself to enterAtGate() and writePassword(). Each builds its controls with the
 * helpers below, resets itself in FormShow() when the program shows it, and catches Enter in an
 * event filter before the focused control sees it. The caller learns the outcome from the dialog
 * result: accepted for a password that was let in or stored, rejected otherwise.
 */
#include "PasswordForms.h"

#include "Application.h"
#include "EnterKey.h"
#include "Password.h"
#include "Services.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using kd::diary::isEnter;
using kd::diary::pressedByEnter;

// Password fields show "*" for every character, whatever the desktop's style would draw.
class StarStyle : public QProxyStyle {
public:
    // A line edit asks its style for the mask character, so the answer is changed here; the other
    // hints go on to the desktop's style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QLineEdit* passwordField(QWidget* parent, const QString& name, QStyle* style)
{
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setStyle(style);
    e->setAccessibleName(name);
    return e;
}

QPushButton* button(QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setAccessibleName(text);
    return b;
}

QLabel* label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Half of the space left over goes on each side: a window 251 wide on a screen 1920 wide that
// starts at 0 is moved to x = (1920 - 251) / 2 = 834.
void centreOnScreen(QWidget* w)
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // The frame may not be known yet when the window is first shown; the larger of the two
        // sizes is used in each direction.
        const QSize size = w->frameGeometry().size().expandedTo(w->size());
        w->move(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
    }
}

}  // namespace

// --- the gate ----------------------------------------------------------------------------------

TKdDiary_ps::TKdDiary_ps(const QString& passwordFile, const QString& lastLogout, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      passwordFile_(passwordFile)
{
    setWindowTitle(QStringLiteral("パスワードの入力"));
    setFont(kd::formFont());
    auto* style = new StarStyle;
    // QWidget::setStyle() does not take ownership, so the dialog is made the owner of the style
    // its fields share.
    style->setParent(this);

    Label1 = label(this, QStringLiteral("日記帳にアクセスします　パスワードをどうぞ"));
    Edit1 = passwordField(this, QStringLiteral("Edit1"), style);
    Edit1->setFixedWidth(233);
    Label2 = label(this, QStringLiteral("前回のログアウト："));
    Label3 = label(this, lastLogout);
    Label3->setAccessibleName(QStringLiteral("Label3"));
    Button1 = button(this, QStringLiteral("キャンセル"));
    Button2 = button(this, QStringLiteral("OK"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto* logout = new QHBoxLayout;
    logout->addWidget(Label2);
    logout->addWidget(Label3, 1);
    layout->addLayout(logout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    // Keeps the window from being smaller than its contents, so the size set next is only a
    // starting size where a larger font needs more room.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    resize(251, 135);

    // Key presses go to the focused control first, so the filter has to sit on each control that
    // can have the focus, not on the dialog.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        w->installEventFilter(this);
    connect(Button2, &QPushButton::clicked, this, &TKdDiary_ps::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TKdDiary_ps::Button1Click);
}

void TKdDiary_ps::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored; it must not move the window or the focus.
    if (!e->spontaneous()) FormShow();
}

void TKdDiary_ps::FormShow()
{
    centreOnScreen(this);
    Edit1->setFocus();
}

bool TKdDiary_ps::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && isEnter(e)) {  // Edit1KeyPress
        Button2Click();
        // Ends the key press here: Button2Click() has already closed the dialog, and the field and
        // the dialog must not handle the same key again.
        return true;
    }
    if (pressedByEnter(o, e)) return true;
    return QDialog::eventFilter(o, e);
}

void TKdDiary_ps::Button2Click()
{
    // A wrong password ends the program as quietly as "キャンセル". A plain password of an
    // earlier installation is stored hashed from here on; where the file cannot be written it
    // stays as it was, and the next start tries again.
    if (kd::diary::enterAtGate(passwordFile_, Edit1->text()).accepted)
        accept();
    else
        reject();
}

// Gives the same result as a wrong password or the Escape key, so the caller cannot tell them
// apart.
void TKdDiary_ps::Button1Click() { reject(); }

// --- the change dialog -------------------------------------------------------------------------

TKdDiary_cp::TKdDiary_cp(const QString& passwordFile, QWidget* parent)
    : QDialog(parent, Qt::Tool), passwordFile_(passwordFile)
{
    setWindowTitle(QStringLiteral("パスワードの変更"));
    setFont(kd::formFont());
    auto* style = new StarStyle;
    style->setParent(this);

    Label1 = label(this, QStringLiteral("新しいパスワードを上下の欄に入力してください"));
    Label2 = label(this, QStringLiteral("入力用"));
    Label3 = label(this, QStringLiteral("確認用"));
    Edit1 = passwordField(this, QStringLiteral("Edit1"), style);
    Edit2 = passwordField(this, QStringLiteral("Edit2"), style);
    Button1 = button(this, QStringLiteral("変更"));
    Button2 = button(this, QStringLiteral("キャンセル"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Tab runs from Button1 to Button2, Edit1, Edit2 and round again. FormShow() starts in Edit1,
    // so the user passes both fields before reaching Button1.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);

    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2)})
        w->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TKdDiary_cp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKdDiary_cp::Button2Click);
}

void TKdDiary_cp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only for a show by the program: FormShow() empties both fields, and a restore by the window
    // system would otherwise wipe what was typed.
    if (!e->spontaneous()) FormShow();
}

void TKdDiary_cp::FormShow()
{
    centreOnScreen(this);
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

bool TKdDiary_cp::eventFilter(QObject* o, QEvent* e)
{
    // Enter walks through the dialog: the first press goes from Edit1 to Edit2, the second on to
    // Button1, and the third presses that button through pressedByEnter(). Nothing is written
    // before that.
    if (isEnter(e)) {
        if (o == Edit1) {  // Edit1KeyPress
            Edit2->setFocus();
            return true;
        }
        if (o == Edit2) {  // Edit2KeyPress
            Button1->setFocus();
            return true;
        }
    }
    if (pressedByEnter(o, e)) return true;
    return QDialog::eventFilter(o, e);
}

void TKdDiary_cp::Button1Click()
{
    const QString title = kd::Application::title();
    // The comparison is exact, including case and spaces. Two empty fields count as equal and go
    // on to writePassword(). After a mismatch both are emptied, since the stars do not show which
    // one was mistyped.
    if (Edit1->text() != Edit2->text()) {
        kd::showMessage(title, QStringLiteral("上下のパスワードが同一でないので変更できません"));
        Edit1->clear();
        Edit2->clear();
        Edit1->setFocus();
        return;
    }
    // A failure arrives in one of two ways, as false with a reason in error or as an exception. An
    // exception leaves written false, so both end in the same message below.
    QString error;
    bool written = false;
    try {
        written = kd::diary::writePassword(passwordFile_, Edit1->text(), &error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!written) {
        // The old password stays; the dialog stays open.
        kd::showMessage(title, QStringLiteral("パスワードを保存できませんでした。\n%1").arg(error),
                        kd::MessageIcon::Error);
        // The fields keep their text, so pressing the button again repeats the attempt.
        return;
    }
    kd::showMessage(title, QStringLiteral("パスワードの変更が完了しました"));
    // Reached only after the new password was written, so an accepted result means that the change
    // was made.
    accept();
}

void TKdDiary_cp::Button2Click() { reject(); }
