#include "SelectGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

SelectGrid::SelectGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();  // no fixed column
    setCurrentCellQuietly(0, 0);
}

void SelectGrid::setCurrentCellQuietly(int row, int column)
{
    const QSignalBlocker quiet(this);
    setCurrentCell(row, column);
}

void SelectGrid::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    QTableWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && at.isValid() && currentIndex() == at) emit selectCell(at.row(), at.column());
}

void SelectGrid::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(e);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before) emit selectCell(after.row(), after.column());
}
