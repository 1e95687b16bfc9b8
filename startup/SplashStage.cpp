#include "startup/SplashStage.h"

namespace splash {

namespace {

// Every close checks the ending first: an ending program skips the close handling.
Stage close(Facts facts)
{
    return facts.ending ? Stage::Ended : Stage::Closing;
}

} // namespace

Stage next(Stage stage, Event event, Facts facts)
{
    if (stage == Stage::Closed || stage == Stage::Ended)
        return stage;
    if (event == Event::EndRequested)
        return Stage::Ended;
    // A close request or the work's end while the program is ending ends the splash at once,
    // whatever it waited for.
    if ((event == Event::CloseRequested || event == Event::WorkFinished) && facts.ending)
        return Stage::Ended;

    switch (stage) {
    case Stage::Hidden:
        if (event == Event::IntroSet)
            return Stage::Opening;
        if (event == Event::NoIntro)
            return Stage::Fallback;
        if (event == Event::CloseRequested)
            return close(facts);
        break;
    case Stage::Opening:
    case Stage::Intro:
        if (event == Event::Loaded)
            return Stage::Intro;
        if (event == Event::NoIntro || (event == Event::OpenFailed && stage == Stage::Opening))
            return Stage::Fallback;
        if (event == Event::PlaybackEnded)
            return Stage::Work;
        if (event == Event::CloseRequested)
            return close(facts);
        break;
    case Stage::Fallback:
        // The work's own close request comes too early here: the fallback time closes.
        if (event == Event::FallbackTimeUp)
            return facts.workRunning ? Stage::CloseAfterWork : close(facts);
        break;
    case Stage::Work:
        if (event == Event::CloseRequested)
            return close(facts);
        break;
    case Stage::CloseAfterWork:
        if (event == Event::WorkFinished)
            return close(facts);
        break;
    case Stage::Closing:
        if (event == Event::CloseHandled)
            return Stage::Closed;
        break;
    case Stage::Closed:
    case Stage::Ended:
        break;
    }
    return stage;
}

const char *name(Stage stage)
{
    switch (stage) {
    case Stage::Hidden: return "hidden";
    case Stage::Opening: return "opening";
    case Stage::Intro: return "intro";
    case Stage::Fallback: return "fallback";
    case Stage::Work: return "work";
    case Stage::CloseAfterWork: return "close after work";
    case Stage::Closing: return "closing";
    case Stage::Closed: return "closed";
    case Stage::Ended: return "ended";
    }
    return "?";
}

} // namespace splash
