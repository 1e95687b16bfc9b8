// A whole program run on a fixture folder with recording ports, for window tests.
// Header-only: only tests that link kelvaro_program include it.
#pragma once

#include "about/AboutWindow.h"
#include "app/Program.h"
#include "appearance/SkinsWindow.h"
#include "appearance/TransparencyWindow.h"
#include "commands/AddOthersDiskDialog.h"
#include "commands/AddOwnDiskDialog.h"
#include "commands/EditDiskWindow.h"
#include "commands/GiveDialog.h"
#include "mainwindow/MainWindow.h"
#include "startup/SplashWindow.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "views/DebtorsWindow.h"
#include "views/HistoryWindow.h"
#include "views/InformationWindow.h"
#include "views/OthersDisksWindow.h"
#include "views/SearchWindow.h"
#include "widgets/Services.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>

struct ProgramHarness : ServicesKit {
    std::unique_ptr<Program> program;
    QStringList arguments; // the command line the program sees
    bool readSettingsFile = false; // KV.cfg read at every refresh, as in a run
    std::function<void(Program &)> beforeShow; // runs once the windows exist, before the start

    // Creates the fifteen windows and shows the main window, which runs the first refresh.
    // The boxes and sounds of that start are forgotten unless keepStartLog is set.
    void start(bool keepStartLog = false)
    {
        program = std::make_unique<Program>(services);
        // The switches of the test, no clip but the fixture's own, and waits of no length.
        program->startupSetup.arguments = arguments;
        program->startupSetup.programMedia = false;
        program->startupSetup.splash.fallbackClose = 0;
        program->startupSetup.runOutMs = 0;
        // KV.cfg is read at every refresh only where a test asks for it; the others run on
        // the design settings, so that their sounds and boxes are their windows' own.
        if (!readSettingsFile)
            program->mainWindow->setSettingsLoader({});
        if (beforeShow)
            beforeShow(*program);
        program->mainWindow->show();
        if (!keepStartLog) {
            prompts.shown.clear();
            sounds.played.clear();
        }
    }

    MainWindow &main() { return *program->mainWindow; }

    // A menu entry of the main window (or its popup menu) by object name.
    QAction *action(const char *name) const
    {
        return program->mainWindow->findChild<QAction *>(QString::fromLatin1(name));
    }
    void trigger(const char *name) const
    {
        QAction *a = action(name);
        QVERIFY2(a, name);
        a->trigger();
    }

    void clearLog()
    {
        prompts.shown.clear();
        sounds.played.clear();
    }
};
