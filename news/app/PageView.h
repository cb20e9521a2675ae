#pragma once
// The headline page as the browser host control shows it: a Page (PageReader.h) laid out in a
// rich-text document and drawn with a painter, inside the body's margins, on white.
//
//   setPage(page) ──> the document: a block per PageBlock, aligned; its runs as text in the
//       page's colours and font sizes (links in the link colour, underlined as the style says),
//       line breaks, and the pictures that have come in (setPicture)
//   the first paint of a page ──then, from the event loop──> the whole page drawn once off the
//       screen, so that every glyph of it is in the font engine's caches ──> pageDrawn()
//   the marquee (MarqueeScroll) ──one step each scroll delay──> the drawn page moves by the
//       scroll amount: what is on the screen is moved, and only the rows that come into the box
//       are drawn, out of a strip of the page (a box's height) drawn once and kept while rows of
//       it are still to come in; no steps while the control is hidden, its window is not on the
//       screen or wholly covered
//   the mouse ──> the link under it in the hover colour, a hand cursor; a click on a link
//       ──> linkClicked(); a right click ──> contextMenuAsked() (what is under it)
//
// The document never loads anything itself: its only pictures are those handed in.

#include "BrowserHostFlags.h"
#include "MarqueeScroll.h"
#include "PageReader.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QTextDocument;

namespace kd::news {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Shows page from its start (the marquee's first step), without pictures yet.
    void setPage(Page page);
    // No page: text in the middle of the control instead (empty: nothing).
    void clearPage(const QString& text);
    // The picture of page().pictures[index] has come in.
    void setPicture(int index, const QImage& picture);

    bool hasPage() const { return hasPage_; }
    const Page& page() const { return page_; }
    QString note() const { return note_; }
    const QTextDocument* document() const { return document_.get(); }
    // Where the page is drawn: the control less the body's margins.
    QRect box() const;
    // The marquee's place: the page's top in pixels from the box's top.
    int offset() const;
    bool scrolling() const { return timer_.isActive(); }
    // What is at a point of the control: a link's index (-1: none), a picture.
    int linkAt(QPoint at) const;
    bool pictureAt(QPoint at) const;
    int hoveredLink() const { return hover_; }
    // How many strips of the page are held for the marquee's steps.
    int stripsHeld() const { return int(strips_.size()); }

signals:
    // A page set has been drawn for the first time, and then all of it once off the screen: every
    // glyph it shows has been read from the font files.
    void pageDrawn();
    void linkClicked(int link);
    void contextMenuAsked(const ContextMenuPoint& at, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void layOut(bool fromStart);
    void step();
    void run();
    void hoverAt(QPoint at);
    void setHover(int link);
    QPointF toDocument(QPoint at) const;
    const QImage& strip(int k);
    void drawStrip(QImage& image, int k) const;
    void drawWhole();

    std::unique_ptr<QTextDocument> document_;
    Page page_;
    bool hasPage_ = false;
    QString note_;
    std::vector<QImage> pictures_;
    std::map<int, QImage> strips_;  // the page drawn, a box's height each, by number from its top
    QColor text_, link_, hoverColor_;
    MarqueeScroll scroll_;
    bool stepped_ = false;  // the marquee has moved since the page was set
    bool drawn_ = false;    // the page has been painted since it was set
    QTimer timer_;
    bool covered_ = false;
    QObject* watchedWindow_ = nullptr;
    int hover_ = -1;
    int pressed_ = -1;
    bool mouseInside_ = false;
    QPoint mouse_;
};

}  // namespace kd::news
