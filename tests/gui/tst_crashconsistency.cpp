// Every command that writes, killed just before and just after each call that changes a file:
// the next start must find the catalogue as it was before the command or as the command left
// it, every file whole, no temporary file left, and the start after that must change nothing.
//
// The commands run in a child process (this program run again with --run) through the same
// session and start-up calls the windows use; the folder change layer's watcher counts the
// calls and kills the child at the one asked for. KELVARO_CRASH_DISKS sets the catalogue's size.
#include "app/Program.h"
#include "appearance/Skins.h"
#include "base/Catalogue.h"
#include "base/CatalogueSession.h"
#include "base/FolderChange.h"
#include "base/FolderLock.h"
#include "base/Options.h"
#include "base/Settings.h"
#include "extensions/SoundTheme.h"
#include "startup/MainWindowStart.h"
#include "stringlib/Cp1251.h"
#include "tests/support/ServicesKit.h"

#include <QApplication>
#include <QDirIterator>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const char kRun[] = "--run";

// The child's side ---------------------------------------------------------------------------

int g_point = 0;       // calls seen since the command began, each counted before and after
int g_killAt = -1;     // the point at which the child ends as a kill would end it
bool g_counting = false;

void watch(FolderChange::Call, bool)
{
    if (!g_counting)
        return;
    if (g_point == g_killAt)
        ::raise(SIGKILL);
    ++g_point;
}

// The command, as the window that owns it calls the session; true when it was done.
bool runCommand(const QString &command, FolderServices &run)
{
    CatalogueSession &session = run.session;
    Catalogue &catalogue = run.catalogue;
    session.setNoConfirm(true);
    if (command == u"add-own")
        return session.addOwn(u"Новый диск"_s, u"Новый тип"_s).done();
    if (command == u"add-others")
        return session.addOthers(u"Чужой новый"_s, u"Новый хозяин"_s, u"Новый тип"_s).done();
    if (command == u"give") {
        if (!session.give(u"Диск 3"_s, u"Новый должник"_s, u"01.02.2027"_s).done())
            return false;
        return session.learnDebtor(u"Новый должник"_s).isEmpty();
    }
    if (command == u"take-back")
        return session.takeBack(u"Диск 1"_s).done();
    if (command == u"delete")
        return session.deleteDisk(u"Диск 2"_s).done();
    if (command == u"rename")
        return session.rename(u"Диск 2"_s, u"Диск новый"_s).done();
    if (command == u"change-type")
        return session.changeType(u"Диск 3"_s, u"Другой тип"_s).done();
    if (command == u"clear-history")
        return session.clearHistory(u"Диск 1"_s).done();
    if (command == u"information")
        return session.saveInformation(u"Диск 3"_s, u"Новые сведения\nвторая строка"_s).done();
    if (command == u"close-save") {
        // The main window's close: Base.lst when it changed, then KV.cfg.
        QMainWindow window;
        Settings settings;
        Options options;
        MainWindowParts parts;
        parts.window = &window;
        MainWindowStart start(parts, run.services, settings, options);
        start.loadSettings();
        return start.saveListAndSettings() && run.prompts.shown.isEmpty();
    }
    if (command == u"settings") {
        Settings settings;
        if (!settings.load(catalogue))
            return false;
        settings.setSound(!settings.sound());
        return settings.save(catalogue).isOk();
    }
    if (command == u"skin")
        return catalogue.writeList(skins::kSkinConfig, {u"Зима"_s}).isOk();
    if (command == u"theme")
        return soundtheme::save(catalogue, SoundTheme{u"Лес"_s, u".wav"_s}).isOk();
    return false;
}

// Starts on the folder as the program does (the lock, then what a killed run left, then the
// lists), runs the command unless it is "start", and prints how many changing calls it made.
int runChild(const QString &folder, const QString &command, int killAt)
{
    FolderChange::setWatcher(&watch);
    const auto start = [&](FolderServices &run) {
        return claimCatalogueFolder(run.services) && run.session.reloadBaseList()
               && run.session.loadChooserLists().isEmpty();
    };
    if (command == u"start") {
        // The start after a crash, then the one after it, which must find nothing to mend.
        int changes[2];
        for (int &n : changes) {
            g_point = 0;
            g_counting = true;
            FolderServices run(folder);
            if (!start(run))
                return 2;
            g_counting = false;
            n = g_point / 2;
            run.catalogue.folderLock().release();
        }
        std::printf("%d %d\n", changes[0], changes[1]);
        std::fflush(stdout);
        return 0;
    }
    FolderServices run(folder);
    if (!start(run))
        return 2;
    g_point = 0;
    g_killAt = killAt;
    g_counting = true;
    if (!runCommand(command, run))
        return 3;
    g_counting = false;
    std::printf("%d\n", g_point / 2);
    std::fflush(stdout);
    return 0;
}

