// Ports that remember what the program did and answer from a queue.
#pragma once

#include "ports/Clock.h"
#include "ports/Launcher.h"
#include "ports/Prompts.h"
#include "ports/Sounds.h"

#include <QList>
#include <QStringList>

#include <functional>

class RecordingPrompts : public Prompts {
public:
    PromptAnswer show(const Prompt &prompt) override;

    // Answers for the coming yes/no questions, in order; an empty queue answers Yes.
    void queueAnswers(std::initializer_list<PromptAnswer> answers) { m_answers.append(answers); }
    void queueAnswer(PromptAnswer answer) { m_answers.append(answer); }

    QList<Prompt> shown;
    // Called while each box is up, to look at the windows as the user sees them then.
    std::function<void(const Prompt &)> whileShown;
    QStringList texts() const;
    void clear() { shown.clear(); m_answers.clear(); }

private:
    QList<PromptAnswer> m_answers;
};

class RecordingSounds : public Sounds {
public:
    void play(int event) override { played.append(event); }
    QList<int> played;
};

class RecordingLauncher : public Launcher {
public:
    struct Start { QString program; QStringList arguments; QString workingDirectory; };
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override;
    bool openPath(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    QList<Start> started;
    QStringList opened;
    QList<QUrl> urls;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDate date = QDate(2026, 12, 21)) : date(date) {}
    QDate today() const override { return date; }
    QDate date;
};

// A prompt printed for QCOMPARE failures.
char *toString(const Prompt &prompt);
