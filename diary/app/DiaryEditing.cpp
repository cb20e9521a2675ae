// The editor's commands (undo, cut, copy, paste, delete, select all, the date stamp), the four
// key buttons, and the status bar's panels for the input method, Caps Lock, Num Lock and the
// page's source file.
#include "TKdDiary_ma.h"

#include "DateStamp.h"
#include "DiaryMemo.h"
#include "Services.h"
#include "x11/X11.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>

using namespace kd::diary;

namespace {

// The status bar's panels.
constexpr int kImePanel = 3, kCapsPanel = 4, kNumPanel = 5, kSourcePanel = 6;

// The system's codes of the lock keys.
constexpr int kCapsLockKey = 0x14, kNumLockKey = 0x90;

}  // namespace

void TKdDiary_ma::setUpEditing()
{
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(Memo1->viewport()->mapToGlobal(at)); });
    connect(Memo1, &QPlainTextEdit::redoAvailable, this, [this] { UpdateCommands(); });
    // An edit of the user's ends the pair of undo and restore.
    connect(Memo1->document(), &QTextDocument::undoCommandAdded, this, [this] { undoRedoes_ = false; });

    hook(Memo1, [this](QEvent* e) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            Memo1KeyDown(key->key());
            if (key->matches(QKeySequence::Undo)) {
                // The undo key does what the undo command does.
                if (!Memo1->isReadOnly()) Undo1Click();
                return true;
            }
            return false;
        }
        case QEvent::KeyRelease:
            Memo1KeyUp();
            return false;
        case QEvent::InputMethod:
            imeComposing_ = !static_cast<QInputMethodEvent*>(e)->preeditString().isEmpty();
            ShowImeState();
            return false;
        case QEvent::FocusOut:
            imeComposing_ = false;
            return false;
        default:
            return false;
        }
    });
    hook(Memo1->viewport(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress) Memo1MouseDown();
        return false;
    });
    // The window's own events: its activation, and keys while it has the focus itself (the keys
    // of its controls go to them, not through here).
    hook(this, [this](QEvent* e) {
        if (e->type() == QEvent::WindowActivate) FormActivate();
        else if (e->type() == QEvent::KeyPress) FormKeyDown();
        else if (e->type() == QEvent::KeyRelease) FormKeyUp();
        return false;
    });
}

// --- editing commands ---------------------------------------------------------------------------

void TKdDiary_ma::Undo1Click()
{
    // As the system's edit control does it: undo takes back the last edit, and an undo right
    // after an undo puts it back.
    QTextDocument* doc = Memo1->document();
    if (undoRedoes_ && doc->isRedoAvailable()) {
        Memo1->redo();
        undoRedoes_ = false;
    } else if (doc->isUndoAvailable()) {
        Memo1->undo();
        undoRedoes_ = true;
    }
    Memo1->setFocus();
    UpdateCommands();
}

void TKdDiary_ma::Cut1Click()
{
    Memo1->cut();
    Memo1->setFocus();
}

void TKdDiary_ma::Copy1Click()
{
    Memo1->copy();
    Memo1->setFocus();
}

void TKdDiary_ma::P1Click()
{
    Memo1->paste();  // only what a page can store goes in (DiaryMemo)
    Memo1->setFocus();
}

void TKdDiary_ma::Delete1Click()
{
    QTextCursor c = Memo1->textCursor();
    c.removeSelectedText();
    Memo1->setTextCursor(c);
    Memo1->setFocus();
}

void TKdDiary_ma::SelectAll1Click()
{
    Memo1->selectAll();
    Memo1->setFocus();
}

void TKdDiary_ma::D5Click() { D4Click(); }

void TKdDiary_ma::D4Click()
{
    Memo1->insertStorable(dateStamp(kd::services().clock->now()));
    Memo1->setFocus();
}

// --- key buttons --------------------------------------------------------------------------------

void TKdDiary_ma::pressKey(int key, const QString& text)
{
    // The key goes in as if typed: it reaches the editor after this handler, through its own key
    // handling and the window's key handlers.
    Memo1->setFocus();
    QCoreApplication::postEvent(Memo1, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(Memo1, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void TKdDiary_ma::Button1Click() { pressKey(Qt::Key_Space, QStringLiteral(" ")); }
void TKdDiary_ma::Button2Click() { pressKey(Qt::Key_Backspace, QStringLiteral("\b")); }
void TKdDiary_ma::Button4Click() { pressKey(Qt::Key_Delete, QString(QChar(0x7F))); }
void TKdDiary_ma::Button3Click() { pressKey(Qt::Key_Return, QStringLiteral("\r")); }

// --- the status bar -----------------------------------------------------------------------------

void TKdDiary_ma::FormActivate() { refreshKeyStates(); }
void TKdDiary_ma::FormKeyDown() { refreshKeyStates(); }
void TKdDiary_ma::FormKeyUp() { refreshKeyStates(); }
void TKdDiary_ma::Memo1KeyUp() { refreshKeyStates(); }
void TKdDiary_ma::Memo1MouseDown() { refreshKeyStates(); }

void TKdDiary_ma::Memo1KeyDown(int key)
{
    refreshKeyStates();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F4) {
        ShotInsertIndex = key - Qt::Key_F1 + 1;
        InsertShotText();
        ShotInsertIndex = 0;
    }
}

void TKdDiary_ma::refreshKeyStates()
{
    ShowImeState();
    ShowCapsState();
    ShowNumState();
}

void TKdDiary_ma::ShowImeState()
{
    // What an X desktop tells a program of its input method: whether it is composing text in
    // the editor.
    StatusBar1[kImePanel]->setText(imeComposing_ ? QStringLiteral("IME") : QStringLiteral("---"));
}

void TKdDiary_ma::ShowCapsState()
{
    StatusBar1[kCapsPanel]->setText(IsKeyToggled(kCapsLockKey) ? QStringLiteral("Caps") : QStringLiteral("---"));
}

void TKdDiary_ma::ShowNumState()
{
    StatusBar1[kNumPanel]->setText(IsKeyToggled(kNumLockKey) ? QStringLiteral("Num") : QStringLiteral("---"));
}

bool TKdDiary_ma::IsKeyToggled(int virtualKey)
{
    if (virtualKey == kCapsLockKey) return kd::x11::lockKeyOn(kd::x11::LockKey::CapsLock);
    if (virtualKey == kNumLockKey) return kd::x11::lockKeyOn(kd::x11::LockKey::NumLock);
    return false;
}

void TKdDiary_ma::ShowSourcePath()
{
    const QString name = activeTab_ >= 0 && activeTab_ < PageControl1->count()
                             ? PageControl1->tabText(activeTab_)
                             : QString();
    refreshSourcePanel(name.isEmpty() ? QString() : store_.pageSource(name));
}

void TKdDiary_ma::refreshSourcePanel(const QString& fileName)
{
    // Shown with the page: the source file and the state panels together.
    StatusBar1[kSourcePanel]->setText(QStringLiteral("原本ファイルパス: ") + fileName);
    StatusBar1[kSourcePanel]->setToolTip(fileName);
    refreshKeyStates();
}
