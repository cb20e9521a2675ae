#pragma once
// Scripted stand-ins for what the setup windows give the engine: message boxes that record what
// they were asked and answer from a script, a program opener that records, and a progress view
// that records the label and bar and runs a hook in each message step.

#include "Engine.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace kd::setup::testing {

struct Shown {
    QString text;
    Caption caption;
    Buttons buttons;
    Icon icon;
};

class ScriptedMessages : public SetupMessages {
public:
    Answer show(const QString& text, Caption caption, Buttons buttons, Icon icon) override
    {
        shown.push_back({text, caption, buttons, icon});
        if (answers.empty()) return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Shown& s : shown) t << s.text;
        return t;
    }
    std::deque<Answer> answers;
    std::vector<Shown> shown;
};

class RecordingOpener : public ProgramOpener {
public:
    bool open(const QString& file, const QStringList& parameters,
              const QString& workingFolder) override
    {
        opened.push_back({file, parameters, workingFolder});
        return succeed;
    }
    struct Call {
        QString file;
        QStringList parameters;
        QString workingFolder;
    };
    std::vector<Call> opened;
    bool succeed = true;
};

class RecordingView : public ProgressView {
public:
    void setStatusText(const QString& t) override { text = t; }
    void setProgress(qint64 max, qint64 pos) override
    {
        maximum = max;
        position = pos;
    }
    void processMessages() override
    {
        ++steps;
        statuses << text;
        if (onStep) onStep();
    }
    QString text = QStringLiteral("unset");
    qint64 maximum = -1;
    qint64 position = -1;
    int steps = 0;
    QStringList statuses;  // the label at each message step
    std::function<void()> onStep;
};

// Puts scripted messages and a recording opener in place for one test.
class ScriptedHost {
public:
    ScriptedHost() : scope_(Host{&messages, &opener}) {}
    ScriptedMessages messages;
    RecordingOpener opener;

private:
    ScopedHost scope_;
};

}  // namespace kd::setup::testing
