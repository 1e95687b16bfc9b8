// A data folder of its own for each test, written and read as bytes.
#pragma once

#include "base/Catalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Fixture {
public:
    Fixture();                 // an empty folder with Disks/ in it
    explicit Fixture(bool withDisksFolder);

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const; // root + "/" + relative, no case lookup

    // Writes text as code page 1251 with CR LF after every line.
    void writeLines(const QString &relative, const QStringList &lines) const;
    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    QByteArray bytes(const QString &relative) const; // empty when missing
    bool exists(const QString &relative) const;

    // An executable shell script at an absolute path (folders made): a plug-in's program is
    // started only when it is one.
    static void writeProgram(const QString &absolutePath);

    // The lines as they should stand in a file: code page 1251, CR LF after each.
    static QByteArray crlf(const QStringList &lines);

private:
    QTemporaryDir m_dir;
};
