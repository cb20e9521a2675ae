#include "DiarySearch.h"

#include "Cp932.h"
#include "DiaryDays.h"

#include <QFileInfo>
#include <tuple>

namespace kd::diary {

QString searchableForm(const QString& word)
{
    const cp932::EncodeResult stored = cp932::encodeChecked(word);
    if (!stored.ok()) return QString();
    const QString form = cp932::decode(stored.bytes);
    return form.isNull() ? QStringLiteral("") : form;
}

std::vector<int> occurrences(QStringView line, QStringView word)
{
    std::vector<int> at;
    if (word.isEmpty()) return at;
    for (qsizetype i = line.indexOf(word); i >= 0; i = line.indexOf(word, i + 1)) at.push_back(int(i));
    return at;
}

bool titleMatches(const QString& name, const QString& title, bool partial)
{
    if (title.isEmpty()) return false;
    return partial ? name.contains(title) : name == title;
}

DiarySearch::DiarySearch(const QString& dataFolder, SearchKind kind)
    : data_(dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/')), kind_(kind)
{
}

void DiarySearch::start(const QString& fromYear, const QString& fromMonth, const QString& fromDay,
                        const QString& toYear, const QString& toMonth, const QString& toDay,
                        const QString& word, bool partial)
{
    FromYearText = fromYear;
    FromMonthText = fromMonth;
    FromDayText = fromDay;
    ToYearText = toYear;
    ToMonthText = toMonth;
    ToDayText = toDay;
    SearchWord = word;
    word_ = searchableForm(word);
    WalkYear = FromYearText.toInt();
    WalkMonth = FromMonthText.toInt();
    WalkDay = FromDayText.toInt();
    WalkFolderName.clear();
    WalkFolderPath.clear();
    HitPageName.clear();
    NextRow = 1;
    StepCount = 0;
    HitPage = 0;
    PartialMatch = partial ? 1 : 0;
}

bool DiarySearch::pastToDate() const
{
    return std::make_tuple(WalkYear, WalkMonth, WalkDay)
           > std::make_tuple(ToYearText.toInt(), ToMonthText.toInt(), ToDayText.toInt());
}

DiarySearch::Step DiarySearch::step(std::vector<SearchHit>* hits)
{
    ++StepCount;
    if (pastToDate()) return Step::Ended;
    std::vector<SearchHit> found = kind_ == SearchKind::Body ? SearchBodyDay() : SearchTitleDay();
    if (hits) hits->insert(hits->end(), found.begin(), found.end());
    if (++WalkDay > 31) {
        WalkDay = 1;
        ++WalkMonth;
    }
    if (WalkMonth > 12) {
        WalkMonth = 1;
        ++WalkYear;
    }
    return Step::Searched;
}

int DiarySearch::rangeDays() const
{
    const QDate from = dateOf(FromYearText.toInt(), FromMonthText.toInt(), FromDayText.toInt());
    const QDate to = dateOf(ToYearText.toInt(), ToMonthText.toInt(), ToDayText.toInt());
    return int(from.daysTo(to));
}

void DiarySearch::setWalkDay()
{
    WalkYearText = QString::number(WalkYear);
    WalkMonthText = QStringLiteral("%1").arg(WalkMonth, 2, 10, QLatin1Char('0'));
    WalkDayText = QStringLiteral("%1").arg(WalkDay, 2, 10, QLatin1Char('0'));
    WalkFolderName = WalkYearText + WalkMonthText + WalkDayText;
    WalkFolderPath = data_ + WalkFolderName;
}

SearchHit DiarySearch::hitOn(int page, const QString& name, const QString& text)
{
    HitPage = page;
    HitPageName = name;
    ++NextRow;
    // The date as the folder name spells it: characters 1-4, 5-6 and 7-8.
    const QString date = WalkFolderName.left(4) + QLatin1Char('/') + WalkFolderName.mid(4, 2)
                         + QLatin1Char('/') + WalkFolderName.mid(6, 2);
    return SearchHit{date, page, name, text};
}

QStringList DiarySearch::walkDayPages()
{
    setWalkDay();
    if (word_.isEmpty() || !QFileInfo(WalkFolderPath).isDir()) return {};
    return readDayPages(WalkFolderPath);
}

std::vector<SearchHit> DiarySearch::SearchBodyDay()
{
    std::vector<SearchHit> hits;
    const QStringList names = walkDayPages();
    for (int p = 1; p <= names.size(); ++p) {
        const QString& name = names[p - 1];
        for (const QString& line : readPageLines(dayPageFile(WalkFolderPath, name)))
            for (size_t n = occurrences(line, word_).size(); n > 0; --n) hits.push_back(hitOn(p, name, line));
    }
    return hits;
}

std::vector<SearchHit> DiarySearch::SearchTitleDay()
{
    std::vector<SearchHit> hits;
    const QStringList names = walkDayPages();
    for (int p = 1; p <= names.size(); ++p) {
        const QString& name = names[p - 1];
        if (!titleMatches(name, word_, PartialMatch == 1)) continue;
        const QStringList lines = readPageLines(dayPageFile(WalkFolderPath, name));
        hits.push_back(hitOn(p, name, lines.isEmpty() ? QString() : lines.first()));
    }
    return hits;
}

}  // namespace kd::diary
