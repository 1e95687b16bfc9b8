// Where the splash stands, and what moves it on. The window acts on each change of stage;
// the stages and their changes are kept here, apart from the player and the timers.
#pragma once

namespace splash {

enum class Stage {
    Hidden,         // not shown yet
    Opening,        // the intro is set but not loaded yet
    Intro,          // the intro plays; the work waits for its end
    Fallback,       // no intro: the picture shows, the work runs at once, the fallback time closes
    Work,           // the intro has ended and the work runs; its close request closes the splash
    CloseAfterWork, // the fallback time is over while the work still runs
    Closing,        // the close handling runs: the version check, then the choosers
    Closed,         // closed after its close handling
    Ended,          // ended without the close handling: the program is ending
};

enum class Event {
    IntroSet,       // the show found the intro and set it
    NoIntro,        // the show found no intro, or one that cannot be started
    Loaded,         // the player has loaded the intro
    OpenFailed,     // the intro failed before it loaded, or did not load in time
    PlaybackEnded,  // the intro's end, an error after it loaded, or the guard in their place
    FallbackTimeUp, // the fallback picture's time is over
    CloseRequested, // the work asks for the close
    WorkFinished,   // the work is over, done or left at a quit request
    CloseHandled,   // the close handling is done
    EndRequested,   // the program is ending: the splash ends at once
};

// What the splash asks of the rest of the program when it moves on.
struct Facts {
    bool ending = false;      // the program is ending: a close becomes an end
    bool workRunning = false; // the work has started and is not over
};

// The stage the event leads to; an event that changes nothing there leaves the stage.
Stage next(Stage stage, Event event, Facts facts);

// For test output.
const char *name(Stage stage);

} // namespace splash
