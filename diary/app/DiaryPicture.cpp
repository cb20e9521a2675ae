// The sub-page beside the page area, opened and closed by its command, and its first tab: the
// related picture of the page shown, with its menu (choose, remove, fit or actual size).
#include "TKdDiary_ma.h"

#include "Application.h"
#include "ColorText.h"
#include "DiaryMemo.h"
#include "RelatedPicture.h"
#include "Services.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTabWidget>

namespace {

PictureLabel* pictureOf(QLabel* label) { return static_cast<PictureLabel*>(label); }

// The chooser's filters: what the list shows, and the patterns it lists files by.
struct PictureFilter {
    const char* shown;
    const char* patterns;
};
const PictureFilter kPictureFilters[] = {
    {"すべてのファイル (*.jpg;*.jpeg;*.bmp,*.ico;*.emf;*.wmf)", "*.jpg *.jpeg *.bmp *.ico *.emf *.wmf"},
    {"JPEG イメージファイル (*.jpg)", "*.jpg"},
    {"JPEG イメージファイル (*.jpeg)", "*.jpeg"},
    {"ビットマップ (*.bmp)", "*.bmp"},
    {"アイコン (*.ico)", "*.ico"},
    {"エンハンス メタファイル (*.emf)", "*.emf"},
    {"メタファイル (*.wmf)", "*.wmf"},
};

// The chooser: a file dialog with a preview of the picture under the cursor beside its list.
class PictureChooser : public QFileDialog {
public:
    explicit PictureChooser(QWidget* parent) : QFileDialog(parent, QStringLiteral("関連画像を開く"))
    {
        setObjectName(QStringLiteral("OpenPictureDialog1"));
        setOption(QFileDialog::DontUseNativeDialog);
        // Each filter is its text followed by its patterns; the dialog shows the text alone.
        setOption(QFileDialog::HideNameFilterDetails);
        QStringList filters;
        for (const PictureFilter& f : kPictureFilters)
            filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.shown), QString::fromLatin1(f.patterns));
        setNameFilters(filters);
        setFileMode(QFileDialog::ExistingFile);

        preview_ = new QLabel(this);
        preview_->setObjectName(QStringLiteral("Preview"));
        preview_->setFixedSize(160, 160);
        preview_->setAlignment(Qt::AlignCenter);
        preview_->setFrameShape(QFrame::StyledPanel);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
        connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { showPreview(path); });
    }

private:
    void showPreview(const QString& path)
    {
        const RelatedPicture picture = QFileInfo(path).isFile() ? loadRelatedPicture(path) : RelatedPicture{};
        if (picture.image.isNull()) {
            preview_->clear();
            return;
        }
        const QImage small = picture.image.width() > preview_->width() || picture.image.height() > preview_->height()
                                 ? picture.image.scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : picture.image;
        preview_->setPixmap(QPixmap::fromImage(small));
    }

    QLabel* preview_;
};

}  // namespace

void TKdDiary_ma::buildSubPage()
{
    PageControl2 = new QTabWidget(Splitter1);
    PageControl2->setAccessibleName(QStringLiteral("PageControl2"));

    TabSheet2 = new QWidget;
    ScrollBox1 = new QScrollArea(TabSheet2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // The scroll box's background: the system's grey-text colour.
    QPalette grey = ScrollBox1->palette();
    grey.setColor(QPalette::Window, QColor(QRgb(0xFF000000u | kd::diary::toRgb(kd::diary::kSystemColorBase | 17, 0x808080))));
    ScrollBox1->setPalette(grey);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    auto* picture = new PictureLabel;
    Image1 = picture;
    Image1->setAccessibleName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    auto* fill = new QGridLayout(TabSheet2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ScrollBox1);
    PageControl2->addTab(TabSheet2, QStringLiteral("関連画像"));

    PopupMenu4 = new QMenu(this);
    auto add = [this](const char* name, const char* caption, void (TKdDiary_ma::*handler)()) {
        QAction* a = PopupMenu4->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    add("Open3", "開く(&O)", &TKdDiary_ma::Open3Click);
    PopupMenu4->addSeparator();
    add("N39", "画像を削除(&D)", &TKdDiary_ma::N39Click);
    PopupMenu4->addSeparator();
    QAction* w2 = add("W2", "画像サイズをエリアに合わせる(&W)", &TKdDiary_ma::W2Click);
    QAction* a2 = add("A2", "画像サイズをそのまま表示(&A)", &TKdDiary_ma::A2Click);
    PopupMenu4->addSeparator();
    w2->setCheckable(true);
    a2->setCheckable(true);
    a2->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(TabSheet2), ScrollBox1->viewport(), static_cast<QWidget*>(Image1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu4->popup(w->mapToGlobal(at)); });
    }

    buildIndexTab();
    PageControl2->hide();
}

