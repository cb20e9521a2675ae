// The main window's commands: one table holds every menu item, tab-strip menu item and toolbar
// button, in the order they stand; the menus and the two rows of the toolbar (which wrap when the
// window is narrow) are built from it, and UpdateCommands enables each command from the state of
// the window.
#include "TKdDiary_ma.h"

#include "DiaryMemo.h"
#include "ToolBarRows.h"
#include "ToolImages.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Where a command stands: a menu of the menu bar, the tab strip's menu, or a toolbar row.
enum class Place { File, Edit, Search, View, Help, TabStrip, Editor, Row1, Row2 };

// What a command needs of the window besides its feature being there.
enum class Needs {
    Nothing,    // always available
    Tree,       // the window has been shown: the data tree is open (never at the password gate)
    Page,       // an active page that can be stored (the editor takes text)
    Selection,  // a page with selected text
    Undo,       // a page whose editor can undo
};

}  // namespace

struct TKdDiary_ma::Command {
    Place place;
    const char* name;      // the command's name; null for a separator
    const char* caption;   // menu caption with its access key, or a text button's text
    const char* hint;      // toolbar hint
    int image;             // toolbar picture (ToolImages.h), -1 for none
    const char* shortcut;  // key sequence ("Ctrl+Z"), empty for none
    Needs needs;
    void (TKdDiary_ma::*handler)();  // null while the command's feature is not built
};

