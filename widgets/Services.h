// The ports and the session, handed to every window by the program entry.
#pragma once

#include "base/Catalogue.h"
#include "base/CatalogueSession.h"
#include "base/PackageFolders.h"
#include "base/Status.h"
#include "ports/Clock.h"
#include "ports/Launcher.h"
#include "ports/Prompts.h"
#include "ports/Sounds.h"

struct Services {
    Catalogue &catalogue;
    Prompts &prompts;
    Sounds &sounds;
    Launcher &launcher;
    Clock &clock;
    CatalogueSession &session;
    // What the package ships beside the catalogue's own (none unless the program entry says).
    PackageFolders package = {};

    void playEventSound(int event) { sounds.play(event); }

    // Shows one box naming the file when a write failed; true when it went through.
    bool reportWrite(const Status &status)
    {
        if (status.isOk())
            return true;
        prompts.message(PromptIcon::Warning, QStringLiteral("Kelvaro"), status.message());
        return false;
    }
    // Shows one box when text cannot be stored in code page 1251; true when it can.
    bool checkEncodable(const QString &text);
    // The boxes every window words alike: text that cannot be stored, a name too long for a
    // file name, a write that failed. False (and nothing shown) for the other kinds, which
    // each window words itself.
    bool reportCommon(const CatalogueSession::Problem &problem);
    // Each problem in order, for windows whose problems are all of the common kinds.
    void report(const QList<CatalogueSession::Problem> &problems)
    {
        for (const CatalogueSession::Problem &p : problems)
            reportCommon(p);
    }
    // Each problem in order, the window's own words coming from ownBox for the other kinds.
    template <class OwnBox> void report(const QList<CatalogueSession::Problem> &problems, OwnBox ownBox)
    {
        for (const CatalogueSession::Problem &p : problems) {
            if (!reportCommon(p))
                ownBox(p);
        }
    }
};
