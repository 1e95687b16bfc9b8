/*
 * Paces the start-up work by signals: run() emits due(), startRunOut() ticks through to
 * runOutDone(), and finish() closes the work.
 */
#include "startup/StartupWork.h"

#include "startup/QuitRequests.h"
#include "widgets/Services.h"

StartupWork::StartupWork(QObject *parent) : QObject(parent)
{
    m_runOut.setInterval(50);
    connect(&m_runOut, &QTimer::timeout, this, &StartupWork::onRunOutTick);
}

void StartupWork::run()
{
    if (m_started)
        return;
    m_started = true;
    Q_EMIT due();
}

void StartupWork::startRunOut()
{
    m_runOutDone = 0;
    // At the default 50 ms, 40 steps take about two seconds.
    m_runOut.start();
}

void StartupWork::onRunOutTick()
{
    if (m_quitRequests && m_quitRequests->requested()) {
        m_runOut.stop();
        finish();
        return;
    }
    Q_EMIT runOutStep();
    if (++m_runOutDone < kRunOutSteps)
        return;
    m_runOut.stop();
    Q_EMIT runOutDone();
}

void StartupWork::finish()
{
    if (m_finished)
        return;
    // Set before the signal, so that the splash's handler already sees finishedWork() as true.
    m_finished = true;
    Q_EMIT finished();
}

namespace startup {

void loadChoosers(Services &services)
{
    services.report(services.session.loadChooserLists());
}

} // namespace startup
