// The start-up work that runs once the intro has ended: switches, sound themes, skins, the
// progress run-out, table headers, options and plug-ins, then the splash is closed.
#pragma once

#include "startup/Switches.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class Catalogue;

// What the work does to the rest of the program; app/ fills these in. A hook left empty
// does nothing (a boolean one answers false).
struct StartupHooks {
    // A quit request from outside (a signal, the desktop session ending).
    std::function<bool()> quitRequested;

    // The switches' actions.
    std::function<void()> showSkinsRefresh;                  // -debugskins
    std::function<void()> removeLogo;                        // -nologo
    std::function<void(const QString &entry)> hideMenuEntry; // -hideexit, -hideoptions, -hideabout; "Скины"
    std::function<void()> terminate;                         // -terminate
    std::function<void()> setNoConfirm;                      // -noconfirm
    std::function<void()> showWindows;                       // -multiwindows
    std::function<void(const QStringList &names)> replaceBaseList; // -recoverbase

    // The steps.
    std::function<void()> soundThemes;
    std::function<bool()> loadSkins; // lists the skins and applies the active one; true when any was listed
    std::function<void()> advanceProgress;
    std::function<QString()> mainCaption;
    std::function<void()> svClose;
    std::function<void()> writeTableHeaders;
    std::function<void()> readOptions;
    std::function<void()> scanPlugins; // the options say which scans run
    std::function<void()> closeSplash;
};

class StartupWork : public QObject {
    Q_OBJECT
public:
    static constexpr int kRunOutSteps = 40;

    StartupWork(const Catalogue &catalogue, QStringList arguments, StartupHooks hooks,
                QObject *parent = nullptr);

    // The wait between two steps of the progress run-out (50 ms in a run).
    void setRunOutInterval(int ms) { m_runOut.setInterval(ms); }

    // Runs the work; the run-out goes on from the event loop, the rest follows it. Runs once.
    void run();
    bool started() const { return m_started; }
    bool finishedWork() const { return m_finished; }

    bool noWarn() const { return m_noWarn; }
    bool skipSkins() const { return m_skipSkins; }
    bool skipPlugins() const { return m_skipPlugins; }

Q_SIGNALS:
    // The work is over: done to its end, or left at a quit request.
    void finished();

private:
    void applySwitches();
    void runOutTick();
    void afterRunOut();
    void finish();
    bool quitRequested() const { return m_hooks.quitRequested && m_hooks.quitRequested(); }

    const Catalogue &m_catalogue;
    QStringList m_arguments;
    StartupHooks m_hooks;
    QTimer m_runOut;
    int m_runOutDone = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_noWarn = false;
    bool m_skipSkins = false;
    bool m_skipPlugins = false;
};
