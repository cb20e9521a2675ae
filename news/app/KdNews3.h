#pragma once
// KdNews's server dialog: the address of the server the news files come from (NewsServer).
//
//   Edit1 ──OK──> checkNewsServer(): a good address closes the dialog (Address() gives it as it
//       is stored); a wrong one keeps the dialog open, says why under the field and leaves the
//       field to be mended
//   キャンセル, Esc, the close button ──> nothing changes

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class TKdNews3 : public QDialog {
public:
    explicit TKdNews3(QWidget* parent = nullptr);

    // Opens with address in the field; after OK, the checked address.
    void SetAddress(const QString& address);
    QString Address() const { return address_; }

    QLabel* Label1;   // what to type
    QLineEdit* Edit1;
    QLabel* Label2;   // why the address cannot be one, in red
    QDialogButtonBox* Buttons;

protected:
    void accept() override;

private:
    QString address_;
};
