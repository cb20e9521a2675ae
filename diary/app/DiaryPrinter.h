#pragma once
// The diary's printer, kept in a module of its own beside the program (KdDiaryPrint.so) that is
// opened at the first print or printer set-up: the diary does not load Qt's printing library at
// start, where its gate and main window need none of it.
//
//   "印刷設定(&U)" ──N6Click──> pageSetup(): the page set-up dialog on the printer
//   "印刷(&P)" ──printPage──> choose(): the print dialog (or a test's chooser) ──> the window lays
//       the text out on sheets (PrintLayout.h) and paints them on device(), newPage() between them
//
// One printer lives as long as the window, and what the dialogs set on it holds for the next print.

#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace kd::diary {

class DiaryPrinter {
public:
    virtual ~DiaryPrinter() = default;
    // The page set-up dialog.
    virtual void pageSetup(QWidget* parent) = 0;
    // The print dialog, or chooser when one is given; false when the print is cancelled.
    virtual bool choose(QWidget* parent, const std::function<bool(QPrinter&)>& chooser) = 0;
    // What the sheets are painted on.
    virtual QPaintDevice* device() = 0;
    virtual bool newPage() = 0;
    // The sheets chosen in the print dialog, from 1; 0 and 0 for all of them.
    virtual int fromPage() const = 0;
    virtual int toPage() const = 0;
};

using DiaryPrinterFactory = DiaryPrinter* (*)();

// A new printer: from the factory given (a program with the printer built in, as the widget tests
// are), else from the module beside the program, opened at the first call. Throws kd::Error,
// with the module's path and the reason, when the module cannot be opened.
std::unique_ptr<DiaryPrinter> makeDiaryPrinter();
void setDiaryPrinterFactory(DiaryPrinterFactory factory);

// The module's file and the name of its factory, extern "C" DiaryPrinter* kdDiaryPrinter().
inline constexpr char kDiaryPrinterModule[] = "KdDiaryPrint.so";
inline constexpr char kDiaryPrinterFactory[] = "kdDiaryPrinter";

}  // namespace kd::diary
