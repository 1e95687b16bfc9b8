// The command-line switches: exact, case-sensitive, evaluated once by the start-up work.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace switches {

// In the order each argument is compared with them.
enum class Switch {
    NoSkins,
    NoPlugins,
    DebugSkins,
    NoLogo,
    HideExit,
    HideOptions,
    HideAbout,
    Terminate,
    NoConfirm,
    MultiWindows,
    RecoverBase,
    NoWarn,
};

const QList<std::pair<QString, Switch>> &table();

// The switches the arguments (the program's own path left out) name, in argument order;
// an argument that equals no switch exactly is ignored, a switch given twice comes twice.
QList<Switch> parse(const QStringList &arguments);

// The disk names the record files of a Disks folder give: entries of every kind whose name
// ends in ".dat" whatever its case, in the order the folder lists them, names beginning
// with "." left out, the ".dat" dropped. A missing folder gives none.
QStringList recoverBaseList(const QString &disksFolder);

} // namespace switches
