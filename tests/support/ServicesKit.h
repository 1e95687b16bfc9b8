// A fixture folder with the recording ports, the session and the services every window takes.
// Header-only: only tests that link the window libraries include it.
#pragma once

#include "Catalogue.h"
#include "CatalogueSession.h"
#include "Fixture.h"
#include "RecordingPorts.h"
#include "Services.h"

struct ServicesKit {
    Fixture fixture;
    Catalogue catalogue{fixture.root(), ShortDate(QStringLiteral("dd.MM.yyyy"))};
    RecordingPrompts prompts;
    RecordingSounds sounds;
    RecordingLauncher launcher;
    FixedClock clock;
    CatalogueSession session{catalogue, clock, prompts};
    Services services{catalogue, prompts, sounds, launcher, clock, session};
};
