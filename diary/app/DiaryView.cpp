// How the main window looks and where it is: layout, status bar panels, the editor's font and
// background, hiding to the notification area, help and about.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryMemo.h"
#include "FontDialog.h"
#include "HelpWindow.h"
#include "Picture.h"
#include "TKdDiary_gd.h"
#include "Services.h"
#include "TrayIcon.h"

#include <QFileInfo>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace kd::diary;

namespace {

QColor screenColor(ColorValue value, std::uint32_t fallbackRgb)
{
    return QColor(QRgb(0xFF000000u | toRgb(value, fallbackRgb)));
}

ColorValue storedColor(const QColor& c) { return fromRgb(c.rgb() & 0xFFFFFF); }

// The editor's font from the stored one, on top of base, applied as the keys are read: style,
// pitch, height, face, and the size last, which decides where it is a usable point size.
QFont toQFont(const EditorFont& stored, QFont f)
{
    f.setBold(stored.bold);
    f.setItalic(stored.italic);
    f.setUnderline(stored.underline);
    f.setStrikeOut(stored.strikeOut);
    const bool fixed = stored.pitch == FontPitch::Fixed;
    f.setFixedPitch(fixed);
    f.setStyleHint(fixed ? QFont::TypeWriter : QFont::AnyStyle);
    if (stored.hight != 0) f.setPixelSize(qAbs(stored.hight));
    if (!stored.name.isEmpty()) f.setFamily(stored.name);
    if (stored.size > 0 && stored.size < 1000) f.setPointSize(stored.size);
    return f;
}

// The size in points a font shows at: its point size, or the one its pixel size gives (a font
// read from a height alone has no point size of its own).
int shownPointSize(const QFont& f)
{
    return f.pointSize() > 0 ? f.pointSize() : QFontInfo(f).pointSize();
}

// The stored form of a font the user chose, with the text colour chosen with it; dpi turns its
// points into the character height when the font gives no pixel size.
EditorFont fromQFont(const QFont& f, ColorValue color, int dpi)
{
    EditorFont stored;
    stored.bold = f.bold();
    stored.italic = f.italic();
    stored.underline = f.underline();
    stored.strikeOut = f.strikeOut();
    stored.pitch = f.fixedPitch() ? FontPitch::Fixed : FontPitch::Default;
    stored.color = color;
    stored.size = shownPointSize(f) > 0 ? shownPointSize(f) : 9;
    stored.hight = -(f.pixelSize() > 0 ? f.pixelSize() : qRound(stored.size * dpi / 72.0));
    stored.name = f.family();
    return stored;
}

}  // namespace

// --- layout and status bar ----------------------------------------------------------------------

void TKdDiary_ma::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TKdDiary_ma::FormResize()
{
    if (!controlsBuilt_) return;
    const int w = width();
    if (subPageOpen_) {
        if (PageControl1->width() + 40 > w) {
            const int width = w / 10 * 7;
            Splitter1->setSizes({width, w - width});
        }
    }
    PageControl1Resize();
}

void TKdDiary_ma::buildStatusBar()
{
    // Seven panels, each showing a blank until it is first refreshed; the last one reaches to the
    // window's right edge.
    statusBar()->setSizeGripEnabled(false);
    const int widths[] = {80, 60, 60, 36, 36, 36, 50};
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(QStringLiteral(" "), statusBar());
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(widths[i]);
        StatusBar1.push_back(panel);
        statusBar()->addWidget(panel, i == 6 ? 1 : 0);
    }
}

// --- fonts and colours --------------------------------------------------------------------------

void TKdDiary_ma::fillFontNames()
{
    const QSignalBlocker block(ComboBox2);
    const QString text = ComboBox2->currentText();
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    ComboBox2->clear();
    ComboBox2->addItems(families);
    ComboBox2->setEditText(text);
}

void TKdDiary_ma::showFontInBoxes(const QString& family, int points)
{
    const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
    ComboBox2->setEditText(family);
    ComboBox3->setEditText(QString::number(points));
}

void TKdDiary_ma::applyFontSettings()
{
    QString problem;
    const EditorFont stored = store_.readFont(&problem);
    if (!problem.isEmpty()) kd::Application::showError(problem);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, screenColor(stored.color, 0x000000));
    Memo1->setPalette(pal);
    Memo1->setFont(toQFont(stored, Memo1->font()));
    showFontInBoxes(Memo1->font().family(), shownPointSize(Memo1->font()));
}

void TKdDiary_ma::applyBackground()
{
    QString problem;
    const ColorValue color = store_.readBackground(&problem);
    if (!problem.isEmpty()) kd::Application::showError(problem);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, screenColor(color, 0xFFFFFF));
    Memo1->setPalette(pal);
}

