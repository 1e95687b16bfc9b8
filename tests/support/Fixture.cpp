/*
 * Gives a test a temporary folder and moves raw bytes in and out of it. Text passes through crlf
 * for encoding and line ends and then through writeBytes, which makes missing folders first. Reads
 * return the bytes undecoded, so tests can compare a file exactly. A failed write ends the whole
 * test program through qFatal. The folder is deleted with the object.
 */
#include "tests/support/Fixture.h"

#include "stringlib/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

Fixture::Fixture() : Fixture(true) {}

Fixture::Fixture(bool withDisksFolder)
{
    if (withDisksFolder)
        QDir(m_dir.path()).mkpath(QStringLiteral("Disks"));
}

QString Fixture::path(const QString &relative) const
{
    return m_dir.path() + u'/' + relative;
}

QByteArray Fixture::crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        if (!cp1251::appendEncoded(out, line))
            qFatal("fixture text outside code page 1251");
        out += "\r\n";
    }
    return out;
}

void Fixture::writeLines(const QString &relative, const QStringList &lines) const
{
    writeBytes(relative, crlf(lines));
}

void Fixture::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture file");
}

void Fixture::writeProgram(const QString &absolutePath)
{
    QDir().mkpath(QFileInfo(absolutePath).path());
    QFile f(absolutePath);
    // The script line is 10 bytes long. Flushing pushes it out of QFile's buffer, so a write error
    // shows up here and not unnoticed at closing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("#!/bin/sh\n") != 10 || !f.flush()
        || !f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser))
        qFatal("cannot write fixture program");
}

QByteArray Fixture::bytes(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool Fixture::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}
