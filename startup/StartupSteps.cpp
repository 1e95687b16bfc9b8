#include "startup/StartupSteps.h"

#include "base/Catalogue.h"

namespace {

const QString kStartingCaption = QStringLiteral("Starting Kelvaro");

template <typename F, typename... A>
void call(const F &f, A &&...args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

StartupWork::StartupWork(const Catalogue &catalogue, QStringList arguments, StartupHooks hooks, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_arguments(std::move(arguments)), m_hooks(std::move(hooks))
{
    m_runOut.setInterval(50);
    connect(&m_runOut, &QTimer::timeout, this, &StartupWork::runOutTick);
}

void StartupWork::run()
{
    if (m_started)
        return;
    m_started = true;
    // A quit asked for while the intro played: nothing more is started.
    if (quitRequested()) {
        finish();
        return;
    }

    m_noWarn = false;
    m_skipSkins = false;
    m_skipPlugins = false;
    applySwitches();

    call(m_hooks.soundThemes);
    const bool anySkin = !m_skipSkins && m_hooks.loadSkins && m_hooks.loadSkins();
    if (!anySkin)
        call(m_hooks.hideMenuEntry, QStringLiteral("N27"));

    // The run-out: forty small steps of the bar, the event loop running in between.
    m_runOutDone = 0;
    m_runOut.start();
}

void StartupWork::applySwitches()
{
    using switches::Switch;
    for (const Switch s : switches::parse(m_arguments)) {
        switch (s) {
        case Switch::NoSkins: m_skipSkins = true; break;
        case Switch::NoPlugins: m_skipPlugins = true; break;
        case Switch::DebugSkins: call(m_hooks.showSkinsRefresh); break;
        case Switch::NoLogo: call(m_hooks.removeLogo); break;
        case Switch::HideExit: call(m_hooks.hideMenuEntry, QStringLiteral("N10")); break;
        case Switch::HideOptions: call(m_hooks.hideMenuEntry, QStringLiteral("N20")); break;
        case Switch::HideAbout: call(m_hooks.hideMenuEntry, QStringLiteral("N28")); break;
        case Switch::Terminate: call(m_hooks.terminate); break;
        case Switch::NoConfirm: call(m_hooks.setNoConfirm); break;
        case Switch::MultiWindows: call(m_hooks.showWindows); break;
        case Switch::RecoverBase:
            call(m_hooks.replaceBaseList, switches::recoverBaseList(m_catalogue.path(kDisksFolder)));
            break;
        case Switch::NoWarn: m_noWarn = true; break;
        }
    }
}

void StartupWork::runOutTick()
{
    if (quitRequested()) {
        m_runOut.stop();
        finish();
        return;
    }
    call(m_hooks.advanceProgress);
    if (++m_runOutDone < kRunOutSteps)
        return;
    m_runOut.stop();
    afterRunOut();
}

void StartupWork::afterRunOut()
{
    // More than ten seconds since the main window was made: its caption timer has run, and
    // the base list and settings are saved now, before the options are read.
    if (m_hooks.mainCaption && m_hooks.mainCaption() != kStartingCaption)
        call(m_hooks.svClose);
    call(m_hooks.writeTableHeaders);
    call(m_hooks.readOptions);
    if (!m_skipPlugins)
        call(m_hooks.scanPlugins);
    call(m_hooks.closeSplash);
    finish();
}

void StartupWork::finish()
{
    m_finished = true;
    Q_EMIT finished();
}
