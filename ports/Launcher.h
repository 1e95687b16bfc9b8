// Starting other programs and opening paths: always an argument list, never a shell.
#pragma once

#include <QString>
#include <QStringList>

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
    virtual bool openPath(const QString &path) = 0;
};
