/*
 * Builds the information and destination pages and moves the user between menu, pages and install.
 * Both pages use one flag, CloseToMenu: FormShow sets it, one button clears it just before Close,
 * and FormClose reads it to choose the next form, so any other way out leads to the menu. The
 * destination page keeps the chosen folder in the shared InstallerOption and recomputes the space
 * state whenever that folder changes. Starting the install bypasses FormClose by hiding the page.
 */
#include "TfmInstallPages.h"

#include "Cp932.h"
#include "Engine.h"
#include "Helpers.h"
#include "Install.h"
#include "InstallerOption.h"
#include "SetupForms.h"
#include "TfmMenu.h"
#include "TfmProgressPages.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kd::setup;

namespace {

// Plain text keeps Qt from reading markup into the string. There is no layout, so the label must
// be sized to its text here.
QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Takes its width from the parent, which must have its final size by now: a 352 pixel wide page
// gives a line of 336 with 8 free on each side.
QFrame* bevel(QWidget* parent, int y)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    f->setGeometry(8, y, parent->width() - 16, 2);
    return f;
}

// The ".MSG" text: code page 932 lines; an unreadable file shows nothing.
QString readMessageText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text = kd::cp932::decode(f.readAll());
    // The file is opened without text mode, so its line ends arrive unchanged and are reduced to
    // single newlines here.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

}  // namespace

// --- information page ------------------------------------------------------------------------

