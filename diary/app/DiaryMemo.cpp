/*
 * Keeps the editor's text within what code page 932 can encode, by overriding the routes through
 * which text enters. Typed keys and input method commits are checked in their event handlers;
 * pasted and dragged text arrives through insertFromMimeData and goes on to insertStorable. Drags
 * with local files leave the text path and end in the filesDropped signal. replaceText makes no
 * such check, so its caller answers for the text.
 */
#include "DiaryMemo.h"

#include "Cp932.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

DiaryMemo::DiaryMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("Memo1"));
}

void DiaryMemo::insertStorable(const QString& text)
{
    const kd::cp932::EncodeResult r = kd::cp932::encodeChecked(text);
    if (!r.ok()) {
        insertPlainText(kd::cp932::storable(text));
        emit refused(r.unencodable);
    } else {
        insertPlainText(text);
    }
}

void DiaryMemo::replaceText(QString text, qsizetype lines)
{
    // The text is ours: its line ends are turned into line separators where it is held in blocks,
    // in place.
    if (lines > kLinesAlone) {
        QChar* const c = text.data();
        int inBlock = 0;
        for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), i + 1)) {
            // Line ends 1 to 63 of a block become separators; the 64th stays "\n" and restarts the
            // count. A "\n" that ends the text stays too. One character replaces one, so the
            // length and the later positions hold.
            if (++inBlock < kLinesPerBlock && i + 1 < text.size()) c[i] = QChar::LineSeparator;
            else inBlock = 0;
        }
    }
    QTextCursor cursor(document());
    // Removal and insertion share one edit block, so a single undo brings the old text back.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertText(text);
    cursor.endEditBlock();
    text = QString();
    // The editor's own cursor is pushed along by the insertion, so it is moved back to the start.
    moveCursor(QTextCursor::Start);
}

void DiaryMemo::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // Control characters (Enter, Tab, Backspace...) are the editor's business.
    if (!t.isEmpty() && t.at(0).unicode() >= 32 && !kd::cp932::canEncode(t)) {
        emit refused(kd::cp932::encodeChecked(t).unencodable);
        // Accepted, so that the refused key does not travel on to the parent widget.
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DiaryMemo::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    if (!commit.isEmpty() && !kd::cp932::canEncode(commit)) {
        const QString unencodable = kd::cp932::encodeChecked(commit).unencodable;
        // Only the commit string changes; the composing text, its attributes and the replacement
        // range carry over.
        QInputMethodEvent replaced(e->preeditString(), e->attributes());
        replaced.setCommitString(kd::cp932::storable(commit), e->replacementStart(),
                                 e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&replaced);
        emit refused(unencodable);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

bool DiaryMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

// Null data or links that are not local files give an empty list, which the drag handlers take as
// a text drag.
QStringList DiaryMemo::localFiles(const QMimeData* data)
{
    QStringList paths;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

void DiaryMemo::dragEnterEvent(QDragEnterEvent* e)
{
    if (localFiles(e->mimeData()).isEmpty()) return QPlainTextEdit::dragEnterEvent(e);
    if (isReadOnly()) e->ignore();
    else e->acceptProposedAction();
}

void DiaryMemo::dragMoveEvent(QDragMoveEvent* e)
{
    if (localFiles(e->mimeData()).isEmpty()) return QPlainTextEdit::dragMoveEvent(e);
    if (isReadOnly()) e->ignore();
    else e->acceptProposedAction();
}

void DiaryMemo::dropEvent(QDropEvent* e)
{
    const QStringList paths = localFiles(e->mimeData());
    if (paths.isEmpty()) return QPlainTextEdit::dropEvent(e);
    if (isReadOnly()) {
        e->ignore();
        return;
    }
    // The base handler is not called here, so the paths are not inserted as text.
    e->acceptProposedAction();
    emit filesDropped(paths);
}

void DiaryMemo::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText()) insertStorable(source->text());
}
