#pragma once
// A string grid whose cells the user selects, as the month index and the search results are:
// selectCell reports each selection the user makes, by a click on a cell (also the one already
// selected) or by moving the selection with the keyboard, once. Changes the program makes, and
// the cell a grid selects by itself when it takes the focus, are not reported.
//
// Cells are drawn as a string grid draws them: the text from 2 pixels right of the cell's left
// edge and 2 below its top, cut at the cell's edge, the selected cell in the highlight colours.
// A grid told to draw its selected cell plainly (setPlainSelection) draws that cell in its
// background colour with the text from the left edge instead.

#include <QTableWidget>

#include <functional>

class SelectGrid : public QTableWidget {
    Q_OBJECT
public:
    SelectGrid(int rows, int columns, QWidget* parent = nullptr);

    // Makes the cell current without reporting it (the grid's own selection, as at the start).
    void setCurrentCellQuietly(int row, int column);

    // While plain() answers true, the selected cell shows no highlight.
    void setPlainSelection(std::function<bool()> plain);
    bool plainSelection() const { return plain_ && plain_(); }

signals:
    void selectCell(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::function<bool()> plain_;
};
