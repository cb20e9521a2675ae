#include "DiarySearch.h"

#include "Cp932.h"
#include "DiaryDays.h"
#include "DiaryStore.h"
#include "IniFile.h"

#include <QFile>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace kd::diary {
namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

}  // namespace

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

// --- a day searched ------------------------------------------------------------------------------

// Searches days, each page file read into its own buffer: one for each thread.
class DiarySearch::Reader {
public:
    explicit Reader(const Query& query) : q_(query) {}

    // The hits of the day folder folderName.
    std::vector<Found> searchDay(const QString& folderName)
    {
        std::vector<Found> found;
        if (q_.word.isEmpty()) return found;
        const QString day = q_.data + folderName;
        const QStringList names = readDayPages(day);  // none for a folder that is not there
        for (int p = 1; p <= names.size(); ++p) {
            const QString& name = names[p - 1];
            if (q_.kind == SearchKind::Title) {
                if (!titleMatches(name, q_.word, q_.partial)) continue;
                const QStringList lines = pageLines(dayPageFile(day, name), false);
                found.push_back({p, name, lines.isEmpty() ? QString() : lines.first()});
                continue;
            }
            for (const QString& line : pageLines(dayPageFile(day, name), true))
                for (size_t n = occurrences(line, q_.word).size(); n > 0; --n) found.push_back({p, name, line});
        }
        return found;
    }

private:
    // The lines of a page file as the store reads them. With wordOnly, none for a page whose bytes
    // show that it cannot hold the word: the bytes of a word whose every character has one form
    // stand in every plain code page 932 file that holds it (a file with the UTF-8 byte order mark
    // is read as UTF-8), and most pages do not hold it.
    QStringList pageLines(const QString& pageFile, bool wordOnly)
    {
        if (!readPlain(pageFile)) return readPageLines(pageFile);  // read as a page reads it
        if (wordOnly && !q_.wordBytes.isEmpty() && !bytes_.startsWith(kUtf8Mark) && bytes_.indexOf(q_.wordBytes) < 0)
            return {};
        IniFile ini{QString()};
        ini.setBytes(QByteArray::fromRawData(bytes_.data(), bytes_.size()));
        return readPage(ini).lines;
    }

    // Reads the page file's bytes into bytes_ when it is a plain file that can be read whole.
    bool readPlain(const QString& pageFile)
    {
        bytes_ = {};
        if (pageFile.isEmpty()) return false;
        const int fd = ::open(QFile::encodeName(pageFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return false;
        struct stat st {};
        bool plain = false;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < IniFile::kMaxFileSize) {
            const qsizetype want = qsizetype(st.st_size) + 1;  // one more: a file that grew is read as a page
            if (buffer_.size() < want) buffer_.resize(want);
            qsizetype got = 0;
            for (;;) {
                const ssize_t n = ::read(fd, buffer_.data() + got, size_t(want - got));
                if (n < 0 && errno == EINTR) continue;
                if (n > 0) got += n;
                if (n <= 0 || got == want) {
                    plain = n == 0 && got < want;
                    break;
                }
            }
            if (plain) bytes_ = QByteArrayView(buffer_.constData(), got);
        }
        ::close(fd);
        return plain;
    }

    const Query& q_;
    QByteArray buffer_;
    QByteArrayView bytes_;
};

// The threads that search the days of a walk ahead of its steps, in its order.
class DiarySearch::Readers {
public:
    Readers(const Query& query, QStringList days) : days_(std::move(days)), found_(size_t(days_.size()))
    {
        for (int k = 0; k < kReaders && k < days_.size(); ++k)
            threads_.emplace_back([this, &query] {
                Reader reader(query);
                read(reader);
            });
    }
    ~Readers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // The hits of day k, the walk's next: searched by a thread, or here when none has begun it.
    std::vector<Found> take(int k, Reader& here)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stepped_ = k + 1;
        changed_.notify_all();
        if (k >= claimed_) {
            claimed_ = k + 1;
            lock.unlock();
            return here.searchDay(days_[k]);
        }
        changed_.wait(lock, [&] { return found_[size_t(k)].has_value(); });
        std::vector<Found> hits = std::move(*found_[size_t(k)]);
        found_[size_t(k)].reset();
        return hits;
    }

private:
    void read(Reader& reader)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || (claimed_ < days_.size() && claimed_ < stepped_ + kLookAhead); });
            if (stopping_) return;
            const int k = claimed_++;
            lock.unlock();
            std::vector<Found> hits = reader.searchDay(days_[k]);
            lock.lock();
            found_[size_t(k)] = std::move(hits);
            changed_.notify_all();
        }
    }

    const QStringList days_;
    std::vector<std::optional<std::vector<Found>>> found_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int claimed_ = 0;  // days a thread (or the walk itself) has begun
    int stepped_ = 0;  // days the walk has asked for
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// --- the walk ------------------------------------------------------------------------------------

