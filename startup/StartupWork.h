// Where the start-up work stands, for the splash that asks for it and closes after it, and for
// the program that runs its steps (app/ProgramStartup.cpp). The run-out between the steps
// goes on from the event loop, so the splash is drawn meanwhile.
#pragma once

#include <QObject>
#include <QTimer>

struct Services;
class QuitRequests;

class StartupWork : public QObject {
    Q_OBJECT
public:
    static constexpr int kRunOutSteps = 40;

    explicit StartupWork(QObject *parent = nullptr);

    // The wait between two steps of the progress run-out (50 ms in a run).
    void setRunOutInterval(int ms) { m_runOut.setInterval(ms); }
    // A quit request seen at a step of the run-out leaves the work there.
    void setQuitRequests(const QuitRequests *requests) { m_quitRequests = requests; }

    // Asks for the work: the first call emits due(), later ones do nothing.
    void run();
    bool started() const { return m_started; }
    bool finishedWork() const { return m_finished; }

    // "-nowarn": the splash's close skips the library's version check.
    void setNoWarn(bool on) { m_noWarn = on; }
    bool noWarn() const { return m_noWarn; }
    // "-noplugins": the plug-in scan after the run-out is skipped.
    void setSkipPlugins(bool on) { m_skipPlugins = on; }
    bool skipPlugins() const { return m_skipPlugins; }

    // The run-out: kRunOutSteps times runOutStep(), the event loop running in between, then
    // runOutDone(); a quit request at a step finishes the work there instead.
    void startRunOut();
    // The work is over: done to its end, or left at a quit request. Once.
    void finish();

Q_SIGNALS:
    void due();
    void runOutStep();
    void runOutDone();
    void finished();

private:
    void onRunOutTick();

    QTimer m_runOut;
    const QuitRequests *m_quitRequests = nullptr;
    int m_runOutDone = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_noWarn = false;
    bool m_skipPlugins = false;
};

namespace startup {

// Loads the choosers' lists from the list files, creating a list file that cannot be read.
void loadChoosers(Services &services);

} // namespace startup
