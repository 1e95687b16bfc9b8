// "--help" and "--version" print and end the program at once: without a display, and without
// a file made in the folder it was started in (the folder that would be its catalogue).
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The program as a terminal starts it, with no display to reach.
void startWithoutDisplay(QProcess &p, const QString &folder, const QStringList &arguments)
{
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"LANG"_s, u"C"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELVARO_PROGRAM), arguments);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"Использование: kelvaro [ключ ...]"_s;
        QTest::newRow("--version") << QStringList{u"--version"_s} << u"Kelvaro " KELVARO_VERSION ""_s;
        QTest::newRow("after a switch") << QStringList{u"-nologo"_s, u"--help"_s} << u"Использование: kelvaro [ключ ...]"_s;
        QTest::newRow("the first of the two") << QStringList{u"--version"_s, u"--help"_s} << u"Kelvaro " KELVARO_VERSION ""_s;
    }
    void printsAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        QTemporaryDir folder;
        QProcess p;
        startWithoutDisplay(p, folder.path(), arguments);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(out.section(u'\n', 0, 0), firstLine);
        QVERIFY(out.endsWith(u'\n'));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The help names every switch the program knows.
    void helpNamesEverySwitch()
    {
        QTemporaryDir folder;
        QProcess p;
        startWithoutDisplay(p, folder.path(), {u"--help"_s});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *s : {"-noskins", "-noplugins", "-debugskins", "-nologo", "-hideexit", "-hideoptions",
                              "-hideabout", "-terminate", "-noconfirm", "-multiwindows", "-recoverbase", "-nowarn",
                              "--help", "--version"})
            QVERIFY2(out.contains(u"  "_s + QLatin1String(s) + u' '), s);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