DiarySearch::DiarySearch(const QString& dataFolder, SearchKind kind)
{
    query_.data = dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
    query_.kind = kind;
    query_.partial = false;
}

DiarySearch::~DiarySearch() = default;

void DiarySearch::start(const QString& fromYear, const QString& fromMonth, const QString& fromDay,
                        const QString& toYear, const QString& toMonth, const QString& toDay,
                        const QString& word, bool partial)
{
    readers_.reset();  // a walk under way ends here
    FromYearText = fromYear;
    FromMonthText = fromMonth;
    FromDayText = fromDay;
    ToYearText = toYear;
    ToMonthText = toMonth;
    ToDayText = toDay;
    SearchWord = word;
    query_.word = searchableForm(word);
    query_.wordBytes = !query_.word.isEmpty() && cp932::hasOneForm(query_.word) ? cp932::encode(query_.word) : QByteArray();
    query_.partial = partial;
    WalkYear = FromYearText.toInt();
    WalkMonth = FromMonthText.toInt();
    WalkDay = FromDayText.toInt();
    WalkFolderName.clear();
    WalkFolderPath.clear();
    HitPageName.clear();
    NextRow = 1;
    StepCount = 0;
    HitPage = 0;
    walked_ = 0;

    // The folder names the walk will search, in its order, for the threads that read ahead.
    QStringList days;
    const int fromY = WalkYear, fromM = WalkMonth, fromD = WalkDay;
    while (!pastToDate()) {
        days << walkFolderName(WalkYear, WalkMonth, WalkDay);
        nextWalkDay();
    }
    WalkYear = fromY;
    WalkMonth = fromM;
    WalkDay = fromD;
    reader_ = std::make_unique<Reader>(query_);
    if (!query_.word.isEmpty() && !days.isEmpty()) readers_ = std::make_unique<Readers>(query_, std::move(days));
}

bool DiarySearch::pastToDate() const
{
    return std::make_tuple(WalkYear, WalkMonth, WalkDay)
           > std::make_tuple(ToYearText.toInt(), ToMonthText.toInt(), ToDayText.toInt());
}

DiarySearch::Step DiarySearch::step(std::vector<SearchHit>* hits)
{
    ++StepCount;
    if (pastToDate()) {
        readers_.reset();
        return Step::Ended;
    }
    setWalkDay();
    const std::vector<SearchHit> found =
        hitsOf(readers_ ? readers_->take(walked_, *reader_) : reader_->searchDay(WalkFolderName));
    ++walked_;
    if (hits) hits->insert(hits->end(), found.begin(), found.end());
    nextWalkDay();
    return Step::Searched;
}

// Every month has days 1 to 31 in the walk: a folder of a day that does not exist is simply not
// there.
void DiarySearch::nextWalkDay()
{
    if (++WalkDay > 31) {
        WalkDay = 1;
        ++WalkMonth;
    }
    if (WalkMonth > 12) {
        WalkMonth = 1;
        ++WalkYear;
    }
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
    WalkFolderPath = query_.data + WalkFolderName;
}

std::vector<SearchHit> DiarySearch::hitsOf(const std::vector<Found>& found)
{
    // The date as the folder name spells it: characters 1-4, 5-6 and 7-8.
    const QString date = WalkFolderName.left(4) + QLatin1Char('/') + WalkFolderName.mid(4, 2) + QLatin1Char('/')
                         + WalkFolderName.mid(6, 2);
    std::vector<SearchHit> hits;
    hits.reserve(found.size());
    for (const Found& f : found) {
        HitPage = f.page;
        HitPageName = f.name;
        ++NextRow;
        hits.push_back(SearchHit{date, f.page, f.name, f.text});
    }
    return hits;
}

}  // namespace kd::diary
