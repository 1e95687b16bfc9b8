// Starting other programs and opening paths: always an argument list, never a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
    virtual bool openPath(const QString &path) = 0;
    // A mailto: or web address, handed to the desktop's opener.
    virtual bool openUrl(const QUrl &url) = 0;
};
