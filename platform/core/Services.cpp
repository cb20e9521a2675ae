/*
 * Supplies the services a program has before anything richer is installed, as one table of
 * pointers to process-long objects. Callers go through services() on each use, and it returns a
 * modifiable reference, so replacing a pointer there redirects later calls, including those of
 * showMessage() and confirm(). The table does not own what it points to, so a replacement must
 * outlive its use.
 */
#include "Services.h"

#include "ProgramLaunch.h"

#include <QProcess>

#include <cstdio>

namespace kd {
namespace {

// Without a desktop: the text goes to standard error and the safe answer is taken.
class StandardErrorMessages : public Messages {
public:
    Answer show(const QString& caption, const QString& text, MessageIcon, MessageButtons buttons,
                Answer) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        // The caller's default answer is ignored here: confirm() offers Yes as its default, yet
        // gets No and returns false when nobody can answer.
        switch (buttons) {
        case MessageButtons::Ok: return Answer::Ok;
        case MessageButtons::OkCancel: return Answer::Cancel;
        case MessageButtons::YesNo: return Answer::No;
        }
        return Answer::Cancel;
    }
};

class NoBrowser : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

class DetachedProcesses : public ProcessStarter {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
    int launch(const QString& program, const QString& workingFolder,
               std::function<void(ProcessEnd)> ended) override
    {
        return launchProgram(program, workingFolder, std::move(ended));
    }
};

class SystemTime : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class NoWindows : public WindowRegistry {
public:
    bool exists(const QString&) override { return false; }
    // True agrees with exists(): no window of the class remains, so a caller waiting for one to go
    // can carry on.
    bool requestClose(const QString&, int) override { return true; }
    quint64 windowOf(const QString&) override { return 0; }
    quint64 askToClose(const QString&) override { return 0; }
};

class Silence : public Sound {
public:
    bool play(const QString&, Mode, Fallback) override { return true; }
    bool playData(const QByteArray&, Mode) override { return true; }
    void stop() override {}
};

}  // namespace

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The host test matters on its own: "https:page" is a valid URL with an accepted scheme, but
    // has no host and is refused.
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Messages* standardErrorMessages()
{
    static StandardErrorMessages messages;
    return &messages;
}

Services& services()
{
    static NoBrowser urls;
    static DetachedProcesses processes;
    static SystemTime clock;
    static NoWindows windows;
    static Silence sound;
    // Built last, after the objects it points to, and so destroyed before them.
    static Services s{standardErrorMessages(), &urls, &processes, &clock, &windows, &sound};
    return s;
}

void showMessage(const QString& caption, const QString& text, MessageIcon icon)
{
    services().messages->show(caption, text, icon, MessageButtons::Ok, Answer::Ok);
}

bool confirm(const QString& caption, const QString& text)
{
    return services().messages->show(caption, text, MessageIcon::Question, MessageButtons::YesNo,
                                     Answer::Yes)
           == Answer::Yes;
}

}  // namespace kd
