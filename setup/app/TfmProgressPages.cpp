/*
 * Runs the install and uninstall routines behind their progress pages and paints the backdrop that
 * fills the screen. Showing a page starts its timer, the timer calls tmStartTimer, and that runs
 * the whole routine in one call, with View as the routine's way to report. View only stores what
 * it is told until flush, and its processMessages serves the event loop, so FormClose can run in
 * the middle of tmStartTimer and again from the Close at its end. Both routines share the flag
 * Forms().RoutineRunning, which is down again before that last Close.
 */
#include "TfmProgressPages.h"

#include "Application.h"
#include "Backdrop.h"
#include "Helpers.h"
#include "Install.h"
#include "InstallerOption.h"
#include "Picture.h"
#include "SetupForms.h"
#include "TImage.h"
#include "TfmMenu.h"
#include "Uninstall.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <climits>

using namespace kd::setup;

namespace {

// Marks a routine as running for as long as it lives.
class RoutineScope {
public:
    // The flag is a plain bool, not a count, so two scopes must not overlap: the end of the inner
    // one would clear it while the outer routine still runs.
    RoutineScope() { Forms().RoutineRunning = true; }
    // Being a destructor, this also clears the flag when the routine leaves by an exception.
    ~RoutineScope() { Forms().RoutineRunning = false; }
};

QFont boldFormFont()
{
    QFont f = kd::formFont();
    f.setBold(true);
    return f;
}

// Qt has no primary screen when no display is connected; 1024 x 768 then keeps the callers'
// arithmetic away from a null pointer.
QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// The result borrows the pixels of image, which must outlive it and hold three bytes per pixel.
// The row step comes from bytesPerLine because QImage pads its rows to four bytes, so it can
// exceed 3 · width.
Bitmap24 scanLines(QImage& image)
{
    return Bitmap24{image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

// text as label shows it: a line wider than the label is cut in its middle, so that a long file
// name keeps its beginning and its end (its extension) in view.
QString fitted(const QLabel& label, const QString& text)
{
    const QFontMetrics metrics(label.font());
    const int width = label.contentsRect().width();
    // Each line is cut on its own, so the line breaks survive and a short line stays whole beside
    // a long one.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideMiddle, width);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// --- the routines' label and bar -------------------------------------------------------------

void PageProgressView::setStatusText(const QString& text)
{
    // Nothing is drawn here; a text replaced before the next flush is never seen, which keeps
    // frequent reports cheap.
    text_ = text;
    pending_ = true;
}

void PageProgressView::setProgress(qint64 maximum, qint64 position)
{
    // Both counts are halved together until the maximum fits an int, so their ratio stays. A
    // maximum of 5,000,000,000 needs shift 2 and becomes 1,250,000,000; a position of
    // 2,500,000,000 becomes 625,000,000, still half.
    int shift = 0;
    while ((maximum >> shift) > INT_MAX) ++shift;
    maximum_ = int(maximum >> shift);
    // The clamp comes before the narrowing, so a position past the end gives a full bar. The inner
    // max keeps the upper bound from falling below 0, which std::clamp does not allow.
    value_ = int(std::clamp<qint64>(position, 0, std::max<qint64>(maximum, 0)) >> shift);
    // A range of 0 to 0 would turn QProgressBar into its moving busy display; 0 of 1 shows an
    // empty bar.
    if (maximum_ <= 0) {
        maximum_ = 1;
        value_ = 0;
    }
    pending_ = true;
}

void PageProgressView::flush()
{
    if (!pending_) return;
    pending_ = false;
    const QString shown = fitted(*label_, text_);
    if (label_->text() != shown) label_->setText(shown);
    // The range goes before the value, because QProgressBar ignores a value outside its current
    // range.
    if (bar_->maximum() != maximum_) bar_->setRange(0, maximum_);
    if (bar_->value() != value_) bar_->setValue(value_);
}

void PageProgressView::processMessages()
{
    // The timer is invalid until the first call has served, so that call is never skipped. A
    // skipped call loses nothing: pending_ stays set for a later flush.
    if (served_.isValid() && served_.elapsed() < kServeEveryMs) return;
    flush();
    // Handlers run inside this call, the page's FormClose among them, so a routine must expect its
    // cancel request to change here.
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not count towards the next interval.
    served_.start();
}

// --- the note --------------------------------------------------------------------------------

TfmInstallReadyMsg::TfmInstallReadyMsg()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("状況"));
    setFont(kd::formFont());
    setFixedSize(240, 57);
    StaticText1 = new QLabel(QStringLiteral("インストールの準備をしています."), this);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setFont(boldFormFont());
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setGeometry(0, 0, width(), height());
}

void TfmInstallReadyMsg::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centred anew at each show; on 1024 x 768 the 240 x 57 note lands at (392, 355).
    const QSize s = screenSize();
    move((s.width() - width()) / 2, (s.height() - height()) / 2);
}

// --- the progress pages ----------------------------------------------------------------------

TfmProgressPage::TfmProgressPage(const QString& caption, QSize designSize, const QString& status,
                                 QRect statusRect, QPoint barAt, QPoint cancelAt)
    : TSetupPage(caption, designSize), View(lbStatus = new QLabel(this), pbBar = new QProgressBar(this))
{
    // lbStatus and pbBar already exist here: the initializer of View makes them, since it needs
    // both pointers.
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus->setFont(boldFormFont());
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->setGeometry(statusRect);
    lbStatus->setText(status);
    pbBar->setGeometry(barAt.x(), barAt.y(), 253, 16);
    pbBar->setRange(0, 100);
    pbBar->setValue(0);
    pbBar->setTextVisible(false);
    btCancel = MakeButton(QStringLiteral("キャンセル"), cancelAt.x(), cancelAt.y());
    connect(btCancel, &QPushButton::clicked, this, [this] { Close(); });
    tmStart = new QTimer(this);
    tmStart->setSingleShot(true);
    tmStart->setInterval(500);
    // tmStartTimer is pure virtual in this class, so it is called from the timer, which FormShow
    // starts, and not from the constructor.
    connect(tmStart, &QTimer::timeout, this, [this] { tmStartTimer(); });
}

void TfmProgressPage::FormShow() { tmStart->start(); }

bool TfmProgressPage::event(QEvent* e)
{
    // A message box of the routine opens over the page: it shows the step the box is about.
    if (e->type() == QEvent::WindowBlocked) View.flush();
    return TSetupPage::event(e);
}

TfmInstallProgress::TfmInstallProgress()
    : TfmProgressPage(QStringLiteral("進行状況"), QSize(280, 130), QStringLiteral("インストールを開始します."),
                      QRect(12, 12, 249, 33), QPoint(8, 48), QPoint(100, 72))
{
}

void TfmInstallProgress::tmStartTimer()
{
    tmStart->stop();
    {
        // The inner block ends the scope before Close, so the flag is down when the menu returns
        // after a full run. After a cancel the menu is back earlier, while the flag is still up.
        RoutineScope running;
        RunInstall(Engine, InstallerOption(), View);
        // The last report may have fallen inside the serving interval and would otherwise stay
        // unseen.
        View.flush();
        if (IsInstalled(Engine, InstallerOption())) OpenAfterInstall();
    }
    Close();
}

// name serves the messages only; the path is built from the whole AfterOpen. Without
// AfterOpenDialog the file opens unasked, and with it any answer but Ok opens nothing.
void TfmInstallProgress::OpenAfterInstall()
{
    const QInstallerOption& option = InstallerOption();
    if (option.AfterOpen.isEmpty()) return;
    const QString name = ExtractFileNameMbcs(option.AfterOpen);
    if (option.AfterOpenDialog) {
        const QString q = option.AfterOpenDialogMsg.isEmpty() ? name + QStringLiteral(" を開きますか？")
                                                              : option.AfterOpenDialogMsg;
        if (ShowMessage(q, Caption::Question, kd::MessageButtons::OkCancel) != kd::Answer::Ok) return;
    }
    // A file beside the setup program, not one of the install.
    const QString file = Forms().ProgramFolder() + option.AfterOpen;
    if (QFileInfo::exists(file))
        OpenWithShell(file);
    else
        ShowMessage(name + QStringLiteral(" が見つかりません.\nインストーラの設定に誤りがあります."), Caption::Error);
}

void TfmInstallProgress::FormClose()
{
    // Closed before its routine started: it does not start at all (the routine would clear the
    // request at its start and run behind the menu).
    tmStart->stop();
    // This also sets the request after a finished run; the next routine clears it when it starts.
    RequestCancel(Engine);
    Forms().fmMenu->show();
    Forms().fmInstallBack->hide();
}

TfmUninstallProgress::TfmUninstallProgress()
    : TfmProgressPage(QStringLiteral("進行状況"), QSize(279, 117), QStringLiteral("アンインストールを開始します."),
                      QRect(8, 12, 253, 14), QPoint(8, 32), QPoint(100, 60))
{
}

void TfmUninstallProgress::tmStartTimer()
{
    tmStart->stop();
    {
        RoutineScope running;
        RunUninstall(Engine, InstallerOption(), View);
        View.flush();
    }
    Close();
}

// Follows the install page's handler, but has no backdrop to hide.
void TfmUninstallProgress::FormClose()
{
    tmStart->stop();
    RequestCancel(Engine);
    Forms().fmMenu->show();
}

// --- the backdrop ----------------------------------------------------------------------------

TfmInstallBack::TfmInstallBack() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Setup"));
    imBack = new kd::TImage(this);
    QFont title = kd::formFont();
    title.setPixelSize(29);
    title.setBold(true);
    title.setItalic(true);
    lbTitleShadow = new QLabel(this);
    lbTitle = new QLabel(this);  // made after the shadow, so it lies above it
    const std::pair<QLabel*, QPoint> titles[] = {{lbTitleShadow, QPoint(30, 30)}, {lbTitle, QPoint(28, 28)}};
    // The shadow stands two pixels right of and below the title.
    for (const auto& [label, at] : titles) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(title);
        label->move(at);
    }
    QPalette black = lbTitleShadow->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lbTitleShadow->setPalette(black);
    QPalette white = lbTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lbTitle->setPalette(white);
}

