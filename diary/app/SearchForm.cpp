#include "SearchForm.h"

#include "Application.h"
#include "DiaryDays.h"
#include "EnterKey.h"
#include "SelectGrid.h"
#include "Services.h"
#include "TKdDiary_ma.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace kd::diary;

namespace {

constexpr int kColumnWidths[] = {72, 24, 120, 484};

// Each tick of the timer walks days for this long, or until this many hits have come, and then
// lets the dialog and the window under it answer what came meanwhile: a walk over ten years takes
// as long as reading the pages does, and input waits at most about one slice.
constexpr int kSliceMs = 5;
constexpr int kHitsPerSlice = 500;

QComboBox* dateBox(QWidget* parent, const char* name, int first, int last, int digits)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int n = first; n <= last; ++n) box->addItem(QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')));
    box->setMaxVisibleItems(12);
    return box;
}

void choose(QComboBox* box, const QString& text) { box->setCurrentIndex(qMax(0, box->findText(text))); }

}  // namespace

SearchForm::SearchForm(TKdDiary_ma* main, SearchKind kind, const Texts& texts)
    : QDialog(main), main_(main), texts_(texts), search_(main->DataFolder, kind)
{
    setWindowTitle(texts.caption);
    setFont(kd::formFont());
    auto* form = new QVBoxLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);  // the dialog takes the size of its controls

    auto* wordRow = new QHBoxLayout;
    Label7 = new QLabel(texts.label, this);
    Edit7 = new QLineEdit(this);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setMinimumWidth(240);
    Label7->setBuddy(Edit7);
    wordRow->addWidget(Label7);
    wordRow->addWidget(Edit7, 1);
    form->addLayout(wordRow);

    // The range, under its label on a raised bevel.
    auto* range = new QFrame(this);
    range->setFrameShape(QFrame::Panel);
    range->setFrameShadow(QFrame::Raised);
    auto* rangeRows = new QVBoxLayout(range);
    Label8 = new QLabel(QStringLiteral("検索期間"), range);
    rangeRows->addWidget(Label8);
    auto dateRow = [&](QComboBox** year, QComboBox** month, QComboBox** day, const char* names[3], const QString& end) {
        auto* row = new QHBoxLayout;
        *year = dateBox(range, names[0], 1901, 2100, 4);
        *month = dateBox(range, names[1], 1, 12, 2);
        *day = dateBox(range, names[2], 1, 31, 2);
        row->addWidget(*year);
        row->addWidget(new QLabel(QStringLiteral("年"), range));
        row->addWidget(*month);
        row->addWidget(new QLabel(QStringLiteral("月"), range));
        row->addWidget(*day);
        row->addWidget(new QLabel(end, range));
        row->addStretch(1);
        rangeRows->addLayout(row);
        for (QComboBox* box : {*year, *month, *day}) box->installEventFilter(this);
    };
    const char* from[3] = {"ComboBox1", "ComboBox2", "ComboBox3"};
    const char* to[3] = {"ComboBox4", "ComboBox5", "ComboBox6"};
    dateRow(&ComboBox1, &ComboBox2, &ComboBox3, from, QStringLiteral("から"));
    dateRow(&ComboBox4, &ComboBox5, &ComboBox6, to, QStringLiteral("まで"));
    form->addWidget(range);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    form->addLayout(buttons_);

    StringGrid1 = new SelectGrid(9, 4, this);  // ten rows with the header until the first search
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setShowGrid(false);           // grid lines of width 0
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setFixedSize(440, 18 * 10 + 8);
    connect(StringGrid1, &SelectGrid::selectCell, this, [this](int row, int column) { StringGrid1SelectCell(row, column); });
    form->addWidget(StringGrid1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(8);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    form->addWidget(ProgressBar1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    Edit7->installEventFilter(this);
}

QPushButton* SearchForm::addButton(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setMinimumWidth(91);
    // No button is the dialog's default: Enter presses the button that has the focus and no other
    // (the word field moves the focus to the start button instead, Edit7's key handling).
    b->setAutoDefault(false);
    b->installEventFilter(this);
    buttons_->addWidget(b);
    return b;
}

void SearchForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void SearchForm::FormShow()
{
    Timer1->stop();
    adjustSize();
    // The main window's width less the dialog's (its left edge is not added), its top plus 100.
    move(main_->frameGeometry().width() - frameGeometry().width(), main_->frameGeometry().top() + 100);

    QStringList headers = {QStringLiteral("日付"), QStringLiteral("頁"), QStringLiteral("頁名"), texts_.lastColumn};
    StringGrid1->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 4; ++c) StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    // The date column holds its date whole even where the font is wider than the form's own.
    const int dateWidth = StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 4;
    StringGrid1->setColumnWidth(0, qMax(kColumnWidths[0], dateWidth));

    // From a year ago to today.
    const QDate today = kd::services().clock->now().date();
    choose(ComboBox4, QString::number(today.year()));
    choose(ComboBox5, QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    choose(ComboBox6, QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
    choose(ComboBox1, QString::number(today.year() - 1));
    choose(ComboBox2, ComboBox5->currentText());
    choose(ComboBox3, ComboBox6->currentText());
    Edit7->setFocus();
}

void SearchForm::startSearch(bool partial)
{
    if (Edit7->text().isEmpty()) return;
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);  // the header and one empty row
    StringGrid1->setCurrentCellQuietly(0, 0);
    shownHits_ = 0;
    Timer1->start();
    search_.start(ComboBox1->currentText(), ComboBox2->currentText(), ComboBox3->currentText(),
                  ComboBox4->currentText(), ComboBox5->currentText(), ComboBox6->currentText(),
                  Edit7->text(), partial);
    // A date that the calendar lacks gives no day count: the error is shown, and the walk runs on
    // with the bar's range as it was.
    try {
        ProgressBar1->setRange(0, qMax(1, search_.rangeDays()));
    } catch (const DateTextError& error) {
        kd::Application::showError(error.message());
    }
}

void SearchForm::Timer1Timer()
{
    std::vector<SearchHit> hits;
    DiarySearch::Step step = DiarySearch::Step::Searched;
    QElapsedTimer slice;
    slice.start();
    do step = search_.step(&hits);
    while (step == DiarySearch::Step::Searched && slice.elapsed() < kSliceMs && hits.size() < size_t(kHitsPerSlice));
    addHitRows(hits);
    ProgressBar1->setValue(qMin(search_.StepCount, ProgressBar1->maximum()));
    if (step == DiarySearch::Step::Ended) {
        Timer1->stop();
        if (search_.NextRow == 1)
            kd::showMessage(kd::Application::title(), texts_.notFound);
        else
            ProgressBar1->setValue(0);
    }
}

void SearchForm::addHitRows(const std::vector<SearchHit>& hits)
{
    // The grid grows with the hits, one row each (the rows below its header count from 0 here),
    // all the rows of a slice at once.
    if (hits.empty()) return;
    StringGrid1->setRowCount(shownHits_ + int(hits.size()));
    for (const SearchHit& hit : hits) {
        const int row = shownHits_++;
        const QString cells[] = {hit.date, QString::number(hit.page), hit.pageName, hit.text};
        for (int c = 0; c < 4; ++c) StringGrid1->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

void SearchForm::StringGrid1SelectCell(int row, int column)
{
    Q_UNUSED(column);
    const QTableWidgetItem* date = StringGrid1->item(row, 0);
    const QTableWidgetItem* page = StringGrid1->item(row, 1);
    if (!date || date->text().isEmpty() || !page) return;
    const QStringList parts = date->text().split(QLatin1Char('/'));
    if (parts.size() != 3) return;
    QDate day;
    try {
        day = dateOf(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    } catch (const DateTextError& error) {
        // A folder of a day the calendar lacks (20230230) gives no date: the error box says so.
        kd::Application::showError(error.message());
        return;
    }
    main_->ShowFoundPage(day, page->text().toInt());
}

void SearchForm::Button2Click() { reject(); }

bool SearchForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit7 && isEnter(e)) {
        // Enter moves on to the start button; it does not start the search.
        Button1->setFocus();
        return true;
    }
    if (pressedByEnter(o, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Dates are chosen from the lists: characters typed into a date box are dropped.
        if (qobject_cast<QComboBox*>(o) && !key->text().isEmpty() && key->text().at(0).isPrint()) return true;
    }
    return QDialog::eventFilter(o, e);
}