// The test's side ----------------------------------------------------------------------------

using Snapshot = QMap<QString, QByteArray>;

QByteArray lines(const QStringList &text)
{
    QByteArray out;
    for (const QString &line : text)
        out += cp1251::encode(line).value() + "\r\n";
    return out;
}

int diskCount()
{
    const int n = qEnvironmentVariableIntValue("KELVARO_CRASH_DISKS");
    return n >= 4 ? n : 12;
}

// A catalogue of diskCount() disks: the first lent, every other one with an information file,
// and every other file the commands write.
void makeCatalogue(const QString &root)
{
    QDir(root).mkpath(u"Disks"_s);
    QDir(root).mkpath(u"Sound/Лес"_s);
    const auto write = [&](const QString &relative, const QByteArray &bytes) {
        QFile file(root + u'/' + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QStringList names;
    for (int i = 1; i <= diskCount(); ++i) {
        const QString name = u"Диск %1"_s.arg(i);
        names.append(name);
        QStringList record{u"Фильм"_s};
        if (i == 1) // lent twice, out now
            record << u"01.10.2026"_s << u"Пётр"_s << u"10.10.2026"_s << u"12.10.2026"_s << QString()
                   << QString() << u"01.12.2026"_s << u"Иван"_s << u"15.12.2026"_s;
        write(u"Disks/"_s + name + u".dat"_s, lines(record));
        if (i % 2 == 0)
            write(u"Disks/"_s + name + u".ext"_s, lines({u"Сведения о диске %1"_s.arg(i)}));
    }
    // Bare LF breaks: the close save gives them CR LF, so it writes.
    write(kBaseList, lines(names).replace("\r\n", "\n"));
    write(kTypeList, lines({u"Фильм"_s}));
    write(kOwnerList, lines({u"Пётр"_s}));
    write(kDebtorList, lines({u"Иван"_s}));
    write(u"Sound/Лес/Click.wav"_s, "RIFF");
    write(u"Sound/Theme.dat"_s, lines({u"Лес"_s, u".mp3"_s}));
    write(skins::kSkinConfig, lines({u"Default"_s}));
}

Snapshot snapshot(const QString &root)
{
    Snapshot files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative == FolderLock::lockFileName())
            continue;
        QFile file(path);
        files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void copyFolder(const QString &from, const QString &to)
{
    // Plain copies: QFile::copy syncs every file, which would take most of the test's time.
    std::filesystem::copy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                          std::filesystem::copy_options::recursive);
}

// The list and the disks' files are one state; every other file is whole on its own.
bool inDiskState(const QString &relative)
{
    return relative == kBaseList || relative.startsWith(kDisksFolder + u'/');
}

Snapshot diskState(const Snapshot &s)
{
    Snapshot part;
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        if (inDiskState(it.key()))
            part.insert(it.key(), it.value());
    }
    return part;
}

// Empty when `now` is the state before or after, or what is wrong.
QString judge(const Snapshot &now, const Snapshot &before, const Snapshot &after)
{
    const Snapshot disks = diskState(now);
    if (disks != diskState(before) && disks != diskState(after)) {
        QStringList differ;
        for (const QString &key : before.keys() + after.keys() + now.keys()) {
            if (inDiskState(key) && (now.value(key) != before.value(key) || now.contains(key) != before.contains(key))
                && !differ.contains(key))
                differ.append(key);
        }
        return u"Base.lst and Disks are neither the old state nor the new one: "_s + differ.join(u", "_s);
    }
    QStringList all = before.keys() + after.keys();
    all.removeDuplicates();
    for (const QString &key : std::as_const(all)) {
        if (inDiskState(key))
            continue;
        const auto value = [&](const Snapshot &s) {
            return s.contains(key) ? std::optional<QByteArray>(s.value(key)) : std::nullopt;
        };
        if (value(now) != value(before) && value(now) != value(after))
            return key + u" is neither the old file nor the new one"_s;
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!before.contains(it.key()) && !after.contains(it.key()))
            return u"a file neither state has: "_s + it.key();
    }
    return QString();
}

