#include "PageView.h"

#include "Application.h"
#include "x11/X11.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kd::news {
namespace {

// The body's margins around the page, as a browser of the time kept them.
constexpr int kBodyMargin = 8;
// HTML's font sizes 1 … 7 in pixels: 3 is the browser's normal 12-point text, 2 ("-1") its
// small text.
constexpr int kFontPixels[8] = {0, 10, 13, 16, 18, 24, 32, 48};
// The link a piece of the document belongs to.
constexpr int kLinkProperty = QTextFormat::UserProperty + 1;

const QColor kDefaultLinkColor(0, 0, 255);

// A document that loads nothing: it shows the pictures it is given, and no other.
class PictureDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QUrl pictureName(int index) { return QUrl(QStringLiteral("kdnews:picture/%1").arg(index)); }

QColor colorOf(const QString& css, const QColor& otherwise)
{
    const QColor c(css);
    return css.isEmpty() || !c.isValid() ? otherwise : c;
}

Qt::Alignment alignmentOf(PageAlign a)
{
    switch (a) {
    case PageAlign::Center: return Qt::AlignHCenter;
    case PageAlign::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case PageAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// The size a picture is shown at: WIDTH and HEIGHT where the page gives them (one of them keeps
// the picture's proportions), within the box.
QSize shownSize(QSize natural, int width, int height, QSize box)
{
    double w = width, h = height;
    if (w > 0 && h <= 0) h = natural.height() * w / std::max(1, natural.width());
    if (h > 0 && w <= 0) w = natural.width() * h / std::max(1, natural.height());
    if (w <= 0 && h <= 0) w = natural.width(), h = natural.height();
    if (w > box.width()) h = h * box.width() / w, w = box.width();
    if (h > box.height()) w = w * box.height() / h, h = box.height();
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent), document_(std::make_unique<PictureDocument>())
{
    setObjectName(QStringLiteral("PageView"));
    setAccessibleName(QStringLiteral("ニュースの見出し"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    document_->setDocumentMargin(0);
    document_->setUndoRedoEnabled(false);
    QTextOption option = document_->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_->setDefaultTextOption(option);
    timer_.setObjectName(QStringLiteral("MarqueeTimer"));
    connect(&timer_, &QTimer::timeout, this, &PageView::step);
}

PageView::~PageView() = default;

QRect PageView::box() const { return rect().adjusted(kBodyMargin, kBodyMargin, -kBodyMargin, -kBodyMargin); }

void PageView::setPage(Page page)
{
    page_ = std::move(page);
    hasPage_ = true;
    pictures_.assign(std::size_t(page_.pictures.size()), QImage());
    text_ = colorOf(page_.style.text, Qt::black);
    link_ = colorOf(page_.style.link, kDefaultLinkColor);
    hoverColor_ = colorOf(page_.style.hover, link_);
    hover_ = -1;
    pressed_ = -1;
    stepped_ = false;
    drawn_ = false;
    build();
    layOut(true);
    update();
    run();
}

void PageView::clearPage(const QString& text)
{
    hasPage_ = false;
    page_ = Page();
    pictures_.clear();
    note_ = text;
    hover_ = -1;
    pressed_ = -1;
    document_->clear();
    strips_.clear();
    timer_.stop();
    unsetCursor();
    update();
}

void PageView::setPicture(int index, const QImage& picture)
{
    if (!hasPage_ || index < 0 || index >= int(pictures_.size()) || picture.isNull()) return;
    // Kept no larger than it can be shown.
    const QSize fit = shownSize(picture.size(), 0, 0, box().size());
    pictures_[std::size_t(index)] =
        fit == picture.size() ? picture : picture.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int hovered = hover_;
    hover_ = -1;
    build();
    layOut(false);
    setHover(hovered);
    update();
    run();
}

// --- The document ---------------------------------------------------------------------------

void PageView::build()
{
    strips_.clear();
    document_->clear();
    QFont base = formFont();
    base.setPixelSize(kFontPixels[3]);
    document_->setDefaultFont(base);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (!pictures_[i].isNull()) document_->addResource(QTextDocument::ImageResource, pictureName(int(i)), pictures_[i]);

    QTextCursor cursor(document_.get());
    bool first = true;
    for (const PageBlock& block : page_.blocks) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(alignmentOf(block.align));
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat);
        first = false;
        for (const PageRun& run : block.runs) {
            QTextCharFormat format;
            QFont font = base;
            font.setPixelSize(kFontPixels[std::clamp(run.fontSize, 1, 7)]);
            font.setBold(run.bold);
            format.setFont(font);
            format.setForeground(run.link >= 0 ? link_ : text_);
            if (run.link >= 0) {
                format.setFontUnderline(page_.style.linkUnderline);
                format.setProperty(kLinkProperty, run.link);
            }
            switch (run.kind) {
            case PageRun::Kind::Text: cursor.insertText(run.text, format); break;
            case PageRun::Kind::Break: cursor.insertText(QString(QChar::LineSeparator), format); break;
            case PageRun::Kind::Picture: {
                const QImage& picture = pictures_[std::size_t(run.picture)];
                if (picture.isNull()) break;  // not (yet) here: nothing in its place
                QTextImageFormat image;
                image.setName(pictureName(run.picture).toString());
                const QSize size = shownSize(picture.size(), run.width, run.height, box().size());
                image.setWidth(size.width());
                image.setHeight(size.height());
                if (run.link >= 0) image.setProperty(kLinkProperty, run.link);
                cursor.insertImage(image);
                break;
            }
            }
        }
    }
    // Each block keeps its text shaped: the marquee draws a strip of the page each box height it
    // moves, and without that every strip would shape its lines anew (harfbuzz, the font files).
    for (QTextBlock b = document_->begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
}

void PageView::layOut(bool fromStart)
{
    const QRect b = box();
    strips_.clear();
    document_->setTextWidth(std::max(1, b.width()));
    const int height = int(std::ceil(document_->size().height()));
    if (fromStart)
        scroll_.reset(b.height(), height, page_.marquee.amount, page_.marquee.up);
    else
        scroll_.resize(b.height(), height);
}

int PageView::offset() const
{
    return page_.marquee.present && page_.marquee.vertical ? scroll_.offset() : 0;
}

QPointF PageView::toDocument(QPoint at) const
{
    const QRect b = box();
    return QPointF(at.x() - b.left(), at.y() - b.top() - offset());
}

int PageView::linkAt(QPoint at) const
{
    if (!hasPage_ || !box().contains(at)) return -1;
    const QTextFormat format = document_->documentLayout()->formatAt(toDocument(at));
    return format.hasProperty(kLinkProperty) ? format.intProperty(kLinkProperty) : -1;
}

bool PageView::pictureAt(QPoint at) const
{
    if (!hasPage_ || !box().contains(at)) return false;
    return document_->documentLayout()->formatAt(toDocument(at)).isImageFormat();
}

void PageView::setHover(int link)
{
    if (link == hover_) return;
    // The pieces of the document of the link that was under the mouse, and of the one now.
    auto restyle = [this](int which, bool hovered) {
        if (which < 0) return;
        std::vector<std::pair<int, int>> pieces;
        for (QTextBlock b = document_->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat format = f.charFormat();
                if (format.hasProperty(kLinkProperty) && format.intProperty(kLinkProperty) == which)
                    pieces.emplace_back(f.position(), f.position() + f.length());
            }
        QTextCharFormat change;
        change.setForeground(hovered ? hoverColor_ : link_);
        change.setFontUnderline(hovered ? page_.style.hoverUnderline : page_.style.linkUnderline);
        for (const auto& [from, to] : pieces) {
            QTextCursor c(document_.get());
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            c.mergeCharFormat(change);
        }
    };
    restyle(hover_, false);
    hover_ = link;
    restyle(hover_, true);
    strips_.clear();
    update(box());
}

// --- The marquee ----------------------------------------------------------------------------

void PageView::run()
{
    const QWindow* handle = window()->windowHandle();
    const bool moves = hasPage_ && page_.marquee.present && page_.marquee.vertical && scroll_.moves();
    if (moves && isVisible() && handle && handle->isExposed() && !covered_) {
        if (!timer_.isActive()) timer_.start(page_.marquee.delayMs);
    } else {
        timer_.stop();
    }
}

void PageView::step()
{
    const MarqueeScroll::Step s = scroll_.step();
    stepped_ = true;
    const QRect b = box();
    if (s.restarted)
        update(b);
    else if (s.dy != 0)
        scroll(0, s.dy, b);  // what is drawn moves; only the rows that come in are drawn
    if (mouseInside_) hoverAt(mouse_);
}

// --- Events ---------------------------------------------------------------------------------

void PageView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    const QRect b = box();
    if (!hasPage_) {
        if (note_.isEmpty()) return;
        QFont font = formFont();
        font.setPixelSize(kFontPixels[2]);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(b, Qt::AlignCenter | Qt::TextWordWrap, note_);
        return;
    }
    const QRect clip = e->rect() & b;
    if (clip.isEmpty()) return;
    // The page from its strips, each drawn once while it is in sight: a marquee step draws only
    // the rows that come into the box, out of a strip already drawn.
    const int top = b.top() + offset();
    const int stripHeight = std::max(1, b.height());
    const int first = int(std::floor(double(clip.top() - top) / stripHeight));
    const int last = int(std::floor(double(clip.bottom() - top) / stripHeight));
    for (int k = first; k <= last; ++k) {
        const QRect stripArea(b.left(), top + k * stripHeight, b.width(), stripHeight);
        const QRect target = stripArea & clip;
        if (target.isEmpty() || k < 0 || k * stripHeight >= int(std::ceil(document_->size().height()))) continue;
        const QImage& image = strip(k);
        const QRectF source(QPointF(target.topLeft() - stripArea.topLeft()) * image.devicePixelRatio(),
                            QSizeF(target.size()) * image.devicePixelRatio());
        p.drawImage(QRectF(target), image, source);
    }
    // Only the strips that the marquee's next step draws from are kept: those of the rows that
    // come into the box (at its bottom going up, at its top going down). What is in the box
    // already stays on the screen, and a paint of the whole box draws its strips anew.
    int keepFrom = 1, keepTo = 0;  // none
    if (scroll_.moves() && page_.marquee.present && page_.marquee.vertical) {
        const int amount = std::max(1, page_.marquee.amount);
        const int from = page_.marquee.up ? b.bottom() + 1 - top : b.top() - amount - top;
        keepFrom = int(std::floor(double(from) / stripHeight));
        keepTo = int(std::floor(double(from + amount - 1) / stripHeight));
    }
    for (auto it = strips_.begin(); it != strips_.end();)
        it = it->first < keepFrom || it->first > keepTo ? strips_.erase(it) : std::next(it);
    if (!drawn_) {
        drawn_ = true;
        // The rest of the page after this paint, so that the page shows as early as it can.
        QTimer::singleShot(0, this, [this] {
            if (!drawn_ || !hasPage_) return;
            drawWhole();
            emit pageDrawn();
        });
    }
}

const QImage& PageView::strip(int k)
{
    auto it = strips_.find(k);
    if (it != strips_.end()) return it->second;
    const QRect b = box();
    const qreal ratio = devicePixelRatioF();
    QImage image(QSize(b.width(), b.height()) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    drawStrip(image, k);
    return strips_.emplace(k, std::move(image)).first->second;
}

void PageView::drawStrip(QImage& image, int k) const
{
    const QRect b = box();
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(0, -k * b.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, k * b.height(), b.width(), b.height());
    context.palette.setColor(QPalette::Text, text_);
    document_->documentLayout()->draw(&p, context);
}

void PageView::drawWhole()
{
    // Every strip of the page once, into one picture that is let go at the end: each glyph of
    // the page is then in the font engine's caches, and the marquee never reads the font files.
    const QRect b = box();
    const int stripHeight = std::max(1, b.height());
    const int height = int(std::ceil(document_->size().height()));
    const qreal ratio = devicePixelRatioF();
    QImage scratch(QSize(b.width(), stripHeight) * ratio, QImage::Format_RGB32);
    if (scratch.isNull()) return;
    scratch.setDevicePixelRatio(ratio);
    for (int k = 0; k * stripHeight < height; ++k) drawStrip(scratch, k);
}

void PageView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!hasPage_) return;
    // A page set before the control had its size starts from where its box now puts the start.
    layOut(!stepped_);
    run();
}

void PageView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window's exposure and whether other windows cover it wholly decide, with this
    // control's own visibility, whether the marquee moves.
    if (QWindow* handle = window()->windowHandle(); handle && handle != watchedWindow_) {
        handle->installEventFilter(this);
        watchedWindow_ = handle;
    }
    covered_ = false;
    kd::x11::watchCovered(window(), this, [this](bool covered) {
        covered_ = covered;
        run();
    });
    run();
}

void PageView::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    timer_.stop();
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) run();
    return false;
}

