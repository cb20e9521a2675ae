/*
 * Builds the common frame of the one-line dialogs, sized by its layout and placed at the point
 * given. No button is connected here: a derived dialog decides what the buttons and the Enter key
 * do.
 */
#include "EntryDialog.h"

#include "Application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EntryDialog::EntryDialog(const QString& title, const QString& label, const QString& leftButton,
                         const QString& rightButton, const QPoint& at, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(title);
    setFont(kd::formFont());

    Label1 = new QLabel(label, this);
    Label1->setTextFormat(Qt::PlainText);
    Edit1 = new QLineEdit(this);
    Edit1->setFixedWidth(153);
    Edit1->setAccessibleName(QStringLiteral("Edit1"));
    leftButton_ = new QPushButton(leftButton, this);
    rightButton_ = new QPushButton(rightButton, this);
    for (QPushButton* b : {leftButton_, rightButton_}) {
        // In a dialog a push button is autoDefault unless told otherwise, and Enter in the field
        // would click it.
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(leftButton_);
    buttons->addWidget(rightButton_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    move(at);
}
