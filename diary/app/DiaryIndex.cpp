// The month index on the sub-page's second tab: a row per day number of the month shown, with the
// names of the day's first five pages (core/DiaryIndex); selecting a cell shows that day.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryDays.h"
#include "DiaryIndex.h"
#include "SelectGrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QTabWidget>

using namespace kd::diary;


void TKdDiary_ma::buildIndexTab()
{
    TabSheet1 = new QWidget;
    StringGrid1 = new SelectGrid(31, 6, TabSheet1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    QPalette cream = StringGrid1->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 240));
    StringGrid1->setPalette(cream);
    StringGrid1->setFrameShape(QFrame::Box);
    StringGrid1->setFrameShadow(QFrame::Plain);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(15);
    StringGrid1->setFont(font);
    StringGrid1->setShowGrid(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setHorizontalHeaderLabels(monthIndexHeader());
    // Once the window is made, the selected cell shows no highlight.
    StringGrid1->setPlainSelection([this] { return GridReady; });
    connect(StringGrid1, &SelectGrid::selectCell, this,
            [this](int row, int column) { StringGrid1SelectCell(row, column); });
    auto* fill = new QGridLayout(TabSheet1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(StringGrid1);
    PageControl2->addTab(TabSheet1, QStringLiteral("Index"));
}

void TKdDiary_ma::setIndexColumns()
{
    StringGrid1->setColumnWidth(0, 24);
    for (int k = 1; k <= kIndexPages; ++k) StringGrid1->setColumnWidth(k, 96);
}

void TKdDiary_ma::BuildMonthIndex()
{
    const QDate shown = DateTimePicker1->date();
    PageControl2->setTabText(PageControl2->indexOf(TabSheet1), monthIndexCaption(shown));
    const std::array<MonthIndexRow, 31> rows = monthIndex(DataFolder, shown.year(), shown.month());
    // Row r of the month is grid row r - 1; the header row is the grid's own.
    for (const MonthIndexRow& row : rows) {
        auto cell = [&](int column, const QString& text) {
            QTableWidgetItem* item = StringGrid1->item(row.day - 1, column);
            if (!item) StringGrid1->setItem(row.day - 1, column, item = new QTableWidgetItem);
            item->setText(text);
        };
        cell(0, QString::number(row.day));
        for (int k = 0; k < kIndexPages; ++k) cell(k + 1, row.pages[size_t(k)]);
    }
    StringGrid1->setHorizontalHeaderLabels(monthIndexHeader());
}

void TKdDiary_ma::StringGrid1SelectCell(int row, int column)
{
    const QDate shown = DateTimePicker1->date();
    QDate day;
    try {
        day = dateOf(shown.year(), shown.month(), row + 1);
    } catch (const DateTextError& error) {
        // A day the month lacks (30 February) is no date: the error box says so, the day stays,
        // and so does the selection.
        StringGrid1->setCurrentCellQuietly(shown.day() - 1, column);
        kd::Application::showError(error.message());
        return;
    }
    setDate(day);
    try {
        changeDayKeepingFocus();
    } catch (...) {
        // The day did not change (the page shown could not be saved): the selection goes back to
        // the day shown.
        StringGrid1->setCurrentCellQuietly(DateTimePicker1->date().day() - 1, column);
        throw;
    }
}