void PageView::hoverAt(QPoint at)
{
    const int link = linkAt(at);
    setHover(link);
    // The hand over a link; told to the window system only when it changes.
    const bool hand = link >= 0;
    if (hand == testAttribute(Qt::WA_SetCursor)) return;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PageView::mouseMoveEvent(QMouseEvent* e)
{
    mouse_ = e->position().toPoint();
    mouseInside_ = true;
    hoverAt(mouse_);
}

void PageView::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    mouseInside_ = false;
    setHover(-1);
    unsetCursor();
}

void PageView::mousePressEvent(QMouseEvent* e)
{
    // The page takes its clicks: a press on it never drags the window.
    if (e->button() == Qt::LeftButton) pressed_ = linkAt(e->position().toPoint());
    e->accept();
}

void PageView::mouseReleaseEvent(QMouseEvent* e)
{
    const int pressed = pressed_;
    pressed_ = -1;
    // A link is followed when the button goes up on the link it went down on.
    if (e->button() == Qt::LeftButton && pressed >= 0 && linkAt(e->position().toPoint()) == pressed)
        emit linkClicked(pressed);
    e->accept();
}

void PageView::contextMenuEvent(QContextMenuEvent* e)
{
    ContextMenuPoint point;
    point.onLink = linkAt(e->pos()) >= 0;
    point.onImage = pictureAt(e->pos());
    emit contextMenuAsked(point, e->globalPos());
    e->accept();
}

}  // namespace kd::news
