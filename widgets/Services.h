// The ports and the data folder, handed to every window by the program entry.
#pragma once

#include "Catalogue.h"
#include "Clock.h"
#include "Launcher.h"
#include "Prompts.h"
#include "Sounds.h"
#include "Status.h"

struct Services {
    Catalogue &catalogue;
    Prompts &prompts;
    Sounds &sounds;
    Launcher &launcher;
    Clock &clock;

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
};
