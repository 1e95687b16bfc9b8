// What the installed package ships beside a catalogue's own files: plug-in descriptors with
// their programs, sound themes and skins. A catalogue's own entry wins over a shipped one of
// the same name.
#pragma once

#include <QDir>
#include <QString>

struct PackageFolders {
    QString plugins; // descriptors (*.kvp) and their programs; empty: nothing shipped
    QString data;    // holds Sound/ and Skins/; empty: nothing shipped

    QString soundFolder() const { return data.isEmpty() ? QString() : data + QStringLiteral("/Sound"); }
    QString skinsFolder() const { return data.isEmpty() ? QString() : data + QStringLiteral("/Skins"); }

    // The layout of an installed package and of the build tree alike, found from the folder
    // of the program: <bin>/../lib/kelvaro/plugins and <bin>/../share/kelvaro.
    static PackageFolders besideProgram(const QString &programFolder)
    {
        const QDir bin(programFolder);
        return {QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../lib/kelvaro/plugins"))),
                QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/kelvaro")))};
    }

    // A name read from a catalogue's file (a theme, a skin) used in a shipped folder: one
    // plain component, never a way out of it.
    static bool isPlainName(const QString &name)
    {
        return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".")
               && name != QStringLiteral("..");
    }
};