TfmInstallInfo::TfmInstallInfo() : TSetupPage(QStringLiteral("インフォメーション"), QSize(360, 240))
{
    lbInfo = label(this, QString(), 24, 8);
    mmInfo = new QPlainTextEdit(this);
    mmInfo->setGeometry(20, 44, 309, 117);
    mmInfo->setReadOnly(true);
    mmInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette face = mmInfo->palette();
    // The text area takes the button colour as its background, which marks it as not editable.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    mmInfo->setPalette(face);
    Bevel1 = bevel(this, 172);
    btBefore = MakeButton(QStringLiteral("< 戻る(&P)"), 104, 182);
    btNext = MakeButton(QStringLiteral("次へ(&N) >"), 180, 182);
    btNext->setDefault(true);
    btCancel = MakeButton(QStringLiteral("キャンセル"), 268, 182);
    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btBefore, &QPushButton::clicked, this, [this] { Close(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfmInstallInfo::FormShow()
{
    lbInfo->setText(QStringLiteral("インストールを開始します.\n他のアプリケーションをすべて終了させてください."));
    // The label was made with an empty text, so it has to be sized again once it has one.
    lbInfo->adjustSize();
    mmInfo->setPlainText(readMessageText(Forms().MsgFile()));
    // Set again at each show, because an earlier press of Next left it false.
    CloseToMenu = true;
    btNext->setFocus();
}

void TfmInstallInfo::btNextClick()
{
    // Must be cleared before Close, which runs FormClose before it returns.
    CloseToMenu = false;
    Close();
}

void TfmInstallInfo::FormClose()
{
    if (!CloseToMenu) {
        Forms().fmBrouse->show();
    } else {
        // The menu is shown before the backdrop is hidden, so the bare desktop does not appear
        // between them.
        Forms().fmMenu->show();
        Forms().fmInstallBack->hide();
    }
}

// --- destination page ------------------------------------------------------------------------

TfmBrouse::TfmBrouse() : TSetupPage(QStringLiteral("インストール先"), QSize(360, 240))
{
    StaticText1 = new QLabel(QStringLiteral("インストール先を指定して[開始]をクリックしてください."), this);
    StaticText1->setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setGeometry(8, 24, width() - 16, 20);

    edDstFolderNameLabel = label(this, QStringLiteral("インストール先フォルダ名"), 20, 66);
    edDstFolderName = new QLineEdit(this);
    edDstFolderName->setGeometry(20, 84, 253, 21);
    // Lets eventFilter see when the edit loses the focus, without a subclass of QLineEdit.
    edDstFolderName->installEventFilter(this);
    edDstFolderNameLabel->setBuddy(edDstFolderName);
    btBrouse = MakeButton(QStringLiteral("参照...(&B)"), 280, 82);
    btBrouse->resize(65, 25);

    QFont fixed(QStringLiteral("ＭＳ ゴシック"));
    fixed.setPixelSize(12);
    lbNeedSize = label(this, QStringLiteral("必要容量："), 48, 120);
    lbFreeSize = label(this, QStringLiteral("空き容量："), 48, 140);
    // These labels get their texts later and are not resized then, so they are given a fixed 280 x
    // 16 that leaves room for the figures.
    for (QLabel* l : {lbNeedSize, lbFreeSize}) {
        l->setFont(fixed);
        l->resize(280, 16);
    }

    Bevel1 = bevel(this, 172);
    btBefore = MakeButton(QStringLiteral("< 戻る(&P)"), 104, 182);
    btNext = MakeButton(QStringLiteral("開始(&S)"), 180, 182);
    btNext->setDefault(true);
    btCancel = MakeButton(QStringLiteral("キャンセル"), 268, 182);

    // The tab order starts at the start button, where FormShow puts the focus, then goes to
    // browse, back, the folder edit and cancel.
    setTabOrder(btNext, btBrouse);
    setTabOrder(btBrouse, btBefore);
    setTabOrder(btBefore, edDstFolderName);
    setTabOrder(edDstFolderName, btCancel);

    connect(btBrouse, &QPushButton::clicked, this, [this] { btBrouseClick(); });
    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btBefore, &QPushButton::clicked, this, [this] { btBeforeClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { Close(); });
}

// Each show starts again from the default folder, also when the user comes back from the
// information page, so a folder chosen earlier is dropped.
void TfmBrouse::FormShow()
{
    QInstallerOption& option = InstallerOption();
    // Only a starting value: UpdateSpaceLabels below replaces it with the state of the default
    // folder.
    SpaceState = SpaceShort;
    option.DstFolder = GetDefaultInstallRoot() + option.DstSubFolder;
    edDstFolderName->setText(option.DstFolder);
    UpdateSpaceLabels(option.DstFolder, option.TotalSize, lbFreeSize, lbNeedSize);
    CloseToMenu = true;
    btNext->setFocus();
}

void TfmBrouse::UpdateSpaceLabels(const QString& path, quint64 need, QLabel* freeLabel, QLabel* needLabel)
{
    const QInstallerOption& option = InstallerOption();
    // The standalone uninstaller takes space of its own, so its size is counted, but only when the
    // options ask for it.
    const qint64 uninstaller = option.StandAloneUninstUse ? UninstallerProgram().size() : 0;
    const SpaceLabels labels = kd::setup::UpdateSpaceLabels(path, need, uninstaller, DiskFree);
    // Kept for btNextClick, which decides by this state whether the install may start.
    SpaceState = labels.state;
    for (QLabel* l : {freeLabel, needLabel}) {
        QPalette p = l->palette();
        // The normal colour is taken from the page and not from the label, whose own palette may
        // still hold the red of an earlier call.
        p.setColor(QPalette::WindowText, labels.red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        l->setPalette(p);
    }
    freeLabel->setText(labels.freeText);
    needLabel->setText(labels.needText);
}

void TfmBrouse::btBrouseClick()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("インストール先を選択してください."), QString(), QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled; the folder and the labels stay as they are.
    if (chosen.isEmpty()) return;
    QInstallerOption& option = InstallerOption();
    // The product's subfolder is added to the chosen folder: "/opt" with a subfolder "Demo/App"
    // gives "/opt/Demo/App".
    option.DstFolder = AddTrailingDelimiter(chosen) + option.DstSubFolder;
    edDstFolderName->setText(option.DstFolder);
    UpdateSpaceLabels(option.DstFolder, option.TotalSize, lbFreeSize, lbNeedSize);
}

bool TfmBrouse::eventFilter(QObject* o, QEvent* e)
{
    // Only watches: the event still goes on to the base class and the edit, which needs it to drop
    // its cursor.
    if (o == edDstFolderName && e->type() == QEvent::FocusOut) edDstFolderNameExit();
    return TSetupPage::eventFilter(o, e);
}

// Takes the typed text as the complete install folder. Unlike browsing, it adds no subfolder.
void TfmBrouse::edDstFolderNameExit()
{
    QInstallerOption& option = InstallerOption();
    option.DstFolder = edDstFolderName->text();
    UpdateSpaceLabels(option.DstFolder, option.TotalSize, lbFreeSize, lbNeedSize);
}

void TfmBrouse::btNextClick()
{
    // The folder is what the edit holds now: Enter in the edit starts with the text typed, not
    // with the folder shown before it.
    edDstFolderNameExit();
    switch (SpaceState) {
    case SpaceEnough:
        if (IsValidFolderPath(InstallerOption().DstFolder)) {
            // Hidden rather than closed: a close would run FormClose and bring back the menu or
            // the information page beside the progress page.
            hide();
            Forms().fmInstallProgress->show();
        } else {
            ShowMessage(QStringLiteral("有効なパスではありません.."), Caption::Error);
        }
        break;
    case SpaceShort: ShowMessage(QStringLiteral("ディスクの空き容量が足りません."), Caption::Error); break;
    // Any state other than enough or short means the drive cannot be used or written to.
    default:
        ShowMessage(QStringLiteral("書込み不可能なドライブか有効なドライブではありません."), Caption::Error);
        break;
    }
}

void TfmBrouse::btBeforeClick()
{
    // Cleared before Close so that FormClose may choose the information page.
    CloseToMenu = false;
    Close();
}

void TfmBrouse::FormClose()
{
    // Mirrors the way here: the menu shows the information page only when the text file exists, so
    // without it going back leads straight to the menu.
    if (!CloseToMenu && Forms().MsgFileExists()) {
        Forms().fmInstallInfo->show();
    } else {
        Forms().fmMenu->show();
        Forms().fmInstallBack->hide();
    }
}
