/*
 * Reads a picture into an image or a failure with its message, and paints pictures in a label.
 * Loading runs from cheap checks to costly ones and returns at the first that fails, so a decoder
 * is reached only after the file proved plain, readable and within the size limit. The label keeps
 * the original pixmap and scales it at each paint, so repeated resizing loses no quality.
 */
#include "RelatedPicture.h"

#include "Metafile.h"
#include "Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

RelatedPicture loadRelatedPicture(const QString& path)
{
    RelatedPicture result;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // Tested before opening, because opening a pipe could block until something writes to it.
    if (!info.exists() || !info.isFile()) {
        result.failure = RelatedPicture::Failure::Missing;
        result.error = info.exists() ? QStringLiteral("%1 は画像ファイルではありません。").arg(shown)
                                     : QStringLiteral("%1 が見つかりません。").arg(shown);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = RelatedPicture::Failure::Missing;
        result.error = QStringLiteral("%1 を開けません。\n%2").arg(shown, file.errorString());
        return result;
    }
    if (file.size() > kMaxPictureFileBytes) {
        result.failure = RelatedPicture::Failure::Undrawable;
        result.error = QStringLiteral("%1 は画像ファイルとしては大きすぎます。").arg(shown);
        return result;
    }
    const QByteArray head = file.read(64);
    file.close();

    kd::PictureResult picture;
    if (kd::metafileKind(head) != kd::MetafileKind::None) {
        QFile again(path);
        const QByteArray bytes = again.open(QIODevice::ReadOnly) ? again.read(kMaxPictureFileBytes) : QByteArray();
        picture = kd::loadMetafile(bytes);
    } else {
        picture = kd::loadPicture(path);
    }
    if (picture.image.isNull()) {
        result.failure = RelatedPicture::Failure::Undrawable;
        result.error = QStringLiteral("%1 は表示できない画像です。\n%2").arg(shown, picture.error);
        return result;
    }
    result.image = picture.image;
    return result;
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureLabel::setFit(bool fit)
{
    fit_ = fit;
    // The size hints depend on fit_, so the layout must ask for them again; update() repaints even
    // when the size stays the same.
    updateGeometry();
    update();
}

QSize PictureLabel::sizeHint() const { return fit_ ? QSize(0, 0) : QLabel::sizeHint(); }
QSize PictureLabel::minimumSizeHint() const { return fit_ ? QSize(0, 0) : QLabel::minimumSizeHint(); }

void PictureLabel::paintEvent(QPaintEvent* e)
{
    const QPixmap picture = pixmap();
    if (!fit_ || picture.isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400x200 picture in a 300x300 label is drawn 300x150, and a 100x50 one is enlarged to that
    // same size.
    painter.drawPixmap(QRect(QPoint(0, 0), picture.size().scaled(size(), Qt::KeepAspectRatio)), picture);
}