// --- opening and closing the sub-page -------------------------------------------------------------

void TKdDiary_ma::N34Click()
{
    QAction* item = command(QStringLiteral("N34"));
    const int w = width();
    if (subPageOpen_) {
        subPageOpen_ = false;
        PageControl2->hide();
        Splitter1->setSizes({w, 0});
        Splitter1->handle(1)->setEnabled(false);
        item->setText(QStringLiteral("サブページを開く(&R)"));
    } else {
        subPageOpen_ = true;
        PageControl2->show();
        const int pages = w / 10 * 7;
        Splitter1->setSizes({pages, w - pages});
        Splitter1->handle(1)->setEnabled(true);
        item->setText(QStringLiteral("サブページを閉じる(&R)"));
    }
    PageControl1Resize();
}

// --- the related picture ------------------------------------------------------------------------

void TKdDiary_ma::Open3Click()
{
    OpenRelatedPicture();
    Memo1->setFocus();
}

void TKdDiary_ma::OpenRelatedPicture()
{
    PictureChooser chooser(this);
    if (!PicturePath.isEmpty()) chooser.setDirectory(QFileInfo(PicturePath).absolutePath());
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    SetRelatedPicture(chooser.selectedFiles().first());
}

void TKdDiary_ma::SetRelatedPicture(const QString& path)
{
    const RelatedPicture picture = loadRelatedPicture(path);
    if (picture.image.isNull()) throw kd::Error(picture.error);
    Image1->setPixmap(QPixmap::fromImage(picture.image));
    PicturePath = path;
}

void TKdDiary_ma::N39Click()
{
    Image1->clear();
    PicturePath.clear();
}

void TKdDiary_ma::W2Click()
{
    pictureOf(Image1)->setFit(true);
    for (QAction* a : PopupMenu4->actions()) {
        if (a->objectName() == QLatin1String("W2")) a->setChecked(true);
        if (a->objectName() == QLatin1String("A2")) a->setChecked(false);
    }
}

void TKdDiary_ma::A2Click()
{
    pictureOf(Image1)->setFit(false);
    for (QAction* a : PopupMenu4->actions()) {
        if (a->objectName() == QLatin1String("W2")) a->setChecked(false);
        if (a->objectName() == QLatin1String("A2")) a->setChecked(true);
    }
}

void TKdDiary_ma::LoadRelatedPicture()
{
    // A page without a picture shows the placeholder. A picture file that is gone (or is no file
    // one can read) loses its link at the next save, with a message; a file that is there but
    // cannot be drawn here keeps its link and shows the placeholder, with a notice.
    if (PicturePath.isEmpty()) {
        showPicture(store_.placeholderPath(), true);
        return;
    }
    const RelatedPicture picture = loadRelatedPicture(PicturePath);
    switch (picture.failure) {
    case RelatedPicture::Failure::None:
        Image1->setPixmap(QPixmap::fromImage(picture.image));
        break;
    case RelatedPicture::Failure::Missing: {
        // Told once for a page, also when the page is loaded twice in a row (as showing the
        // window does) before its next save has dropped the link.
        const QString told = store_.pageListPath() + QLatin1Char('|') + PageControl1->tabText(activeTab_)
                             + QLatin1Char('|') + PicturePath;
        if (told != missingPicture_)
            kd::showMessage(QStringLiteral("ゆらりん"), QStringLiteral("関連画像ファイルが見つかりません\r\n関連付けを削除します"));
        missingPicture_ = told;
        Image1->clear();
        PicturePath.clear();
        break;
    }
    case RelatedPicture::Failure::Undrawable:
        showPicture(store_.placeholderPath(), true);
        statusBar()->showMessage(
            QStringLiteral("関連画像 %1 はここでは表示できないため、代わりの画像を表示しています（関連付けはそのままです）")
                .arg(QDir::toNativeSeparators(PicturePath)),
            10000);
        break;
    }
}