void TKdDiary_ma::ComboBox2Change()
{
    const QString name = ComboBox2->currentText().trimmed();
    if (name.isEmpty()) return;
    QFont f = Memo1->font();
    f.setFamily(name);
    Memo1->setFont(f);
    showFontInBoxes(f.family(), shownPointSize(f));
    Memo1->setFocus();
    store_.writeFontName(name);
}

void TKdDiary_ma::ComboBox3Change()
{
    const QString text = ComboBox3->currentText().trimmed();
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > 999) {
        kd::Application::showError(QStringLiteral("'%1' は有効な整数値ではありません").arg(text));
        return;
    }
    QFont f = Memo1->font();
    f.setPointSize(size);
    Memo1->setFont(f);
    const QSignalBlocker b2(ComboBox2);
    ComboBox2->setEditText(f.family());
    Memo1->setFocus();
    store_.writeFontSize(size);
}

void TKdDiary_ma::Font2Click()
{
    DiaryFontDialog dialog(Memo1->font(), Memo1->palette().color(QPalette::Text), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    const QColor color = dialog.selectedColor();
    Memo1->setFont(chosen);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, color);
    Memo1->setPalette(pal);
    const EditorFont stored = fromQFont(chosen, storedColor(color), Memo1->logicalDpiY());
    store_.writeFont(stored);
    showFontInBoxes(chosen.family(), stored.size);
}

void TKdDiary_ma::C1Click()
{
    const QColor chosen = QColorDialog::getColor(Memo1->palette().color(QPalette::Base), this,
                                                 QStringLiteral("背景色"));
    if (!chosen.isValid()) return;
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, chosen);
    Memo1->setPalette(pal);
    store_.writeBackground(storedColor(chosen));
}

// --- the notification area ----------------------------------------------------------------------

void TKdDiary_ma::buildTrayIcon()
{
    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->SetIcon(kd::pngIcon(store_.exeFolder() + QStringLiteral("tray.png")));
    TrayIcon1->SetAutoPopup(false);
    TrayIcon1->SetTipHelp(QStringLiteral("ゆらりん"));
    TrayIcon1->OnClick = [this](QObject*) { TrayIcon1Click(); };
    connect(TrayIcon1, &kd::TTrayIcon::dockedChanged, this, [this](bool docked) {
        if (docked || !TrayIcon1->Visible()) return;
        // The tray went away while the window hid in it: bring the window back, from the event
        // loop, where the error boundary covers what the restore reads and writes.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() && everShown_ && !closing_) TrayIcon1Click();
        });
    });
    TrayIcon1->Loaded();
}

bool TKdDiary_ma::trayShowsIcon(int waitMs)
{
    if (!TrayIcon1->Visible()) return false;
    if (TrayIcon1->isDocked()) return true;
    // Docking is asked of the tray and answered by it: give it a moment.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(TrayIcon1, &kd::TTrayIcon::dockedChanged, &loop, &QEventLoop::quit);
    timeout.start(waitMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return TrayIcon1->isDocked();
}

void TKdDiary_ma::T3Click()
{
    SaveCurrentPage();
    try {
        TrayIcon1->SetVisible(true);
    } catch (const kd::Error&) {
        // The notification area refused the icon: it stays invisible, as if no tray showed it.
    }
    if (!trayShowsIcon(1500)) {
        // No tray shows the icon: hiding now would leave the window out of reach.
        TrayIcon1->SetVisible(false);
        kd::showMessage(kd::Application::title(),
                        QStringLiteral("タスクトレイが見つからないため、しまうことができません。"),
                        kd::MessageIcon::Warning);
        return;
    }
    hide();
}

void TKdDiary_ma::TrayIcon1Click()
{
    TrayIcon1->SetVisible(false);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
    LoadCurrentPage();
}

// --- help and about -----------------------------------------------------------------------------

void TKdDiary_ma::Help2Click()
{
    if (!help_) help_ = new HelpWindow(this);
    // A help file put in the data folder is the one shown; the installed one lies beside the
    // program (the data folder holds the user's diary alone, and is theirs: an installer making it
    // would make it readable by everyone).
    const QString own = DataFolder + QStringLiteral("KdDiary.html");
    help_->showFile(QFileInfo(own).isFile() ? own : store_.exeFolder() + QStringLiteral("KdDiary.html"));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void TKdDiary_ma::About1Click()
{
    if (!aboutBox_) aboutBox_ = new TKdDiary_gd(store_.exeFolder(), this);
    aboutBox_->exec();
}
