// Text files and printing: "メモを開く" reads a text file into the page, "メモを保存" writes the
// page's text to one, a text file dropped on the window replaces the page's text (a picture file
// becomes its related picture while the sub-page is open, and is refused while it is closed), "印刷"
// prints the text and "印刷設定" sets the printer up. A file that is no text (it holds NUL bytes) is
// refused with a message; a text that replaces the page's can be taken back with the editor's
// undo. Each file command records the file in the page's [FileName] 1, which the status bar shows.
// Reading, writing and the print layout are in core/ (TextFile.h, PrintLayout.h).
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryMemo.h"
#include "DiaryPrinter.h"
#include "PrintLayout.h"
#include "Services.h"
#include "TextFile.h"

#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>

using namespace kd::diary;

namespace {

const char* const kYurarin = "ゆらりん";

QFileDialog* textFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title)
{
    auto* d = new QFileDialog(parent, title);
    d->setAcceptMode(mode);
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setOption(QFileDialog::DontConfirmOverwrite);  // the command asks in its own words
    d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d->setNameFilters({QStringLiteral("テキストファイル(.txt) (*.txt)"), QStringLiteral("すべてのファイル (*)")});
    d->setDefaultSuffix(QStringLiteral("txt"));
    return d;
}

// The printer's font, measured on the printer.
class PrinterFont : public PrintMeasure {
public:
    explicit PrinterFont(const QFontMetrics& fm) : fm_(fm) {}
    int textWidth(const QString& text) const override { return fm_.horizontalAdvance(text); }
    int textHeight(const QString&) const override { return fm_.height(); }

private:
    const QFontMetrics& fm_;
};

}  // namespace

// --- reading and writing text files -------------------------------------------------------------

void TKdDiary_ma::Open2Click() { openTextFile(); }
void TKdDiary_ma::Open1Click() { openTextFile(); }
void TKdDiary_ma::Save1Click() { saveTextFile(); }
void TKdDiary_ma::N2Click() { saveTextFile(); }

void TKdDiary_ma::openTextFile()
{
    if (!OpenDialog1)
        OpenDialog1 = textFileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("メモを開く"));
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) {
        showEditorAtTop();
        return;
    }
    const QString path = OpenDialog1->selectedFiles().first();
    // The file is read whole before the editor changes: a file that cannot be read, that is no
    // text or that is more than a page holds leaves the page as it was.
    TextFileRead read = readTextFile(path);
    switch (read.outcome) {
    case TextReadOutcome::NotFound:
        kd::showMessage(QString::fromUtf8(kYurarin), QStringLiteral("ファイルが見つかりません"));
        return;
    case TextReadOutcome::TooLarge:
        kd::showMessage(QString::fromUtf8(kYurarin), QStringLiteral("ファイルが開けないためキャンセルしました"));
        return;
    case TextReadOutcome::NotText:
        refuseNonText(path);
        return;
    case TextReadOutcome::Failed:
        throw kd::Error(QStringLiteral("ファイル %1 を読み込めません。\n%2")
                            .arg(QDir::toNativeSeparators(path), read.error));
    case TextReadOutcome::Read:
        break;
    }
    // The text stands in the editor only; it reaches the page file with the next save, and the
    // editor's undo brings back what the page held.
    Memo1->replaceText(std::move(read.text), read.lines);
    UpdateCommands();
    store_.writePageSource(PageControl1->tabText(activeTab_), path);
    showEditorAtTop();
}

void TKdDiary_ma::refuseNonText(const QString& path)
{
    kd::showMessage(QString::fromUtf8(kYurarin),
                    QStringLiteral("%1 はテキストファイルではないため、ページに読み込めません。")
                        .arg(QDir::toNativeSeparators(path)),
                    kd::MessageIcon::Warning);
}

void TKdDiary_ma::showEditorAtTop()
{
    Memo1->show();
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
    Memo1->setFocus();
    ShowSourcePath();
}

void TKdDiary_ma::saveTextFile()
{
    const QString name = PageControl1->tabText(activeTab_);
    const SourceSplit source = splitSourcePath(store_.pageSource(name));
    if (!SaveDialog1)
        SaveDialog1 = textFileDialog(this, QFileDialog::AcceptSave, QStringLiteral("メモを保存"));
    if (!source.folder.isEmpty()) SaveDialog1->setDirectory(source.folder);
    SaveDialog1->selectFile(source.name);
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) {
        ShowSourcePath();
        return;
    }
    const QString path = SaveDialog1->selectedFiles().first();
    if (QFileInfo::exists(path)
        && kd::services().messages->show(QStringLiteral("Daduz Udir"),
                                         QStringLiteral("ファイルが存在します、上書きしますか？"),
                                         kd::MessageIcon::None, kd::MessageButtons::YesNo,
                                         kd::Answer::No)
               != kd::Answer::Yes) {
        ShowSourcePath();
        return;
    }
    const TextFileWrite written = writeTextFile(path, textToLines(Memo1->toPlainText()));
    if (!written.ok) throw kd::Error(written.error);
    if (!written.unencodable.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("保存できない文字 %1 は「?」に置き換えて書き出しました").arg(written.unencodable),
            10000);
    store_.writePageSource(name, path);
    ShowSourcePath();
}

// --- files dropped on the window ----------------------------------------------------------------