struct ChildRun {
    bool killed = false;
    int exitCode = -1;
    int changes = -1;
    int changesAfter = -1; // of a start: the changes of the start after it
};

ChildRun runInChild(const QString &folder, const QString &command, int killAt = -1)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kRun), folder, command, QString::number(killAt)});
    ChildRun result;
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return result;
    }
    result.killed = child.exitStatus() == QProcess::CrashExit;
    result.exitCode = child.exitCode();
    const QList<QByteArray> counts = child.readAllStandardOutput().trimmed().split(' ');
    bool ok = false;
    result.changes = counts.value(0).toInt(&ok);
    if (!ok)
        result.changes = -1;
    result.changesAfter = counts.size() > 1 ? counts.at(1).toInt() : -1;
    return result;
}

} // namespace

class TestCrashConsistency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killAtEveryChange_data();
    void killAtEveryChange();

private:
    QTemporaryDir m_work;
    QString m_template;
    Snapshot m_before;
};

void TestCrashConsistency::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_template = m_work.filePath(u"template"_s);
    QVERIFY(QDir().mkpath(m_template));
    makeCatalogue(m_template);
    m_before = snapshot(m_template);
    // A start on a sound catalogue changes nothing.
    const QString clean = m_work.filePath(u"clean"_s);
    copyFolder(m_template, clean);
    const ChildRun start = runInChild(clean, u"start"_s);
    QCOMPARE(start.exitCode, 0);
    QCOMPARE(start.changes, 0);
    QCOMPARE(start.changesAfter, 0);
    QCOMPARE(snapshot(clean), m_before);
}

void TestCrashConsistency::killAtEveryChange_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"add-own", "add-others", "give", "take-back", "delete", "rename", "change-type",
                                "clear-history", "information", "close-save", "settings", "skin", "theme"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TestCrashConsistency::killAtEveryChange()
{
    QFETCH(QString, command);
    static int runs = 0;
    const QString base = m_work.filePath(u"run%1"_s.arg(++runs));

    // Once whole: the state after, and the number of changing calls.
    const QString whole = base + u"-whole"_s;
    copyFolder(m_template, whole);
    const ChildRun done = runInChild(whole, command);
    QCOMPARE(done.exitCode, 0);
    QVERIFY(done.changes > 0);
    const Snapshot after = snapshot(whole);
    QVERIFY(after != m_before);
    qInfo("%s: %d changing calls, killed before and after each", qPrintable(command), done.changes);

    // Each kill point in a folder of its own, several at a time.
    const int points = 2 * done.changes;
    QList<QString> wrong(points);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int point = next++; point < points; point = next++) {
            const QString folder = base + u"-kill%1"_s.arg(point);
            copyFolder(m_template, folder);
            const ChildRun killed = runInChild(folder, command, point);
            const ChildRun start = runInChild(folder, u"start"_s);
            if (!killed.killed)
                wrong[point] = u"the run was not killed"_s;
            else if (start.exitCode != 0)
                wrong[point] = u"the next start failed"_s;
            else if (const QString state = judge(snapshot(folder), m_before, after); !state.isEmpty())
                wrong[point] = state;
            else if (start.changesAfter != 0)
                wrong[point] = u"the start after the next one still changed files"_s;
            QDir(folder).removeRecursively();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back(work);
    for (std::thread &t : workers)
        t.join();
    QStringList faults;
    for (int point = 0; point < points; ++point) {
        if (!wrong.at(point).isEmpty())
            faults.append(u"killed %1 change %2 of %3: %4"_s.arg(point % 2 ? u"after"_s : u"before"_s)
                              .arg(point / 2 + 1).arg(done.changes).arg(wrong.at(point)));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
    QDir(whole).removeRecursively();
}

int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], kRun) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QApplication app(argc, argv);
    TestCrashConsistency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashconsistency.moc"
