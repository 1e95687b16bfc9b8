// One window on its own: a fixture folder, recording ports and the settings of a run.
#pragma once

#include "base/Catalogue.h"
#include "base/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "widgets/Services.h"

#include <QWidget>

struct WindowKit : ServicesKit {
    Settings settings;

    template <class T> static T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s in %s", name, qPrintable(window->objectName()));
        return found;
    }
};

inline bool near(double a, double b)
{
    return qAbs(a - b) < 0.005;
}
