// The recording ports, the session and the services every window takes, over a catalogue
// folder. Header-only: only tests that link the window libraries include it.
#pragma once

#include "base/Catalogue.h"
#include "base/CatalogueSession.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "widgets/Services.h"

// Over a folder given (a second copy of the program on another's folder, for one).
struct FolderServices {
    explicit FolderServices(const QString &folder,
                            const ShortDate &dates = ShortDate(QStringLiteral("dd.MM.yyyy")))
        : catalogue(folder, dates)
    {
    }
    Catalogue catalogue;
    RecordingPrompts prompts;
    RecordingSounds sounds;
    RecordingLauncher launcher;
    FixedClock clock;
    CatalogueSession session{catalogue, clock, prompts};
    Services services{catalogue, prompts, sounds, launcher, clock, session};
};

struct FixtureFolder {
    Fixture fixture;
};

// Over a fixture folder of its own (made first: bases are built in the order they are named).
struct ServicesKit : FixtureFolder, FolderServices {
    ServicesKit() : FolderServices(fixture.root()) {}
};
