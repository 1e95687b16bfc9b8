// Disc images made in the test with the tools discs are authored with.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace discimages {

// Writes a file under root, making its folders.
inline bool put(const QString &root, const QString &relative, const QByteArray &bytes)
{
    const QString path = root + u'/' + relative;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs a tool to its end; false (with its error output in why) when it fails.
inline bool run(const QString &program, const QStringList &args, QString *why = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && why)
        *why = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).right(400);
    return ok;
}

inline bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty()
           || !QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty();
}

inline QString tool(const QString &program)
{
    QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// An ISO 9660 image of the folder; flags are xorriso's ("-joliet on", "-rockridge off").
inline bool makeIso(const QString &folder, const QString &image, const QString &label, const QStringList &flags,
                    QString *why = nullptr)
{
    // No padding after the volume, so the file is the volume and a cut shows.
    QStringList args{QStringLiteral("-report_about"), QStringLiteral("FAILURE"), QStringLiteral("-outdev"), image,
                     QStringLiteral("-padding"), QStringLiteral("0")};
    args << flags << QStringLiteral("-volid") << label << QStringLiteral("-map") << folder << QStringLiteral("/");
    return run(tool(QStringLiteral("xorriso")), args, why);
}

// A UDF image (with an ISO 9660 tree beside it, as DVDs have) of the folder, made without mounting.
inline bool makeUdf(const QString &folder, const QString &image, const QString &label, QString *why = nullptr)
{
    return run(tool(QStringLiteral("genisoimage")),
               {QStringLiteral("-quiet"), QStringLiteral("-udf"), QStringLiteral("-R"), QStringLiteral("-J"),
                QStringLiteral("-input-charset"), QStringLiteral("utf-8"), QStringLiteral("-V"), label,
                QStringLiteral("-o"), image, folder},
               why);
}

// An empty UDF file system in a file of its own, of the given revision ("1.02", "2.01").
inline bool makeEmptyUdf(const QString &image, const QString &label, const QString &revision, QString *why = nullptr)
{
    QFile f(image);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024))
        return false;
    f.close();
    return run(tool(QStringLiteral("mkudffs")),
               {QStringLiteral("--media-type=dvd"), QStringLiteral("--udfrev=") + revision,
                QStringLiteral("--label=") + label, image},
               why);
}

} // namespace discimages
