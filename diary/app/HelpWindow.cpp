/*
 * Shows a local HTML file in a text browser that fills the window, or a plain message naming the
 * path when there is no such file.
 */
#include "HelpWindow.h"

#include "Application.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("ポムニ日記 ヘルプ"));
    setFont(kd::formFont());
    browser_ = new QTextBrowser(this);
    // Links between local pages open in this browser; links to outside addresses are not passed on
    // to the desktop.
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    browser_->setAccessibleName(QStringLiteral("help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 600);
}

void HelpWindow::showFile(const QString& path)
{
    // Tested at each call, so a file put back later is shown next time.
    if (QFileInfo(path).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->clear();
        browser_->setPlainText(QStringLiteral("ヘルプファイル %1 が見つかりません。\n"
                                              "ポムニ日記を入れ直してください。")
                                   .arg(QDir::toNativeSeparators(path)));
    }
}