void TKdDiary_ma::setUpDrops()
{
    // A file dropped anywhere on the window is the window's: on the editor, which hands it on
    // (text dragged within the editor stays the editor's), and on the parts of the window that
    // take no drop themselves.
    connect(Memo1, &DiaryMemo::filesDropped, this, [this](const QStringList& paths) { WMDropFiles(paths); });
    setAcceptDrops(true);
    hook(this, [this](QEvent* e) {
        if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(e);
        const QStringList paths = DiaryMemo::localFiles(drop->mimeData());
        if (paths.isEmpty()) return false;
        // Only a page that the editor holds takes a file.
        if (!everShown_ || closing_ || Memo1->isReadOnly() || activeTab_ < 0) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (e->type() == QEvent::Drop) WMDropFiles(paths);
        return true;
    });
}

void TKdDiary_ma::WMDropFiles(const QStringList& paths)
{
    if (paths.isEmpty() || activeTab_ < 0 || Memo1->isReadOnly()) return;
    const QString path = paths.first();  // the others of the same drop are not taken
    if (hasPictureExtension(path)) {
        if (!subPageOpen_) {
            // A picture is no text: it becomes a page's related picture on the open sub-page.
            kd::showMessage(QString::fromUtf8(kYurarin),
                            QStringLiteral("画像ファイルはページの本文には読み込めません。\n"
                                           "サブページを開いてからドロップすると、関連画像になります。"),
                            kd::MessageIcon::Warning);
            return;
        }
        SetRelatedPicture(path);  // as a chosen picture (DiaryPicture.cpp)
    } else {
        TextFileRead read = readTextFile(path);
        switch (read.outcome) {
        case TextReadOutcome::NotFound:
        case TextReadOutcome::Failed:
            throw kd::Error(QStringLiteral("ファイル %1 を読み込めません。%2")
                                .arg(QDir::toNativeSeparators(path),
                                     read.error.isEmpty() ? QString() : QStringLiteral("\n") + read.error));
        case TextReadOutcome::TooLarge:
            kd::showMessage(QString::fromUtf8(kYurarin), QStringLiteral("ファイルが開けないためキャンセルしました"));
            return;
        case TextReadOutcome::NotText:
            refuseNonText(path);
            return;
        case TextReadOutcome::Read:
            break;
        }
        Memo1->replaceText(std::move(read.text), read.lines);  // the editor's undo brings back what the page held
        UpdateCommands();
    }
    store_.writePageSource(PageControl1->tabText(activeTab_), path);
    ShowSourcePath();
}

// --- printing -----------------------------------------------------------------------------------

void TKdDiary_ma::Print1Click() { printPage(); }
void TKdDiary_ma::ToolButton9Click() { printPage(); }

void TKdDiary_ma::N6Click()
{
    if (!Printer1) Printer1 = makeDiaryPrinter();
    Printer1->pageSetup(this);
}

void TKdDiary_ma::printPage()
{
    if (!Printer1) Printer1 = makeDiaryPrinter();
    DiaryPrinter& printer = *Printer1;
    const bool chosen = printer.choose(this, PrintDialog1);
    if (!chosen) return;

    // The tab strip and the date picker are hidden while the job runs, and come back whatever
    // happens to it.
    struct Hidden {
        QWidget* tabs;
        QWidget* picker;
        QSplitter* splitter;
        QList<int> sizes;  // the tab strip comes back as wide as it was beside the sub-page
        ~Hidden()
        {
            tabs->show();
            picker->show();
            splitter->setSizes(sizes);
        }
    } hidden{PageControl1, DateTimePicker1, Splitter1, Splitter1->sizes()};
    PageControl1->hide();
    DateTimePicker1->hide();

    // The editor's face, size, style and colour; a size given in pixels is taken at the screen's
    // resolution, so that the printed text is as large as the text on the screen.
    QFont font = Memo1->font();
    if (font.pointSize() <= 0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / Memo1->logicalDpiY());

    QPaintDevice* sheets = printer.device();
    QPainter painter;
    if (!painter.begin(sheets)) throw kd::Error(QStringLiteral("印刷を始められませんでした。"));
    painter.setFont(font);
    painter.setPen(Memo1->palette().color(QPalette::Text));
    const QFontMetrics fm(painter.font(), sheets);
    const PrinterFont measure(fm);
    const PrintArea area{sheets->width(), sheets->height(), fm.lineSpacing(), fm.averageCharWidth()};
    const PrintLayout layout = layOutPrint(textToLines(Memo1->toPlainText()), measure, area);

    // The sheets the print dialog's page range names, all when it names none.
    int first = 0, last = layout.sheets - 1;
    if (printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = qMin(last, printer.toPage() - 1);
    }
    int sheet = first;
    for (const PrintedPiece& piece : layout.pieces) {
        if (piece.sheet < first || piece.sheet > last) continue;
        for (; sheet < piece.sheet; ++sheet)
            if (!printer.newPage()) throw kd::Error(QStringLiteral("印刷できませんでした。"));
        painter.drawText(QPoint(piece.x, piece.y + fm.ascent()), piece.text);
    }
    for (; sheet < last; ++sheet)
        if (!printer.newPage()) throw kd::Error(QStringLiteral("印刷できませんでした。"));
    if (!painter.end()) throw kd::Error(QStringLiteral("印刷できませんでした。"));
}
