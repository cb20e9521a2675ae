#pragma once
// Recording fakes of the services in Services.h, for tests. ScopedServices puts them in place for
// the lifetime of a test and restores the real ones afterwards.

#include "Services.h"
#include "SystemClock.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <functional>
#include <vector>

namespace kd::fakes {

struct ShownMessage {
    QString caption;
    QString text;
    MessageIcon icon;
    MessageButtons buttons;
};

class FakeMessageBoxes : public Messages {
public:
    std::vector<ShownMessage> shown;
    std::deque<Answer> answers;  // taken in order; the default answer when empty
    // Runs while a box is up, before it is answered: a real box runs an event loop of its own
    // while the user reads it, so timers and other events of the program go on meanwhile.
    std::function<void()> whileShown;

    Answer show(const QString& caption, const QString& text, MessageIcon icon,
                MessageButtons buttons, Answer defaultAnswer) override
    {
        shown.push_back({caption, text, icon, buttons});
        if (whileShown) whileShown();
        if (answers.empty()) return defaultAnswer;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // The texts shown, in order.
    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage& m : shown) t << m.text;
        return t;
    }
};

class FakeUrlOpener : public UrlOpener {
public:
    std::vector<QUrl> opened;
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
};

struct StartedProcess {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

class FakeProcessStarter : public ProcessStarter {
public:
    std::vector<StartedProcess> started;  // launch() records its attempts here too, failed or not
    bool succeed = true;
    int launchError = 0;  // the cause (an errno value) launch() fails with; 0: the program runs
    // What launch() was told to call when the program ends, one per program that runs, in order:
    // call one to end that program.
    std::vector<std::function<void(ProcessEnd)>> endings;

    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override
    {
        started.push_back({program, arguments, workingFolder});
        return succeed;
    }
    int launch(const QString& program, const QString& workingFolder,
               std::function<void(ProcessEnd)> ended) override
    {
        started.push_back({program, {}, workingFolder});
        if (launchError != 0) return launchError;
        endings.push_back(ended ? std::move(ended) : [](ProcessEnd) {});
        return 0;
    }
};

class FakeClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2006, 3, 15), QTime(12, 0));
    QDateTime now() const override { return time; }
};

class FakeWindowRegistry : public WindowRegistry {
public:
    QSet<QString> present;           // classes that exist
    QSet<QString> refusesToClose;    // classes whose window stays after a close request
    QStringList closeRequests;       // in order

    bool exists(const QString& className) override { return present.contains(className); }
    bool requestClose(const QString& className, int) override
    {
        closeRequests << className;
        if (!refusesToClose.contains(className)) present.remove(className);
        return !present.contains(className);
    }
    // A class keeps its window's number while it is present.
    quint64 windowOf(const QString& className) override
    {
        if (!present.contains(className)) return 0;
        if (!ids_.contains(className)) ids_.insert(className, quint64(ids_.size()) + 1);
        return ids_.value(className);
    }
    quint64 askToClose(const QString& className) override
    {
        const quint64 window = windowOf(className);
        if (window == 0) return 0;
        closeRequests << className;
        if (!refusesToClose.contains(className)) present.remove(className);
        return window;
    }

private:
    QHash<QString, quint64> ids_;
};

struct PlayedSound {
    QString name;        // as the program named it; empty for a sound from memory
    QByteArray data;     // the WAV bytes of a sound from memory
    Sound::Mode mode;
};

class FakeSound : public Sound {
public:
    std::vector<PlayedSound> played;
    int stops = 0;
    bool succeed = true;  // false: as if the file were missing or unreadable

    bool play(const QString& name, Mode mode, Fallback) override
    {
        played.push_back({name, {}, mode});
        return succeed;
    }
    bool playData(const QByteArray& wav, Mode mode) override
    {
        played.push_back({{}, wav, mode});
        return succeed;
    }
    void stop() override { ++stops; }
};

// Records the times a program would set; sets nothing.
class FakeSystemClock : public SystemClock {
public:
    std::vector<QDateTime> set;
    SetTimeResult answer{true, {}};  // what the system says

    SetTimeResult setUtc(const QDateTime& utc) override
    {
        set.push_back(utc);
        return answer;
    }
};

// Puts the given fakes (or fresh ones) in place of the real services while it lives.
class ScopedServices {
public:
    FakeMessageBoxes messages;
    FakeUrlOpener urls;
    FakeProcessStarter processes;
    FakeClock clock;
    FakeWindowRegistry windows;
    FakeSound sound;

    ScopedServices() : saved_(services())
    {
        services() = Services{&messages, &urls, &processes, &clock, &windows, &sound};
    }
    ~ScopedServices() { services() = saved_; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services saved_;
};

}  // namespace kd::fakes
