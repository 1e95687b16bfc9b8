// Two copies of the program on one catalogue folder: the second one says so and ends
// without writing; the lock of a copy that crashed is taken over.
#include "app/Program.h"
#include "base/Catalogue.h"
#include "base/FolderLock.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/ServicesKit.h"
#include "widgets/Services.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Passed by OtherCopy and looked for by main(), which then runs holdFolder() instead of the tests.
const char kHold[] = "--hold";

// Another copy: this test program run again, holding the folder's lock until its input closes.
class OtherCopy {
public:
    // Starting does not wait for the lock: a test must call holds() before it relies on the folder
    // being taken.
    explicit OtherCopy(const QString &folder)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHold), folder});
    }
    ~OtherCopy()
    {
        // End of input ends the read loop in holdFolder(), so the copy returns normally. After
        // crash() or exitCode() the process is already gone and the wait ends at once.
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    // True once it says it holds the folder.
    bool holds()
    {
        // Output may arrive in pieces, so it waits for a whole line. A copy that was refused the
        // lock exits without printing, and the wait then fails and gives false.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        return m_process.readLine() == "held\n";
    }
    // Gone without letting go of anything, as a crash would leave it.
    void crash()
    {
        // On Unix this is SIGKILL: no destructor runs in the copy, so its lock file stays. Waiting
        // for the end matters, since the next claim must find the process really gone.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Gives 0 for a copy that held the lock and ended on end of input, 2 for one that did not get
    // it, and -1 if it crashed or was killed.
    int exitCode()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

int holdFolder(const char *folder)
{
    // QCoreApplication keeps a reference to the argument count, so that int must live at least as
    // long as the application object.
    QCoreApplication app(*new int(0), nullptr);
    FolderLock lock;
    // Any outcome but Taken counts as a refusal, including those where the program itself would
    // ask the user.
    if (lock.take(QString::fromLocal8Bit(folder)) != FolderLock::Outcome::Taken)
        return 2;
    std::fputs("held\n", stdout);
    // Standard output is a pipe here and so is buffered in blocks; without the flush the line
    // would stay in this process and holds() would run into its timeout.
    std::fflush(stdout);
    char c;
    // Blocks until the parent closes its end. Whatever is sent is ignored, and an error ends the
    // loop just as end of input does.
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

// Hidden entries matter here: the lock file's name starts with a dot and would otherwise be
// missing from the listings.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

using Run = FolderServices;

} // namespace

class TestSecondCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyIsToldAndWritesNothing();
    void lockOfACrashedCopyIsTakenOver();
    void theProgramHoldsItsFolder();
    void lockNobodyRunsHereIsAsked_data();
    void lockNobodyRunsHereIsAsked();
};

void TestSecondCopy::secondCopyIsToldAndWritesNothing()
{
    Fixture f(false);
    OtherCopy first(f.root());
    QVERIFY(first.holds());
    const QStringList before = entriesOf(f.root());
    // The folder starts out empty, so the lock file is its whole content and anything the second
    // copy writes would show.
    QCOMPARE(before, QStringList{FolderLock::lockFileName()});

    Run second(f.root());
    QVERIFY(!claimCatalogueFolder(second.services));
    QCOMPARE(second.prompts.shown,
             (QList<Prompt>{{PromptIcon::Warning, u"Kelvaro"_s, FolderLock::heldMessage(f.root()), PromptButtons::Ok}}));
    QVERIFY(second.prompts.shown.at(0).text.contains(QDir::toNativeSeparators(f.root())));
    QCOMPARE(entriesOf(f.root()), before);
    // The refused copy must not believe it holds the folder.
    QCOMPARE(second.catalogue.folderLock().folder(), QString());
}

void TestSecondCopy::lockOfACrashedCopyIsTakenOver()
{
    Fixture f;
    {
        OtherCopy crashed(f.root());
        QVERIFY(crashed.holds());
        crashed.crash();
    }
    // Makes sure the takeover below really meets a leftover lock file and not a folder without
    // one.
    QVERIFY(entriesOf(f.root()).contains(FolderLock::lockFileName())); // left behind

    Run next(f.root());
    QVERIFY(claimCatalogueFolder(next.services));
    // A dead owner is replaced silently, unlike the locks of the last test, which need an answer.
    QVERIFY(next.prompts.shown.isEmpty());
    QCOMPARE(next.catalogue.folderLock().folder(), QDir::cleanPath(f.root()));

    // Now this copy holds it: one more is refused, and gets it once this one lets go.
    OtherCopy third(f.root());
    // The 2 proves the refusal: had the third copy got the lock, it would have read the closed
    // input and ended with 0.
    QCOMPARE(third.exitCode(), 2);
    // Released by hand while the Run still exists, so the fourth copy succeeds because of the
    // release and not because its holder was destroyed.
    next.catalogue.folderLock().release();
    OtherCopy fourth(f.root());
    QVERIFY(fourth.holds());
}

void TestSecondCopy::theProgramHoldsItsFolder()
{
    const QString program = QCoreApplication::applicationDirPath() + u"/kelvaro"_s;
    if (!QFile::exists(program))
        QSKIP("the program is not built beside the tests");
    Fixture f;
    f.writeLines(kBaseList, {u"Игра"_s});
    QProcess first;
    // The program gets no arguments, so the working directory is what leads it to this catalogue.
    first.setWorkingDirectory(f.root());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the real program run on a machine without a display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    first.setProcessEnvironment(env);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    // The lock file is the sign that the program has claimed the folder; claiming earlier could
    // win the race and leave nothing to refuse.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.path(FolderLock::lockFileName())), 20000);

    Run second(f.root());
    QVERIFY(!claimCatalogueFolder(second.services));
    QCOMPARE(second.prompts.shown.size(), 1);
    QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Игра"_s}));

    first.kill();
    first.waitForFinished(10000);
    // The same Run tries again after its refusal: with the first process killed, its leftover lock
    // no longer stands in the way.
    QVERIFY(claimCatalogueFolder(second.services));
}

void TestSecondCopy::lockNobodyRunsHereIsAsked_data()
{
    QTest::addColumn<bool>("folderInTheWay"); // else a lock naming another computer
    QTest::addColumn<bool>("yes");
    QTest::newRow("another computer, no") << false << false;
    QTest::newRow("another computer, yes") << false << true;
    QTest::newRow("a folder of things, no") << true << false;
    QTest::newRow("a folder of things, yes") << true << true;
}

void TestSecondCopy::lockNobodyRunsHereIsAsked()
{
    QFETCH(bool, folderInTheWay);
    QFETCH(bool, yes);
    Fixture f;
    f.writeLines(kBaseList, {u"Игра"_s});
    // The third line is the computer name that the question is expected to repeat.
    const QByteArray foreign = "4242\nkelvaro\nfaraway-pc\n";
    if (folderInTheWay)
        f.writeLines(FolderLock::lockFileName() + u"/заметки.txt"_s, {u"моё"_s});
    else
        f.writeBytes(FolderLock::lockFileName(), foreign);

    Run run(f.root());
    // Queued beforehand, because the question is asked and answered inside the claim.
    run.prompts.queueAnswer(yes ? PromptAnswer::Yes : PromptAnswer::No);
    // The claim's result follows the answer in both cases: yes opens the catalogue, no ends the
    // start.
    QCOMPARE(claimCatalogueFolder(run.services), yes);
    const QString question = folderInTheWay ? FolderLock::folderInTheWayQuestion(f.root())
                                            : FolderLock::elsewhereQuestion(f.root(), u"faraway-pc"_s);
    QCOMPARE(run.prompts.shown,
             (QList<Prompt>{{PromptIcon::Warning, u"Kelvaro"_s, question, PromptButtons::YesNo}}));
    // The box names the hidden file, the folder and, for a lock, the computer.
    QVERIFY(question.contains(u"«.kelvaro.lock»"_s));
    QVERIFY(question.contains(QDir::toNativeSeparators(f.root())));
    QVERIFY(folderInTheWay || question.contains(u"faraway-pc"_s));

    QCOMPARE(f.bytes(kBaseList), Fixture::crlf({u"Игра"_s}));
    if (folderInTheWay) {
        // Never removed; a yes opens the catalogue without a lock.
        QCOMPARE(f.bytes(FolderLock::lockFileName() + u"/заметки.txt"_s), Fixture::crlf({u"моё"_s}));
        QCOMPARE(run.catalogue.folderLock().folder(), QString());
    } else if (yes) {
        QCOMPARE(run.catalogue.folderLock().folder(), QDir::cleanPath(f.root()));
        // After a yes the foreign lock is replaced by this copy's own, so the bytes must differ;
        // after a no they must stay exactly as they were.
        QVERIFY(f.bytes(FolderLock::lockFileName()) != foreign);
    } else {
        QCOMPARE(f.bytes(FolderLock::lockFileName()), foreign);
        QCOMPARE(run.catalogue.folderLock().folder(), QString());
    }
}

int main(int argc, char *argv[])
{
    // Checked before QApplication exists, so a copy that just holds a lock needs no GUI. Three
    // arguments are the program, --hold and the folder; anything else goes on to the test run.
    if (argc == 3 && std::strcmp(argv[1], kHold) == 0)
        return holdFolder(argv[2]);
    QApplication app(argc, argv);
    TestSecondCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secondcopy.moc"
