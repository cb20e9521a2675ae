// The diary's printer (DiaryPrinter.h) on Qt's printing library: built as the module
// KdDiaryPrint.so beside the program, and into the widget tests.

#include "DiaryPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtDiaryPrinter : public kd::diary::DiaryPrinter {
public:
    void pageSetup(QWidget* parent) override
    {
        QPageSetupDialog dialog(&printer_, parent);
        dialog.setWindowTitle(QStringLiteral("印刷設定"));
        dialog.exec();  // what it sets applies to the next print
    }
    bool choose(QWidget* parent, const std::function<bool(QPrinter&)>& chooser) override
    {
        if (chooser) return chooser(printer_);
        QPrintDialog dialog(&printer_, parent);
        dialog.setWindowTitle(QStringLiteral("印刷"));
        return dialog.exec() == QDialog::Accepted;
    }
    QPaintDevice* device() override { return &printer_; }
    bool newPage() override { return printer_.newPage(); }
    int fromPage() const override { return printer_.printRange() == QPrinter::PageRange ? printer_.fromPage() : 0; }
    int toPage() const override { return printer_.printRange() == QPrinter::PageRange ? printer_.toPage() : 0; }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

}  // namespace

extern "C" Q_DECL_EXPORT kd::diary::DiaryPrinter* kdDiaryPrinter() { return new QtDiaryPrinter; }
