#include "ToolBarRows.h"

#include <QFrame>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

const char* const kSeparator = "toolBarSeparator";

bool isSeparator(const QLayoutItem* item)
{
    return item->widget() && item->widget()->property(kSeparator).toBool();
}

}  // namespace

WrappingRowsLayout::~WrappingRowsLayout()
{
    for (const Item& i : items_) delete i.item;
}

void WrappingRowsLayout::addItem(QLayoutItem* item)
{
    items_.push_back({item, breakNext_});
    breakNext_ = false;
    invalidate();
}

QLayoutItem* WrappingRowsLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[size_t(index)].item : nullptr;
}

QLayoutItem* WrappingRowsLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[size_t(index)].item;
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

int WrappingRowsLayout::place(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // First the rows: which items stand in each, and how high each row is.
    struct Row {
        size_t first, end;
        int height;
    };
    std::vector<Row> rows;
    std::vector<size_t> leftOut;  // separators that would have begun a row
    int x = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i].item;
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        const bool startsRow = rows.empty() || items_[i].breakBefore
                               || (x > 0 && x + size.width() > area.width());
        if (startsRow) {
            rows.push_back({i, i + 1, 0});
            x = 0;
            if (isSeparator(item)) {  // no row begins with a separator
                rows.back().first = i + 1;
                leftOut.push_back(i);
                continue;
            }
        }
        rows.back().end = i + 1;
        rows.back().height = qMax(rows.back().height, size.height());
        x += size.width();
    }

    // Then the places, each item centred in its row's height.
    int y = area.top();
    for (const Row& row : rows) {
        int left = area.left();
        for (size_t i = row.first; i < row.end; ++i) {
            QLayoutItem* item = items_[i].item;
            if (item->isEmpty()) continue;
            const QSize size = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (row.height - size.height()) / 2), size));
            left += size.width();
        }
        y += row.height;
    }
    if (apply)  // they take no room: outside the toolbar, where nothing of them shows
        for (size_t i : leftOut)
            items_[i].item->setGeometry(QRect(QPoint(-1000, -1000), items_[i].item->sizeHint()));
    return y - area.top() + m.top() + m.bottom();
}

int WrappingRowsLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize WrappingRowsLayout::sizeHint() const
{
    // Each row of the design on one line.
    int width = 0, row = 0;
    for (const Item& i : items_) {
        if (i.item->isEmpty()) continue;
        if (i.breakBefore) row = 0;
        row += i.item->sizeHint().width();
        width = qMax(width, row);
    }
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

QSize WrappingRowsLayout::minimumSize() const
{
    // As narrow as the widest item; the height at a width is heightForWidth's.
    QSize size;
    for (const Item& i : items_)
        if (!i.item->isEmpty()) size = size.expandedTo(i.item->sizeHint());
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

void WrappingRowsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

ToolBarRows::ToolBarRows(QWidget* parent) : QWidget(parent), rows_(new WrappingRowsLayout(this))
{
    rows_->setContentsMargins(2, 1, 2, 1);
    // Not Fixed: a fixed height would be the one of the widest layout, not the one at the width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ToolBarRows::addWidget(QWidget* w) { rows_->addWidget(w); }

void ToolBarRows::addButton(QAction* command, QWidget* button)
{
    addAction(command);
    rows_->addWidget(button);
}

void ToolBarRows::addSeparator()
{
    auto* line = new QFrame(this);
    line->setProperty(kSeparator, true);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(8, 20);
    rows_->addWidget(line);
}

void ToolBarRows::addBreak() { rows_->addBreak(); }

// --- CaptionButton ------------------------------------------------------------------------------

namespace {

// The room a tool button leaves its text: its width less the margins the style draws it within.
int textRoom(const QToolButton* b, const QStyleOptionToolButton& option)
{
    const QStyle* style = b->style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, b)
                       + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
    return qMax(0, option.rect.width() - margin);
}

}  // namespace

QString CaptionButton::shownText() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return option.fontMetrics.elidedText(option.text, Qt::ElideRight, textRoom(this, option), Qt::TextShowMnemonic);
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
