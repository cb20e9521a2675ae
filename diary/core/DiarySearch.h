#pragma once
// The body-text search and the page-title search: a walk over the day folders of the data tree
// from a from-date to a to-date, one folder name per step, and the rules of a hit. The dialogs
// drive it from their timers and show what each step found; nothing here knows a widget.
//
//   start(from texts, to texts, word, partial)   the walk stands on the from-date, no hits yet
//   step()  ->  Searched: the day was searched (its hits, if any, came back)
//           ->  Ended:    the walk has passed the to-date; nothing was searched
//
// Reading the pages is most of the work: threads of the search read the days a little ahead of
// the steps (at most kLookAhead days), so that a step mostly takes a day already searched. The
// steps, their order and their state are the walk's alone; a new start, or the search's end,
// stops the threads. A page is read as it is on the disk when its thread comes to it.
//
// The walk goes through every month from day 1 to day 31 without asking the calendar: the
// folders of days a month lacks are simply never found. It ends on the step after the one that
// searched the to-date, and on the first step when the to-date lies before the from-date.
//
// What counts as a hit. The files hold code page 932 text; the word counts as the text a page
// would store for it (so "〜" typed by an input method finds the "～" of a page) and is compared
// character by character, letter case counting. A match therefore always begins at a character
// of the stored text, never in the middle of a two-byte character: "\" is not found in "ソ"
// (83 5C) nor "Aイ" in "アイ" (83 41 83 43). A word holding a character that code page 932 cannot
// store can be in no page, and finds nothing.
//   body:  every occurrence in every line of every page is a hit of its own, overlapping ones
//          too ("aa" in "aaa" is two hits), with the whole line;
//   title: a page whose name equals the word (exact) or holds it (partial) is one hit, with the
//          first line of its text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace kd::diary {

// The word as the pages can hold it: the text that storing it in code page 932 gives back. A
// null string when the word holds a character code page 932 cannot store.
QString searchableForm(const QString& word);

// The start of every occurrence of word in line, overlapping ones included. word is in its
// searchable form; a null or empty word occurs nowhere.
std::vector<int> occurrences(QStringView line, QStringView word);

// Whether a page name matches the title (in its searchable form): equal to it, or holding it
// when partial.
bool titleMatches(const QString& name, const QString& title, bool partial);

enum class SearchKind { Body, Title };

struct SearchHit {
    QString date;      // "yyyy/mm/dd", cut from the folder name
    int page = 0;      // the page's position in the day's page list, from 1
    QString pageName;
    QString text;      // body: the line holding the word; title: the page's first line
};

class DiarySearch {
public:
    DiarySearch(const QString& dataFolder, SearchKind kind);
    ~DiarySearch();
    DiarySearch(const DiarySearch&) = delete;
    DiarySearch& operator=(const DiarySearch&) = delete;

    // Threads that read days ahead of the steps, and how far ahead.
    static constexpr int kReaders = 2;
    static constexpr int kLookAhead = 64;

    // Sets the walk on the from-date with no hits. The texts are those of the dialog's boxes
    // ("2005", "03", "15"); word is taken as typed.
    void start(const QString& fromYear, const QString& fromMonth, const QString& fromDay,
               const QString& toYear, const QString& toMonth, const QString& toDay,
               const QString& word, bool partial = false);

    enum class Step { Searched, Ended };
    // One step of the walk: ends it when it has passed the to-date, else searches the day it
    // stands on, appends that day's hits to *hits and moves on to the next folder name.
    Step step(std::vector<SearchHit>* hits);

    // The number of days from the from-date to the to-date, for the progress bar; raises
    // DateTextError when either is no calendar date.
    int rangeDays() const;

    // The state of a search, as the dialogs keep it.
    QString FromYearText, ToYearText, FromMonthText, ToMonthText, FromDayText, ToDayText;
    int WalkYear = 0, WalkMonth = 0, WalkDay = 0;  // the next day to search
    QString WalkYearText, WalkMonthText, WalkDayText;
    QString WalkFolderName;  // folder name of the day searched last; empty before the first
    QString WalkFolderPath;
    int HitPage = 0;
    QString HitPageName;
    QString SearchWord;
    int NextRow = 1;    // result row for the next hit: 1 while there is none
    int StepCount = 0;  // steps since the start

    // A hit of a day before it is a row: the page (from 1), its name, the line.
    struct Found {
        int page;
        QString name;
        QString text;
    };
    // What a day is searched for, the same for every day of a walk.
    struct Query {
        QString data;           // the data folder, with its final "/"
        SearchKind kind;
        bool partial;
        QString word;           // in its searchable form
        QByteArray wordBytes;   // its bytes when each of its characters has one form, else empty
    };
    class Reader;
    class Readers;

private:
    bool pastToDate() const;
    void nextWalkDay();
    void setWalkDay();
    // The rows of a day's hits, numbered on from NextRow.
    std::vector<SearchHit> hitsOf(const std::vector<Found>& found);

    Query query_;
    std::unique_ptr<Reader> reader_;    // this thread's, for a day searched here
    std::unique_ptr<Readers> readers_;  // the threads reading ahead
    int walked_ = 0;                    // days the walk has stepped on
};

}  // namespace kd::diary
