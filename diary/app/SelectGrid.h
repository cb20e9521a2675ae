#pragma once
// A string grid whose cells the user selects, as the month index and the search results are:
// selectCell reports each selection the user makes, by a click on a cell (also the one already
// selected) or by moving the selection with the keyboard, once. Changes the program makes, and
// the cell a grid selects by itself when it takes the focus, are not reported.

#include <QTableWidget>

class SelectGrid : public QTableWidget {
    Q_OBJECT
public:
    SelectGrid(int rows, int columns, QWidget* parent = nullptr);

    // Makes the cell current without reporting it (the grid's own selection, as at the start).
    void setCurrentCellQuietly(int row, int column);

signals:
    void selectCell(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