namespace {

using P = Place;
using N = Needs;
using W = TKdDiary_ma;

// Every command, in the order it stands in its menu or toolbar row; a row with a place alone is a
// separator. Menu captions carry their access key; the tab strip's menu writes its parentheses
// full width. The first toolbar row follows the date picker, the second the font-name and size
// boxes; the shot buttons' texts come from the settings at creation.
const TKdDiary_ma::Command kCommands[] = {
    // place     name            caption or text          hint                  image key needs         handler
    {P::File,    "N13",          "新規ページ(&N)",         "",                    -1,  "", N::Tree,      &W::N13Click},
    {P::File,    "Open2",        "メモを開く(&O)",         "",                    -1,  "", N::Page,      &W::Open2Click},
    {P::File,    "Save1",        "メモを保存(&S)",         "",                    -1,  "", N::Page,      &W::Save1Click},
    {P::File},
    {P::File,    "N34",          "サブページを開く(&R)",   "",                    -1,  "", N::Tree,      &W::N34Click},
    {P::File},
    {P::File,    "N6",           "印刷設定(&U)",           "",                    -1,  "", N::Tree,      &W::N6Click},
    {P::File,    "Print1",       "印刷(&P)",               "",                    -1,  "", N::Page,      &W::Print1Click},
    {P::File},
    {P::File,    "D3",           "ページ削除(&D)",         "",                    -1,  "", N::Tree,      &W::D3Click},
    {P::File},
    {P::File,    "B1",           "バックアップ(&B)",       "",                    -1,  "", N::Tree,      &W::B1Click},
    {P::File,    "P2",           "パスワードの変更(&P)",   "",                    -1,  "", N::Nothing,   &W::P2Click},
    {P::File},
    {P::File,    "Exit1",        "終了(&X)",               "",                    -1,  "", N::Nothing,   &W::Exit1Click},

    {P::Edit,    "Undo1",        "アンドゥ(&U)",           "",                    -1,  "", N::Undo,      &W::Undo1Click},
    {P::Edit},
    {P::Edit,    "Cut1",         "切り取り(&T)",           "",                    -1,  "", N::Selection, &W::Cut1Click},
    {P::Edit,    "Copy1",        "コピー(&C)",             "",                    -1,  "", N::Selection, &W::Copy1Click},
    {P::Edit,    "P1",           "貼り付け(&P)",           "",                    -1,  "", N::Page,      &W::P1Click},
    {P::Edit,    "Delete1",      "削除(&L)",               "",                    -1,  "", N::Selection, &W::Delete1Click},
    {P::Edit},
    {P::Edit,    "SelectAll1",   "すべて選択(&A)",         "",                    -1,  "", N::Page,      &W::SelectAll1Click},
    {P::Edit,    "D5",           "日付と時刻(&D)",         "",                    -1,  "", N::Page,      &W::D5Click},

    {P::Search,  "T2",           "タイトル検索(&T)",       "",                    -1,  "", N::Tree,      &W::T2Click},
    {P::Search,  "M1",           "本文検索(&M)",           "",                    -1,  "", N::Tree,      &W::M1Click},

    {P::View,    "T3",           "タスクトレイにしまう(&T)", "",                  -1,  "", N::Tree,      &W::T3Click},
    {P::View},
    {P::View,    "Font2",        "フォント(&F)",           "",                    -1,  "", N::Tree,      &W::Font2Click},
    {P::View,    "C1",           "背景色(&B)",             "",                    -1,  "", N::Tree,      &W::C1Click},

    {P::Help,    "Help2",        "ヘルプ(&H)",             "",                    -1,  "", N::Nothing,   &W::Help2Click},
    {P::Help},
    {P::Help,    "About1",       "バージョン情報(&V)",     "",                    -1,  "", N::Nothing,   &W::About1Click},

    {P::TabStrip, "I1",          "新規ページ（&N）",       "",                    -1,  "", N::Tree,      &W::I1Click},
    {P::TabStrip},
    {P::TabStrip, "Open1",       "メモを開く（&O）",       "",                    -1,  "", N::Page,      &W::Open1Click},
    {P::TabStrip, "N2",          "メモを保存（&S)",        "",                    -1,  "", N::Page,      &W::N2Click},
    {P::TabStrip},
    {P::TabStrip, "R1",          "タイトルの変更（&R）",   "",                    -1,  "", N::Tree,      &W::R1Click},
    {P::TabStrip},
    {P::TabStrip, "D1",          "ページ削除（&D）",       "",                    -1,  "", N::Tree,      &W::D1Click},

    {P::Editor,  "U1",           "アンドゥー(&U)",         "",                    -1,  "", N::Undo,      &W::Undo1Click},
    {P::Editor},
    {P::Editor,  "Cut2",         "切り取り(&T)",           "",                    -1,  "", N::Selection, &W::Cut1Click},
    {P::Editor,  "Copy2",        "コピー(&C)",             "",                    -1,  "", N::Selection, &W::Copy1Click},
    {P::Editor,  "Paste1",       "貼り付け(&P)",           "",                    -1,  "", N::Page,      &W::P1Click},
    {P::Editor,  "Delete2",      "削除(&L)",               "",                    -1,  "", N::Selection, &W::Delete1Click},
    {P::Editor},
    {P::Editor,  "SelectAll2",   "すべて選択(&A)",         "",                    -1,  "", N::Page,      &W::SelectAll1Click},
    {P::Editor,  "D4",           "日付と時刻(&D)",         "",                    -1,  "", N::Page,      &W::D4Click},

    {P::Row1,    "ToolButton2",  "",                       "昨日へ",              27,  "", N::Tree,      &W::ToolButton2Click},
    {P::Row1,    "ToolButton8",  "",                       "今日",                21,  "", N::Tree,      &W::ToolButton8Click},
    {P::Row1,    "ToolButton3",  "",                       "明日へ",              28,  "", N::Tree,      &W::ToolButton3Click},
    {P::Row1},
    {P::Row1,    "ToolButton13", "",                       "サブページ制御",      31,  "", N::Tree,      &W::N34Click},
    {P::Row1},
    {P::Row1,    "ToolButton4",  "",                       "新規ページ",           6,  "", N::Tree,      &W::I1Click},
    {P::Row1,    "ToolButton6",  "",                       "メモを開く",           7,  "", N::Page,      &W::Open1Click},
    {P::Row1,    "ToolButton7",  "",                       "メモを保存",           8,  "", N::Page,      &W::N2Click},
    {P::Row1},
    {P::Row1,    "ToolButton9",  "",                       "印刷",                14,  "", N::Page,      &W::ToolButton9Click},
    {P::Row1,    "ToolButton10", "",                       "ページ削除",           5,  "", N::Tree,      &W::D1Click},
    {P::Row1},
    {P::Row1,    "ToolButton18", "",                       "アンドゥー",           3,  "", N::Undo,      &W::Undo1Click},
    {P::Row1},
    {P::Row1,    "ToolButton12", "",                       "切り取り",             0,  "", N::Selection, &W::Cut1Click},
    {P::Row1,    "ToolButton14", "",                       "コピー",               1,  "", N::Selection, &W::Copy1Click},
    {P::Row1,    "ToolButton15", "",                       "貼り付け",             2,  "", N::Page,      &W::P1Click},
    {P::Row1,    "ToolButton17", "",                       "削除",                 5,  "", N::Selection, &W::Delete1Click},

    {P::Row2,    "Button1",      "Space",                  "[Space]を挿入します",  -1, "", N::Page,      &W::Button1Click},
    {P::Row2,    "Button2",      "BSpace",                 "[BackSpace]を挿入します", -1, "", N::Page,   &W::Button2Click},
    {P::Row2,    "Button4",      "Delete",                 "[Delete]を挿入します", -1, "", N::Page,      &W::Button4Click},
    {P::Row2,    "Button3",      "Enter",                  "[Enter]を挿入します",  -1, "", N::Page,      &W::Button3Click},
    {P::Row2,    "Button5",      "SB-1",                   "ShotButton1",         -1,  "", N::Page,      &W::Button5Click},
    {P::Row2,    "Button6",      "SB-2",                   "ShotButton2",         -1,  "", N::Page,      &W::Button6Click},
    {P::Row2,    "Button7",      "SB-3",                   "ShotButton3",         -1,  "", N::Page,      &W::Button7Click},
    {P::Row2,    "Button8",      "SB-4",                   "ShotButton4",         -1,  "", N::Page,      &W::Button8Click},
};

}  // namespace