void TfmInstallBack::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // needs no new picture.
    if (!e->spontaneous()) FormShow();
}

// Rebuilds everything at each show, so a changed screen size or picture file takes effect.
void TfmInstallBack::FormShow()
{
    const QSize screen = screenSize();
    const int W = screen.width(), H = screen.height();
    setGeometry(0, 0, W, H);
    imBack->setGeometry(0, 0, W, H);

    // QImage leaves new pixels uninitialised, so each branch below has to cover the whole canvas.
    QImage canvas(W, H, QImage::Format_RGB32);
    QImage picture;
    const QString file = Forms().FileBeside(QStringLiteral("SetupBk.jpg"));
    // A file that cannot be decoded is as good as none: the gradient with the title.
    if (QFileInfo(file).isFile()) picture = kd::loadPicture(file).image;
    QString title;
    if (!picture.isNull()) {
        // p ends with this block, before canvas is handed to imBack.
        QPainter p(&canvas);
        if (InstallerOption().WallStretch) {
            // StretchBilinear needs three bytes per pixel and the same channel order on both
            // sides.
            QImage source = picture.convertToFormat(QImage::Format_BGR888);
            const FitPlacement fit = FitPicture(source.width(), source.height(), W, H);
            canvas.fill(Qt::black);
            // A very flat picture can shrink to nothing: 4000 x 1 on a screen 1024 wide gets
            // height 1024 / 4000 = 0, and the canvas stays black.
            if (fit.width > 0 && fit.height > 0) {
                QImage fitted(fit.width, fit.height, QImage::Format_BGR888);
                StretchBilinear(scanLines(source), scanLines(fitted));
                p.drawImage(fit.x, fit.y, fitted);
            }
        } else {
            const int columns = TileCount(picture.width(), W), rows = TileCount(picture.height(), H);
            for (int col = 0; col < columns; ++col)
                for (int row = 0; row < rows; ++row)
                    p.drawImage(col * picture.width(), row * picture.height(), picture);
        }
    } else {
        for (int y = 0; y < H; ++y) {
            const QRgb colour = qRgb(0, 0, GradientBlue(y, H));
            // Format_RGB32 stores one 32-bit QRgb per pixel, which is what allows this cast.
            auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            std::fill(line, line + W, colour);
        }
        title = InstallerOption().SoftName + QLatin1Char(' ');
    }
    imBack->SetPicture(canvas);
    // With a picture the title is empty, which also clears a text left by an earlier show.
    for (QLabel* label : {lbTitleShadow, lbTitle}) {
        label->setText(title);
        label->adjustSize();
        label->raise();
    }
    lbTitle->raise();
}
