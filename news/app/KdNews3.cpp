/*
 * Asks for the news server's address and hands back only a checked one. The caller keeps the
 * dialog between openings, so SetAddress has to come before each exec() to clear the last input,
 * error and answer. accept() stands between the OK button and QDialog, and lets the dialog close
 * only once the check has passed.
 */
#include "KdNews3.h"

#include "Application.h"
#include "NewsServerAddress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKdNews3::TKdNews3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KdNews3"));
    setWindowTitle(QStringLiteral("ニュースサーバーの設定"));
    setFont(kd::formFont());

    Label1 = new QLabel(QStringLiteral("ニュースを置いているサーバーのアドレスを入れてください。\n"
                                       "http:// または https:// で始まるアドレスです。"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("ニュースサーバーのアドレス"));
    Edit1->setMinimumWidth(360);
    Edit1->setMaxLength(1000);
    Label1->setBuddy(Edit1);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label2->setPalette(red);
    Label2->hide();

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    // Enter in the field is OK, whichever button comes first.
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    Buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TKdNews3::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TKdNews3::reject);
    // textEdited comes from the user's typing, not from setText(), which is why SetAddress hides
    // the error itself.
    connect(Edit1, &QLineEdit::textEdited, Label2, &QLabel::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    layout->addWidget(Buttons);
    // The dialog follows the layout's size hint, growing when Label2 appears and shrinking when it
    // goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TKdNews3::SetAddress(const QString& address)
{
    Edit1->setText(address);
    Edit1->selectAll();
    Label2->hide();
    // Address() stays empty until the next good OK, also after a cancel.
    address_.clear();
}

void TKdNews3::accept()
{
    const kd::news::ServerCheck check = kd::news::checkNewsServer(Edit1->text());
    if (!check.ok()) {
        Label2->setText(check.error);
        Label2->show();
        Edit1->setFocus();
        return;
    }
    // Stored before the base class ends exec(), since the caller reads Address() right after it.
    address_ = check.address;
    QDialog::accept();
}
