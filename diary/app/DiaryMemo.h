#pragma once
// The diary's editor (Memo1): a plain-text editor that takes in only text the page files can
// store. Pages are written in code page 932; a character without a form there would be changed
// at the next save. So typed characters without such a form are refused, and pasted or dropped
// text has them replaced by "?" before it goes in; both are reported through `refused`. Files
// dropped on it are not text: they are handed on through `filesDropped`.

#include <QPlainTextEdit>

class DiaryMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DiaryMemo(QWidget* parent = nullptr);

    // Puts text in at the cursor, as paste and drop do (used by the program's own commands too).
    void insertStorable(const QString& text);

    // Replaces the whole text with text (its lines each followed by "\n", as a text file's text
    // is), as one step that the editor's undo takes back. The cursor goes to the start.
    //
    // A text of more lines than kLinesAlone is held as blocks of kLinesPerBlock lines each, the
    // lines of a block parted by line separators (U+2028, which toPlainText gives back as "\n"):
    // the editor keeps a block and its layout for every paragraph, which costs far more than the
    // text for hundreds of thousands of short lines. Such a text shows, scrolls, edits and saves
    // line by line as any other; only a triple click or a move by paragraph takes a block.
    void replaceText(QString text, qsizetype lines);
    static constexpr int kLinesAlone = 4096;
    static constexpr int kLinesPerBlock = 64;

    // The local files a drag brings, in their order.
    static QStringList localFiles(const QMimeData* data);

signals:
    // chars: the characters that were refused or replaced.
    void refused(const QString& chars);
    // Local files dropped on the editor, in their order (never while it is read-only).
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
