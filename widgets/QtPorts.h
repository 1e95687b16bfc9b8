// The ports as the running program has them.
#pragma once

#include "ports/Clock.h"
#include "ports/Launcher.h"
#include "ports/Prompts.h"
#include "ports/Sounds.h"

class QWidget;

class MessageBoxPrompts : public Prompts {
public:
    PromptAnswer show(const Prompt &prompt) override;
};

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

class ProcessLauncher : public Launcher {
public:
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override;
    bool openPath(const QString &path) override;
    bool openUrl(const QUrl &url) override;
};

// Until sound themes are in place the program stays silent.
class SilentSounds : public Sounds {
public:
    void play(int) override {}
};