void TKdDiary_ma::buildCommands()
{
    // In the order of Place: the menu bar's menus, then the tab strip's and the editor's menus.
    QMenu* menus[] = {
        menuBar()->addMenu(QStringLiteral("ファイル(&F)")),
        menuBar()->addMenu(QStringLiteral("編集(&E)")),
        menuBar()->addMenu(QStringLiteral("検索(&S)")),
        menuBar()->addMenu(QStringLiteral("表示(&O)")),
        menuBar()->addMenu(QStringLiteral("ヘルプ(&H)")),
        PopupMenu2 = new QMenu(this),
        PopupMenu3 = new QMenu(this),
    };

    const std::vector<QIcon> images = loadToolImages(store_.exeFolder() + QStringLiteral("toolbar.png"));
    // The two rows of the toolbar; the client area puts it at its top (DiaryPages.cpp).
    ToolBar1 = new ToolBarRows(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);

    DateTimePicker1 = new QDateEdit(ToolBar1);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateTimePicker1->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    DateTimePicker1->setAccessibleName(QStringLiteral("DateTimePicker1"));
    ToolBar1->addWidget(DateTimePicker1);
    ToolBar1->addSeparator();

    // Row two, after a line break: the font boxes, then its buttons.
    QWidget* row2Boxes[2];
    ComboBox2 = new QComboBox(ToolBar1);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->setMaxVisibleItems(12);
    ComboBox2->setFixedWidth(145);
    ComboBox2->setAccessibleName(QStringLiteral("ComboBox2"));
    row2Boxes[0] = ComboBox2;
    ComboBox3 = new QComboBox(ToolBar1);
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->addItems({"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                         "28", "36", "48", "72"});
    ComboBox3->setFixedWidth(44);
    ComboBox3->setAccessibleName(QStringLiteral("ComboBox3"));
    row2Boxes[1] = ComboBox3;

    bool row2Begun = false;
    for (const Command& row : kCommands) {
        const bool toolRow = row.place == Place::Row1 || row.place == Place::Row2;
        QMenu* menu = toolRow ? nullptr : menus[int(row.place)];
        if (row.place == Place::Row2 && !row2Begun) {
            row2Begun = true;
            ToolBar1->addBreak();
            for (QWidget* box : row2Boxes) ToolBar1->addWidget(box);
        }
        if (!row.name) {
            if (menu) menu->addSeparator();
            else ToolBar1->addSeparator();
            continue;
        }
        QAction* action = makeCommand(row);
        if (menu) {
            menu->addAction(action);
            continue;
        }
        // A button with a picture shows the picture; one without shows its command's text.
        QToolButton* b = row.image >= 0 ? new QToolButton(ToolBar1) : new CaptionButton(ToolBar1);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setFocusPolicy(Qt::NoFocus);
        if (row.image >= 0) action->setIcon(images[size_t(row.image)]);
        b->setDefaultAction(action);
        if (row.image >= 0) {
            b->setAccessibleName(QString::fromUtf8(row.hint));
            b->setFixedSize(24, 24);
        } else {
            b->setAccessibleName(QString::fromUtf8(row.caption));
            b->setFixedSize(50, 24);
        }
        ToolBar1->addButton(action, b);
    }

    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { changeDayKeepingFocus(); });
    connect(ComboBox2, &QComboBox::textActivated, this, [this] { ComboBox2Change(); });
    connect(ComboBox2->lineEdit(), &QLineEdit::returnPressed, this, [this] { ComboBox2Change(); });
    connect(ComboBox3, &QComboBox::textActivated, this, [this] { ComboBox3Change(); });
    connect(ComboBox3->lineEdit(), &QLineEdit::returnPressed, this, [this] { ComboBox3Change(); });
}

QAction* TKdDiary_ma::makeCommand(const Command& row)
{
    // A picture button's text is its hint (it shows the picture alone).
    auto* action = new QAction(QString::fromUtf8(*row.caption ? row.caption : row.hint), this);
    action->setObjectName(QString::fromLatin1(row.name));
    if (*row.hint) action->setToolTip(QString::fromUtf8(row.hint));
    if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    if (row.handler)
        connect(action, &QAction::triggered, this, [this, h = row.handler] { (this->*h)(); });
    commands_.push_back({&row, action});
    return action;
}

QAction* TKdDiary_ma::command(const QString& name) const
{
    for (const BuiltCommand& c : commands_)
        if (c.action->objectName() == name) return c.action;
    return nullptr;
}

void TKdDiary_ma::UpdateCommands()
{
    // The facts the commands depend on. Before the first show (at the password gate) and while
    // closing, nothing may touch the tree; a page whose name cannot be stored is read-only.
    const bool tree = everShown_ && !closing_;
    const bool page =
        tree && activeTab_ >= 0 && activeTab_ < PageControl1->count() && !Memo1->isReadOnly();
    const bool selection = page && Memo1->textCursor().hasSelection();
    // Undo also restores what the last undo took back (Undo1Click).
    const bool undo =
        page && (Memo1->document()->isUndoAvailable() || Memo1->document()->isRedoAvailable());

    for (const BuiltCommand& c : commands_) {
        bool on = c.row->handler != nullptr;
        switch (c.row->needs) {
        case Needs::Nothing: break;
        case Needs::Tree: on = on && tree; break;
        case Needs::Page: on = on && page; break;
        case Needs::Selection: on = on && selection; break;
        case Needs::Undo: on = on && undo; break;
        }
        c.action->setEnabled(on);
    }
}
