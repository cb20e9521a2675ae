/*
 * Draws the cells through a delegate and reports the user's selections through selectCell. Both
 * input handlers let QTableWidget act first and then look at the current index, so the signal goes
 * out only after the move has happened. The delegate asks the grid for plainSelection() at each
 * paint of a selected cell and keeps no copy of the answer.
 */
#include "SelectGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class StringGridCells : public QStyledItemDelegate {
public:
    explicit StringGridCells(SelectGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool plain = selected && grid_->plainSelection();
        const QPalette& colours = grid_->palette();
        painter->save();
        painter->setClipRect(option.rect);
        if (selected)
            painter->fillRect(option.rect, colours.color(plain ? QPalette::Base : QPalette::Highlight));
        painter->setPen(colours.color(selected && !plain ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(plain ? 0 : 2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }

private:
    SelectGrid* grid_;
};

}  // namespace

SelectGrid::SelectGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();  // no fixed column
    // setItemDelegate takes no ownership; the grid deletes the delegate as its parent.
    setItemDelegate(new StringGridCells(this));
    setCurrentCellQuietly(0, 0);
}

void SelectGrid::setCurrentCellQuietly(int row, int column)
{
    // Silences the table's own signals, such as currentCellChanged; the selection model is a
    // separate object, so the view still follows.
    const QSignalBlocker quiet(this);
    setCurrentCell(row, column);
}

void SelectGrid::setPlainSelection(std::function<bool()> plain)
{
    plain_ = std::move(plain);
    viewport()->update();
}

void SelectGrid::mousePressEvent(QMouseEvent* e)
{
    // Taken before the base class runs, since its handling may scroll the cells under the pointer.
    const QModelIndex at = indexAt(e->position().toPoint());
    QTableWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && at.isValid() && currentIndex() == at) emit selectCell(at.row(), at.column());
}

void SelectGrid::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(e);
    const QModelIndex after = currentIndex();
    // Down in the last row leaves the index as it was, so nothing is reported.
    if (after.isValid() && after != before) emit selectCell(after.row(), after.column());
}
