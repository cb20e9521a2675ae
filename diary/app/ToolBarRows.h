#pragma once
// The diary's toolbar (ToolBar1): rows of buttons and boxes that wrap, as a toolbar does whose
// buttons may wrap. Items stand left to right; an item that does not fit the width starts a
// further row, and addBreak() starts one where the design puts a line break. The toolbar is as
// high as its rows: its layout gives the height for each width, and the window's layout follows.
// A separator that would begin a row is left out of it.
//
// Its actions() are the commands of its buttons, in order, as a toolbar's are.

#include <QLayout>
#include <QToolButton>
#include <QWidget>

#include <vector>

class QAction;

// Lays items out in rows that wrap at the width; a break starts a row of its own.
class WrappingRowsLayout : public QLayout {
public:
    explicit WrappingRowsLayout(QWidget* parent = nullptr) : QLayout(parent) {}
    ~WrappingRowsLayout() override;

    // The next item added starts a row.
    void addBreak() { breakNext_ = true; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Item {
        QLayoutItem* item;
        bool breakBefore;
    };
    // Places the items in rect (only measures when apply is false); returns the height used.
    int place(const QRect& rect, bool apply) const;

    std::vector<Item> items_;
    bool breakNext_ = false;
};

class ToolBarRows : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarRows(QWidget* parent = nullptr);

    void addWidget(QWidget* w);
    // A button for the command; the command joins actions().
    void addButton(QAction* command, QWidget* button);
    void addSeparator();
    void addBreak();

private:
    WrappingRowsLayout* rows_;
};

// A button of the toolbar that shows its command's text (the key and shot buttons): a text wider
// than the button shows its start, cut off with "…", where a tool button would show its middle.
class CaptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit CaptionButton(QWidget* parent = nullptr) : QToolButton(parent) {}
    // The text as the button shows it at its width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
