// The catalogue session alone, without a window: what each disk operation writes, byte for
// byte, what it finds and in which order, which questions it asks, and how it leaves the disk
// list when a write fails halfway; and the refresh, the shown list and the shown disk the windows follow.
#include "base/CatalogueSession.h"
#include "base/ShortDate.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingPorts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using Kind = CatalogueSession::Problem::Kind;
using State = CatalogueSession::Outcome::State;

// Drives CatalogueSession through its public operations and checks a change wherever it shows: in
// the outcome and its problems, in the lists held in memory, in the signals and in the bytes on
// disk. A Run ties a data folder to a session with a fixed clock and recorded prompts; a test
// fills the folder, calls start() where it needs the lists loaded, may then block a file, and
// acts. Problems are flattened to short strings, so one table column states their kind, file and
// order. State and PromptAnswer are declared as metatypes because the tables carry them as
// columns.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(PromptAnswer)

namespace {

// A problem as one short word, so a table can list them in order.
QString word(const CatalogueSession::Problem &p)
{
    // A kind that concerns a particular text carries it along, so a table also proves which of
    // name, type, owner or debtor was at fault. There is no default label; a kind without a case
    // comes out as an empty string, which matches no expected word.
    switch (p.kind) {
    case Kind::RefusedCharacter: return u"refused"_s;
    case Kind::NotEncodable: return u"unencodable "_s + p.text;
    case Kind::TooLong: return u"too long"_s;
    case Kind::Taken: return u"taken"_s;
    case Kind::NameMissing: return u"no name"_s;
    case Kind::OwnerMissing: return u"no owner"_s;
    case Kind::DebtorMissing: return u"no debtor"_s;
    case Kind::RecordUnreadable: return u"unreadable "_s + p.text;
    // One kind covers two failures, told apart by the status: a record that is not there reads
    // "missing Disks/Нет.dat", while any other failure reads "write Base.lst" with the file it
    // concerns.
    case Kind::WriteFailed:
        return (p.status.kind() == Status::Kind::RecordMissing ? u"missing "_s : u"write "_s)
               + p.status.file();
    }
    return QString();
}

// Keeps order and repeats, so a comparison also fails when a problem is told twice or out of turn.
// No problems give an empty list.
QStringList words(const QList<CatalogueSession::Problem> &problems)
{
    QStringList out;
    for (const CatalogueSession::Problem &p : problems)
        out.append(word(p));
    return out;
}

// The day of Run::clock written in the format of Run::catalogue. The three have to change
// together, since the tests of give() and takeBack() expect this text as the first line of the
// entry added.
const QString kToday = u"21.12.2026"_s;

// A data folder, the session over it, and prompts that answer from a queue.
struct Run {
    // The order of the members matters: they are built from top to bottom, the catalogue takes its
    // root from f, and the session takes the catalogue, the clock and the prompts. Destruction
    // runs the other way, so the session goes before what it was given.
    Fixture f;
    // The format is given outright instead of being read from the folder's options, so neither a
    // locale nor an options file can change the bytes these tests expect.
    Catalogue catalogue{f.root(), ShortDate(u"dd.MM.yyyy"_s)};
    RecordingPrompts prompts;
    FixedClock clock{QDate(2026, 12, 21)};
    CatalogueSession session{catalogue, clock, prompts};

    // As the program starts: the disk list, the chooser lists, every name shown.
    void start()
    {
        // The disk list has to be loaded before the shown list is set from it. In a folder without
        // list files both loads still succeed, because they create the files; clearHistory()
        // starts that way.
        QVERIFY(session.reloadBaseList().isOk());
        QVERIFY(session.loadChooserLists().isEmpty());
        session.setListed(session.baseList());
    }

    // The tables count on an absent file giving empty bytes, just as an empty file does. A test
    // that must tell the two apart asks Fixture::exists() as well.
    QByteArray bytes(const QString &relative) const { return f.bytes(relative); }
    // The bytes of a file found whatever the letter case of its name.
    QByteArray resolvedBytes(const QString &relative) const
    {
        // Catalogue::path() finds the spelling on disk, so the rename test can read a record under
        // its new name even where only the letter case changed. A file that cannot be opened gives
        // empty bytes.
        QFile file(catalogue.path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList diskFiles() const
    {
        // Sorting by name makes a snapshot from before a call comparable with one from after it,
        // and lists written out in a test must follow the same order. Folders are left out, so a
        // record turned into a folder by block() vanishes from the result.
        return QDir(f.path(u"Disks"_s)).entryList(QDir::Files, QDir::Name);
    }
    // Turns a file into a folder, which can be neither read nor replaced.
    void block(const QString &relative) const
    {
        // The file has to go first, as no folder can be made where a file stands. The result is
        // not checked because there may be nothing to remove: Фильм has no information file when
        // saveInformation() blocks it.
        QFile::remove(f.path(relative));
        QVERIFY(QDir(f.root()).mkpath(relative));
        // A folder with something in it withstands a plain delete as well, so the operation under
        // test cannot clear the path and write its file after all.
        QVERIFY(QDir(f.path(relative)).mkpath(u"inside"_s));
    }
};

// Only Base.lst follows the argument; the same three records are written whatever it names. With
// the list {Альбом, empty}, the records of Фильм and Чужая lie in Disks without being listed.
void writeCatalogue(const Fixture &f, const QStringList &base = {u"Альбом"_s, u"Фильм"_s, u"Чужая"_s})
{
    f.writeLines(u"Base.lst"_s, base);
    f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s});
    f.writeLines(u"KVH.lst"_s, {u"Олег"_s});
    f.writeLines(u"Dolg.lst"_s, {u"Анна"_s});
    // The three records cover the shapes the session meets. An own disk starts with its type, and
    // each loan or return adds three lines: date, debtor, until. Альбом has no entry yet, Фильм
    // has one. Another's disk starts with the word Чужой, then owner and type, and here one entry
    // of three empty lines, which means it is not lent.
    f.writeLines(u"Disks/Альбом.dat"_s, {u"CD"_s});
    // The only information file in the folder, which brings Disks to four files. Deleting or
    // renaming Альбом has to deal with two of them.
    f.writeLines(u"Disks/Альбом.ext"_s, {u"Треки"_s});
    f.writeLines(u"Disks/Фильм.dat"_s, {u"DVD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s});
    f.writeLines(u"Disks/Чужая.dat"_s, {u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s});
}

// The shown names and their keys are the disk list, entry for entry.
void verifyListedInStep(const CatalogueSession &s)
{
    // Holds while no filter is set and the list is not sorted, as after start(). The relist() test
    // therefore compares shown names and disk list separately.
    QCOMPARE(s.listedDisks(), s.baseList());
    // The keys are built afresh from the shown names and compared whole, so a key left stale by an
    // add, a delete or a rename fails here although the names themselves are right.
    QVERIFY(s.listedKeys() == lexfold::FoldedList(s.listedDisks()));
}

} // namespace

// A slot ending in _data fills the table for the slot without that ending, which Qt Test then
// calls once for each row. Each call builds its own Run, so rows do not share lists, prompts or a
// current disk.
class TestSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addOwn_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("types");

        // The types column holds the whole list expected afterwards, not just what is new, and the
        // same list is compared with memory and with Type.lst.
        const QStringList base{u"Альбом"_s, u"Фильм"_s, u"Чужая"_s};
        const QStringList known{u"CD"_s, u"DVD"_s};
        QTest::newRow("known type") << base << u"Новый"_s << u"CD"_s << State::Done << QStringList() << known;
        QTest::newRow("new type is learnt") << base << u"Новый"_s << u"BD"_s << State::Done << QStringList()
                                            << known + QStringList{u"BD"_s};
        // Types are compared letter for letter, so cd joins CD in the list. Disk names are not:
        // фИЛЬМ further down is taken because Фильм is there.
        QTest::newRow("type in other case is new") << base << u"Новый"_s << u"cd"_s << State::Done
                                                   << QStringList() << known + QStringList{u"cd"_s};
        // An empty type is learnt like any other and becomes an empty last line: Type.lst then
        // reads CD, DVD and a bare line break.
        QTest::newRow("empty type") << base << u"Новый"_s << QString() << State::Done << QStringList()
                                    << known + QStringList{QString()};
        // A refused name is treated as emptied, so the check for a missing name speaks up as well:
        // one colon gives two problems, in this order. BD is not learnt, since addOwn() adds the
        // type only together with the disk.
        QTest::newRow("colon") << base << u"Игра:"_s << u"BD"_s << State::Refused
                               << QStringList{u"refused"_s, u"no name"_s} << known;
        QTest::newRow("taken in other case") << base << u"фИЛЬМ"_s << u"BD"_s << State::Refused
                                             << QStringList{u"taken"_s, u"no name"_s} << known;
        QTest::newRow("empty") << base << QString() << u"BD"_s << State::Refused << QStringList{u"no name"_s}
                               << known;
        // The emptied name meets the empty entry of the list.
        QTest::newRow("refused, list with an empty entry")
            << QStringList{u"Альбом"_s, QString()} << u"a/b"_s << u"BD"_s << State::Refused
            << QStringList{u"refused"_s, u"taken"_s, u"no name"_s} << known;
        QTest::newRow("name outside the code page") << base << u"Диск ★"_s << u"BD"_s << State::Refused
                                                    << QStringList{u"unencodable Диск ★"_s, u"no name"_s} << known;
        // In UTF-8 the 130 letters take 260 bytes, more than the 255 that common Linux file
        // systems allow for one file name, even before the ending is added.
        QTest::newRow("name too long") << base << QString(130, u'я') << u"BD"_s << State::Refused
                                       << QStringList{u"too long"_s, u"no name"_s} << known;
        // A type that cannot be encoded ends the call as Stopped with a single problem, whereas a
        // bad name is Refused and followed by "no name".
        QTest::newRow("type outside the code page") << base << u"Новый"_s << u"BD ★"_s << State::Stopped
                                                    << QStringList{u"unencodable BD ★"_s} << known;
    }

    void addOwn()
    {
        QFETCH(QStringList, base);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, types);

        Run r;
        writeCatalogue(r.f, base);
        r.start();
        // Set up after start(), so that it counts only the types announced by the call under test
        // and none from loading the lists.
        QSignalSpy learnt(&r.session, &CatalogueSession::typeAdded);
        const QStringList filesBefore = r.diskFiles();

        const CatalogueSession::Outcome added = r.session.addOwn(name, type);

        QCOMPARE(added.state, state);
        QCOMPARE(words(added.problems), problems);
        QVERIFY(r.prompts.shown.isEmpty()); // the session shows nothing itself
        // A new disk goes to the end of the list. In any other state the list must stay as it was,
        // in memory and in the file.
        const QStringList baseAfter = state == State::Done ? base + QStringList{name} : base;
        QCOMPARE(r.session.baseList(), baseAfter);
        QCOMPARE(r.bytes(u"Base.lst"_s), Fixture::crlf(baseAfter));
        QCOMPARE(r.session.types(), types);
        QCOMPARE(r.bytes(u"Type.lst"_s), Fixture::crlf(types));
        // Two types are known at the start, so the surplus is the number of signals due: three
        // expected types mean one signal, two mean none.
        QCOMPARE(learnt.size(), types.size() - 2);
        // The record of an own disk begins as one line, the type, with no empty loan entry after
        // it. A name that was not added must leave no file behind.
        if (state == State::Done)
            QCOMPARE(r.bytes(u"Disks/"_s + name + u".dat"_s), Fixture::crlf({type}));
        else
            QCOMPARE(r.diskFiles(), filesBefore);
        verifyListedInStep(r.session);
    }

    void addOwnThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("informationBefore");
        QTest::addColumn<QString>("problem");

        // The one problem expected names the file that failed: the new record where Disks cannot
        // hold it, the list where the record could be written but Base.lst could not.
        QTest::newRow("no Disks folder") << u"Disks"_s << false << u"write Disks/Новый.dat"_s;
        QTest::newRow("Base.lst will not take it") << u"Base.lst"_s << false << u"write Base.lst"_s;
        QTest::newRow("Base.lst, an information file there before")
            << u"Base.lst"_s << true << u"write Base.lst"_s;
    }

    // Nothing half-added: the disk is neither listed nor left with a record of its own.
    void addOwnThatCannotBeWritten()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, informationBefore);
        QFETCH(QString, problem);

        Run r;
        writeCatalogue(r.f);
        if (informationBefore)
            r.f.writeLines(u"Disks/Новый.ext"_s, {u"Было"_s});
        r.start();
        const QStringList base = r.session.baseList();
        const QByteArray types = r.bytes(u"Type.lst"_s);
        // block() makes folders and would leave Disks as usable as before. The reverse is needed
        // here: a plain file in its place, under which no record can be created.
        if (blocked == u"Disks"_s) {
            // A file where the folder should be.
            QVERIFY(QDir(r.f.path(blocked)).removeRecursively());
            r.f.writeBytes(blocked, "not a folder");
        } else {
            r.block(blocked);
        }

        const CatalogueSession::Outcome added = r.session.addOwn(u"Новый"_s, u"BD"_s);

        QCOMPARE(added.state, State::Stopped);
        QCOMPARE(words(added.problems), QStringList{problem});
        QCOMPARE(r.session.baseList(), base);
        verifyListedInStep(r.session);
        // BD must not be learnt when the disk could not be added, neither in the file nor in
        // memory.
        QCOMPARE(r.bytes(u"Type.lst"_s), types);
        QCOMPARE(r.session.types(), (QStringList{u"CD"_s, u"DVD"_s}));
        QVERIFY(!r.f.exists(u"Disks/Новый.dat"_s));
        // Undoing the add may take away only what the add made. An information file that lay there
        // before keeps its bytes, and where there was none, none is left over.
        QCOMPARE(r.f.exists(u"Disks/Новый.ext"_s), informationBefore);
        if (informationBefore)
            QCOMPARE(r.bytes(u"Disks/Новый.ext"_s), Fixture::crlf({u"Было"_s}));
    }

    void addOthers_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("owners");

        const QStringList base{u"Альбом"_s, u"Фильм"_s, u"Чужая"_s};
        const QStringList types{u"CD"_s, u"DVD"_s};
        const QStringList owners{u"Олег"_s};
        // Both chooser lists grow at the end in a single call. The expected columns again hold the
        // whole lists, starting from two types and one owner.
        QTest::newRow("all new") << base << u"Игра"_s << u"Петров"_s << u"BD"_s << State::Done << QStringList()
                                 << types + QStringList{u"BD"_s} << owners + QStringList{u"Петров"_s};
        QTest::newRow("all known") << base << u"Игра"_s << u"Олег"_s << u"DVD"_s << State::Done << QStringList()
                                   << types << owners;
        // Refused or not, what was typed enters the lists.
        QTest::newRow("slash") << base << u"Игра/2"_s << u"Петров"_s << u"BD"_s << State::Refused
                               << QStringList{u"refused"_s, u"no name"_s} << types + QStringList{u"BD"_s}
                               << owners + QStringList{u"Петров"_s};
        QTest::newRow("taken") << base << u"альбом"_s << u"Олег"_s << u"CD"_s << State::Refused
                               << QStringList{u"taken"_s, u"no name"_s} << types << owners;
        // The name is compared entry by entry. АЛЬБОМ passes the first, empty entry, meets Альбом
        // and is emptied; being empty now, it matches the third and fourth entries too. That makes
        // three times "taken", and then "no name" for the emptied field.
        QTest::newRow("every empty entry after the taken one is told too")
            << QStringList{QString(), u"Альбом"_s, QString(), QString()} << u"АЛЬБОМ"_s << u"Олег"_s << u"CD"_s
            << State::Refused << QStringList{u"taken"_s, u"taken"_s, u"taken"_s, u"no name"_s} << types << owners;
        // The missing owner is a problem, yet the empty text still enters the list of owners as an
        // entry of its own.
        QTest::newRow("no owner: an empty owner is learnt")
            << base << u"Игра"_s << QString() << u"CD"_s << State::Refused << QStringList{u"no owner"_s} << types
            << owners + QStringList{QString()};
        QTest::newRow("no name") << base << QString() << u"Олег"_s << u"CD"_s << State::Refused
                                 << QStringList{u"no name"_s} << types << owners;
        // The name has a refused colon as well, but only the owner is reported: the encoding of
        // owner and type is settled before the name is looked at.
        QTest::newRow("owner outside the code page stops at once")
            << base << u"Игра:"_s << u"Пётр ★"_s << u"BD"_s << State::Stopped
            << QStringList{u"unencodable Пётр ★"_s} << types << owners;
        QTest::newRow("type outside the code page stops at once")
            << base << u"Игра"_s << u"Петров"_s << u"BD ★"_s << State::Stopped
            << QStringList{u"unencodable BD ★"_s} << types << owners;
    }

    void addOthers()
    {
        QFETCH(QStringList, base);
        QFETCH(QString, name);
        QFETCH(QString, owner);
        QFETCH(QString, type);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, types);
        QFETCH(QStringList, owners);

        Run r;
        writeCatalogue(r.f, base);
        r.start();
        // Base.lst without its last line break: only a rewrite adds it.
        QByteArray unended = Fixture::crlf(base);
        // Cuts the final \r\n after start() has read the list, so memory is unaffected and only
        // the file differs. If the two bytes are back after the call, Base.lst was written; if
        // not, it was left alone.
        unended.chop(2);
        r.f.writeBytes(u"Base.lst"_s, unended);
        const QStringList filesBefore = r.diskFiles();

        const CatalogueSession::Outcome added = r.session.addOthers(name, owner, type);

        QCOMPARE(added.state, state);
        QCOMPARE(words(added.problems), problems);
        QVERIFY(r.prompts.shown.isEmpty());
        // A stopped call must not have touched Base.lst or Disks. The types and owners columns are
        // compared only for calls that get past this point.
        if (state == State::Stopped) {
            QCOMPARE(r.bytes(u"Base.lst"_s), unended);
            QCOMPARE(r.diskFiles(), filesBefore);
            return;
        }
        // Base.lst is rewritten on every press that is not stopped.
        const QStringList baseAfter = state == State::Done ? base + QStringList{name} : base;
        QCOMPARE(r.session.baseList(), baseAfter);
        QCOMPARE(r.bytes(u"Base.lst"_s), Fixture::crlf(baseAfter));
        // These hold for refused calls too: unlike addOwn(), addOthers() learns type and owner
        // even when the name is turned down.
        QCOMPARE(r.session.types(), types);
        QCOMPARE(r.bytes(u"Type.lst"_s), Fixture::crlf(types));
        QCOMPARE(r.session.owners(), owners);
        QCOMPARE(r.bytes(u"KVH.lst"_s), Fixture::crlf(owners));
        // Another's disk starts with six lines: the marker Чужой, owner, type and an empty entry
        // of three lines.
        if (state == State::Done)
            QCOMPARE(r.bytes(u"Disks/"_s + name + u".dat"_s),
                     Fixture::crlf({u"Чужой"_s, owner, type, QString(), QString(), QString()}));
        else
            QCOMPARE(r.diskFiles(), filesBefore);
        verifyListedInStep(r.session);
    }

    void give_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("debtor");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("appended");

        // A loan adds these three lines at the end of the record; the date comes from the clock,
        // the other two from the caller.
        const QStringList entry{kToday, u"Иванов"_s, u"Бессрочно"_s};
        // The owner in the question has to come from the record, as give() is handed only disk,
        // debtor and until.
        const QString othersQuestion = u"Вы действительно хотите отдать чужой диск ?\nХозяин этого диска: Олег"_s;
        QTest::newRow("own disk") << u"Альбом"_s << u"Иванов"_s << false << PromptAnswer::Yes << State::Done
                                  << QStringList() << QStringList() << entry;
        QTest::newRow("another's disk, yes") << u"Чужая"_s << u"Иванов"_s << false << PromptAnswer::Yes
                                             << State::Done << QStringList() << QStringList{othersQuestion} << entry;
        QTest::newRow("another's disk, no") << u"Чужая"_s << u"Иванов"_s << false << PromptAnswer::No
                                            << State::Cancelled << QStringList() << QStringList{othersQuestion}
                                            << QStringList();
        // The queued answer is No, yet the loan goes through. This shows that NoConfirm skips the
        // question altogether and does not merely ask it and go on.
        QTest::newRow("another's disk, NoConfirm") << u"Чужая"_s << u"Иванов"_s << true << PromptAnswer::No
                                                   << State::Done << QStringList() << QStringList() << entry;
        // The question comes first, then the missing debtor.
        QTest::newRow("no debtor") << u"Чужая"_s << QString() << false << PromptAnswer::Yes << State::Refused
                                   << QStringList{u"no debtor"_s} << QStringList{othersQuestion} << QStringList();
        QTest::newRow("debtor outside the code page") << u"Альбом"_s << u"Иван ★"_s << false << PromptAnswer::Yes
                                                      << State::Refused << QStringList{u"unencodable Иван ★"_s}
                                                      << QStringList() << QStringList();
        // A loan is only ever added to a record that exists. The call stops and must not create
        // one; the test checks this by asking for the file, since absent and empty files give the
        // same bytes.
        QTest::newRow("no record") << u"Нет такого"_s << u"Иванов"_s << false << PromptAnswer::Yes
                                   << State::Stopped << QStringList{u"missing Disks/Нет такого.dat"_s}
                                   << QStringList() << QStringList();
    }

    void give()
    {
        QFETCH(QString, disk);
        QFETCH(QString, debtor);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, appended);

        Run r;
        writeCatalogue(r.f);
        r.start();
        r.session.setNoConfirm(noConfirm);
        // Queued for every row, also where no question is due; the answer then simply stays
        // unused.
        r.prompts.queueAnswer(answer);
        const QByteArray before = r.bytes(u"Disks/"_s + disk + u".dat"_s);
        const QByteArray debtorsBefore = r.bytes(u"Dolg.lst"_s);

        const CatalogueSession::Outcome given = r.session.give(disk, debtor, u"Бессрочно"_s);

        QCOMPARE(given.state, state);
        QCOMPARE(words(given.problems), problems);
        QCOMPARE(r.prompts.texts(), questions);
        // Runs only for the rows that asked something. Texts are compared above, so what remains
        // is the look of the question.
        for (const Prompt &p : std::as_const(r.prompts.shown)) {
            QCOMPARE(p.buttons, PromptButtons::YesNo);
            QCOMPARE(p.icon, PromptIcon::Warning);
            QCOMPARE(p.title, u"Kelvaro"_s);
        }
        // Comparing with the old bytes plus the entry proves that nothing earlier in the record
        // was rewritten. An empty entry adds nothing, so refused, cancelled and stopped loans must
        // leave the bytes equal.
        QCOMPARE(r.bytes(u"Disks/"_s + disk + u".dat"_s), before + Fixture::crlf(appended));
        QVERIFY(!r.f.exists(u"Disks/Нет такого.dat"_s));
        // The debtor is learnt later, by learnDebtor.
        QCOMPARE(r.bytes(u"Dolg.lst"_s), debtorsBefore);
    }

    void learnDebtor_data()
    {
        QTest::addColumn<QString>("debtor");
        QTest::addColumn<QStringList>("debtors");

        QTest::newRow("new") << u"Иванов"_s << QStringList{u"Анна"_s, u"Иванов"_s};
        QTest::newRow("known: the file is rewritten all the same") << u"Анна"_s << QStringList{u"Анна"_s};
        // Debtors are compared letter for letter, as types are, so the two spellings stand side by
        // side.
        QTest::newRow("other case is new") << u"анна"_s << QStringList{u"Анна"_s, u"анна"_s};
    }

    void learnDebtor()
    {
        QFETCH(QString, debtor);
        QFETCH(QStringList, debtors);

        Run r;
        writeCatalogue(r.f);
        // The file starts without its last line break. For a known debtor the names do not change,
        // so the break coming back is the only sign that the file was written.
        r.f.writeBytes(u"Dolg.lst"_s, Fixture::crlf({u"Анна"_s}).chopped(2));
        r.start();
        QSignalSpy learnt(&r.session, &CatalogueSession::debtorAdded);

        QVERIFY(r.session.learnDebtor(debtor).isEmpty());

        QCOMPARE(r.session.debtors(), debtors);
        QCOMPARE(r.bytes(u"Dolg.lst"_s), Fixture::crlf(debtors));
        // Анна is there from the start, so a signal is due only for a second name.
        QCOMPARE(learnt.size(), debtors.size() - 1);
    }

    void learnDebtorReportsTheFile()
    {
        Run r;
        writeCatalogue(r.f);
        r.start();
        // Blocked after start(), so loading the lists succeeds and the failure can come only from
        // writing the learnt debtor.
        r.block(u"Dolg.lst"_s);
        QCOMPARE(words(r.session.learnDebtor(u"Иванов"_s)), QStringList{u"write Dolg.lst"_s});
    }

    void takeBack_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<int>("questions");

        // A return is an entry with a date but no debtor and no until. The record of Фильм grows
        // from four lines to seven, and the loan to Анна stays in it as history.
        QTest::newRow("yes") << u"Фильм"_s << false << PromptAnswer::Yes << State::Done << QStringList() << 1;
        QTest::newRow("no") << u"Фильм"_s << false << PromptAnswer::No << State::Cancelled << QStringList() << 1;
        QTest::newRow("NoConfirm") << u"Фильм"_s << true << PromptAnswer::No << State::Done << QStringList() << 0;
        // takeBack() does not check that the disk is lent: the record of Альбом, the single line
        // CD, gets the date and two empty lines all the same.
        QTest::newRow("a disk not lent takes one more entry")
            << u"Альбом"_s << true << PromptAnswer::Yes << State::Done << QStringList() << 0;
        QTest::newRow("no record") << u"Нет"_s << true << PromptAnswer::Yes << State::Stopped
                                   << QStringList{u"missing Disks/Нет.dat"_s} << 0;
    }

    void takeBack()
    {
        QFETCH(QString, disk);
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(int, questions);

        Run r;
        writeCatalogue(r.f);
        r.start();
        r.session.setNoConfirm(noConfirm);
        r.prompts.queueAnswer(answer);
        const QString record = u"Disks/"_s + disk + u".dat"_s;
        const QByteArray before = r.bytes(record);

        const CatalogueSession::Outcome taken = r.session.takeBack(disk);

        QCOMPARE(taken.state, state);
        QCOMPARE(words(taken.problems), problems);
        QCOMPARE(r.prompts.shown.size(), questions);
        // The whole prompt is compared, icon and buttons included. The disk appears in the text as
        // the caller named it.
        if (questions)
            QCOMPARE(r.prompts.shown[0], (Prompt{PromptIcon::None, u"Возвращение диска"_s,
                                                 u"Забрать диск "_s + disk + u" ?"_s, PromptButtons::YesNo}));
        QCOMPARE(r.bytes(record),
                 taken.done() ? before + Fixture::crlf({kToday, QString(), QString()}) : before);
    }

    void deleteDisk_data()
    {
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("yes") << false << PromptAnswer::Yes << QString() << State::Done << QStringList();
        QTest::newRow("no") << false << PromptAnswer::No << QString() << State::Cancelled << QStringList();
        // The answer No is queued, so finishing as Done proves that nobody was asked.
        QTest::newRow("NoConfirm") << true << PromptAnswer::No << QString() << State::Done << QStringList();
        // All or nothing: the files come back when Base.lst will not drop the disk.
        QTest::newRow("Base.lst will not take it")
            << true << PromptAnswer::Yes << u"Base.lst"_s << State::Stopped << QStringList{u"write Base.lst"_s};
        // A record that cannot go keeps the disk listed for another try.
        QTest::newRow("record will not go") << true << PromptAnswer::Yes << u"Disks/Альбом.dat"_s
                                            << State::Stopped << QStringList{u"write Disks/Альбом.dat"_s};
    }

    void deleteDisk()
    {
        QFETCH(bool, noConfirm);
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, blocked);
        QFETCH(State, state);
        QFETCH(QStringList, problems);

        Run r;
        writeCatalogue(r.f);
        r.start();
        r.session.setNoConfirm(noConfirm);
        // The disk to be deleted is the current one, under its listed spelling. A deletion has to
        // clear it; a cancelled or failed one has to keep it.
        r.session.setCurrentDisk(u"Альбом"_s);
        r.prompts.queueAnswer(answer);
        if (!blocked.isEmpty())
            r.block(blocked);
        // Set up after setCurrentDisk(), so the single signal expected below is the one for
        // clearing the current disk.
        QSignalSpy current(&r.session, &CatalogueSession::currentDiskChanged);

        // In another letter case, as a table row may name it.
        const CatalogueSession::Outcome deleted = r.session.deleteDisk(u"АЛЬБОМ"_s);

        QCOMPARE(deleted.state, state);
        QCOMPARE(words(deleted.problems), problems);
        QCOMPARE(r.prompts.shown.size(), noConfirm ? 0 : 1);
        // The question repeats the name in the caller's letter case, not the spelling in the list.
        if (!noConfirm)
            QCOMPARE(r.prompts.shown[0].text, u"Вы действительно хотите удалить диск АЛЬБОМ ?"_s);
        const QStringList all{u"Альбом"_s, u"Фильм"_s, u"Чужая"_s};
        const QStringList rest{u"Фильм"_s, u"Чужая"_s};
        QCOMPARE(r.session.baseList(), deleted.done() ? rest : all);
        verifyListedInStep(r.session);
        // With Base.lst blocked there is a folder in its place and no bytes to compare. The list
        // in memory, checked above, must still name all three disks.
        if (blocked != u"Base.lst"_s)
            QCOMPARE(r.bytes(u"Base.lst"_s), Fixture::crlf(deleted.done() ? rest : all));
        if (deleted.done()) {
            // Record and information file go together, and the other two records stay.
            QCOMPARE(r.diskFiles(), (QStringList{u"Фильм.dat"_s, u"Чужая.dat"_s}));
            QCOMPARE(r.session.currentDisk(), QString());
            QCOMPARE(current.size(), 1);
        } else {
            QCOMPARE(r.session.currentDisk(), u"Альбом"_s);
        }
        // Nothing deleted, or everything put back. The row with the blocked record is left out
        // because Альбом.dat is a folder there, which diskFiles() does not list.
        if (state == State::Cancelled || blocked == u"Base.lst"_s)
            QCOMPARE(r.diskFiles(), (QStringList{u"Альбом.dat"_s, u"Альбом.ext"_s, u"Фильм.dat"_s, u"Чужая.dat"_s}));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("new name") << u"Альбом 2"_s << State::Done << QStringList();
        // The new name equals the disk's own entry apart from case. That entry must not count as
        // taken, or the spelling of a name could never be corrected.
        QTest::newRow("only the letter case") << u"АЛЬБОМ"_s << State::Done << QStringList();
        QTest::newRow("empty") << QString() << State::Refused << QStringList{u"no name"_s};
        // Unlike in addOwn(), a refused name is not emptied here: the colon there gave two
        // problems, the question mark gives one.
        QTest::newRow("refused character") << u"Альбом?"_s << State::Refused << QStringList{u"refused"_s};
        QTest::newRow("taken by another disk") << u"фильм"_s << State::Refused << QStringList{u"taken"_s};
        QTest::newRow("too long") << QString(130, u'я') << State::Refused << QStringList{u"too long"_s};
        QTest::newRow("outside the code page") << u"Альбом ★"_s << State::Refused
                                               << QStringList{u"unencodable Альбом ★"_s};
    }

    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(State, state);
        QFETCH(QStringList, problems);

        Run r;
        writeCatalogue(r.f);
        r.start();
        // The renamed disk is the current one, so the current name has to follow the rename.
        r.session.setCurrentDisk(u"Альбом"_s);
        const QByteArray record = r.bytes(u"Disks/Альбом.dat"_s);
        const QByteArray information = r.bytes(u"Disks/Альбом.ext"_s);

        const CatalogueSession::Outcome renamed = r.session.rename(u"Альбом"_s, newName);

        QCOMPARE(renamed.state, state);
        QCOMPARE(words(renamed.problems), problems);
        // Refused names are never asked about.
        QCOMPARE(r.prompts.shown.size(), state == State::Refused ? 0 : 1);
        // The new name takes the old one's place at the head of the list and does not move to the
        // end; after a refusal the old name stands there.
        const QString name = renamed.done() ? newName : u"Альбом"_s;
        const QStringList base{name, u"Фильм"_s, u"Чужая"_s};
        QCOMPARE(r.session.baseList(), base);
        QCOMPARE(r.bytes(u"Base.lst"_s), Fixture::crlf(base));
        QCOMPARE(r.session.currentDisk(), name);
        QCOMPARE(r.resolvedBytes(u"Disks/"_s + name + u".dat"_s), record);
        QCOMPARE(r.resolvedBytes(u"Disks/"_s + name + u".ext"_s), information);
        // Two files of Альбом and one each of Фильм and Чужая: a rename that copied and left the
        // old files behind would give six.
        QCOMPARE(r.diskFiles().size(), 4);
        verifyListedInStep(r.session);
    }

    void renameAnsweredNoOrUndone_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("no") << PromptAnswer::No << QString() << State::Cancelled << QStringList();
        // The files move back when Base.lst cannot name them.
        QTest::newRow("Base.lst will not take it")
            << PromptAnswer::Yes << u"Base.lst"_s << State::Stopped << QStringList{u"write Base.lst"_s};
    }

    void renameAnsweredNoOrUndone()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, blocked);
        QFETCH(State, state);
        QFETCH(QStringList, problems);

        Run r;
        writeCatalogue(r.f);
        r.start();
        // Another disk is current this time, and a rename that is cancelled or undone must not
        // touch it.
        r.session.setCurrentDisk(u"Фильм"_s);
        r.prompts.queueAnswer(answer);
        if (!blocked.isEmpty())
            r.block(blocked);
        // Taken before the call, so that after a failed write the files must be back under exactly
        // the old names, with none left under Новое.
        const QStringList files = r.diskFiles();
        const QByteArray record = r.bytes(u"Disks/Альбом.dat"_s);

        const CatalogueSession::Outcome renamed = r.session.rename(u"Альбом"_s, u"Новое"_s);

        QCOMPARE(renamed.state, state);
        QCOMPARE(words(renamed.problems), problems);
        // The question is asked in both rows, so the failure of Base.lst comes after the user has
        // agreed.
        QCOMPARE(r.prompts.texts(), QStringList{u"Вы действительно хотите переименовать диск Альбом в Новое ?"_s});
        QCOMPARE(r.diskFiles(), files);
        QCOMPARE(r.bytes(u"Disks/Альбом.dat"_s), record);
        QCOMPARE(r.session.baseList(), (QStringList{u"Альбом"_s, u"Фильм"_s, u"Чужая"_s}));
        QCOMPARE(r.session.currentDisk(), u"Фильм"_s);
        verifyListedInStep(r.session);
    }

    void changeType_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("type");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("record");

        QTest::newRow("own: line 1") << u"Фильм"_s << u"BD"_s << PromptAnswer::Yes << State::Done << QStringList()
                                     << QStringList{u"BD"_s, u"01.12.2026"_s, u"Анна"_s, u"Бессрочно"_s};
        QTest::newRow("another's: line 3") << u"Чужая"_s << u"CD"_s << PromptAnswer::Yes << State::Done
                                           << QStringList()
                                           << QStringList{u"Чужой"_s, u"Олег"_s, u"CD"_s, u""_s, u""_s, u""_s};
        // The first line decides whose disk it is, so typing the marker as a type turns an own
        // record into another's. No owner, type or entry is filled in: the record stays one line
        // long.
        QTest::newRow("own turned another's") << u"Альбом"_s << u"Чужой"_s << PromptAnswer::Yes << State::Done
                                              << QStringList() << QStringList{u"Чужой"_s};
        QTest::newRow("no") << u"Альбом"_s << u"BD"_s << PromptAnswer::No << State::Cancelled << QStringList()
                            << QStringList{u"CD"_s};
        QTest::newRow("outside the code page, not asked") << u"Альбом"_s << u"BD ★"_s << PromptAnswer::Yes
                                                          << State::Refused << QStringList{u"unencodable BD ★"_s}
                                                          << QStringList{u"CD"_s};
        // An unreadable record stops the change without a word.
        QTest::newRow("no record") << u"Нет"_s << u"BD"_s << PromptAnswer::Yes << State::Stopped << QStringList()
                                   << QStringList();
    }

    void changeType()
    {
        QFETCH(QString, disk);
        QFETCH(QString, type);
        QFETCH(PromptAnswer, answer);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, record);

        Run r;
        writeCatalogue(r.f);
        r.start();
        r.prompts.queueAnswer(answer);
        const QByteArray types = r.bytes(u"Type.lst"_s);

        const CatalogueSession::Outcome changed = r.session.changeType(disk, type);

        QCOMPARE(changed.state, state);
        QCOMPARE(words(changed.problems), problems);
        // Only a type that cannot be encoded is turned away without asking. The question comes
        // before the record is read, so even the disk Нет, which has no record, costs one
        // question.
        QCOMPARE(r.prompts.shown.size(), state == State::Refused ? 0 : 1);
        QCOMPARE(r.bytes(u"Disks/"_s + disk + u".dat"_s), record.isEmpty() ? QByteArray() : Fixture::crlf(record));
        // The new type is not learnt.
        QCOMPARE(r.bytes(u"Type.lst"_s), types);
        QCOMPARE(r.session.types(), (QStringList{u"CD"_s, u"DVD"_s}));
    }

    void clearHistory_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("after");

        // Ten lines: the type and three entries, namely a loan to Анна, its return with two empty
        // lines, and a loan to Олег that is still running.
        const QStringList three{u"CD"_s,         u"01.10.2026"_s, u"Анна"_s, u"Бессрочно"_s, u"05.10.2026"_s,
                                u""_s,           u""_s,           u"01.11.2026"_s, u"Олег"_s, u"01.12.2026"_s};
        QTest::newRow("own, three entries") << three << PromptAnswer::Yes << State::Done << QStringList()
                                            << QStringList{u"CD"_s, u"01.11.2026"_s, u"Олег"_s, u"01.12.2026"_s};
        // The three lines at the head and the one empty entry are already the least such a record
        // holds, so clearing it changes nothing.
        const QStringList fresh{u"Чужой"_s, u"Олег"_s, u"DVD"_s, u""_s, u""_s, u""_s};
        QTest::newRow("another's, just added") << fresh << PromptAnswer::Yes << State::Done << QStringList() << fresh;
        QTest::newRow("own, never lent") << QStringList{u"CD"_s} << PromptAnswer::Yes << State::Done
                                         << QStringList() << QStringList{u"CD"_s};
        QTest::newRow("no") << three << PromptAnswer::No << State::Cancelled << QStringList() << three;
        // The problem names the disk and not its file, and the question has been asked by then:
        // the test expects it in every row.
        QTest::newRow("no record") << QStringList() << PromptAnswer::Yes << State::Stopped
                                   << QStringList{u"unreadable Диск"_s} << QStringList();
    }

    void clearHistory()
    {
        QFETCH(QStringList, before);
        QFETCH(PromptAnswer, answer);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, after);

        Run r;
        // An empty list stands for a disk without a record, so no file is made at all.
        if (!before.isEmpty())
            r.f.writeLines(u"Disks/Диск.dat"_s, before);
        // The folder has no list files, so start() creates empty ones and Диск is not listed.
        // clearHistory() works from the record alone.
        r.start();
        r.prompts.queueAnswer(answer);

        const CatalogueSession::Outcome cleared = r.session.clearHistory(u"Диск"_s);

        QCOMPARE(cleared.state, state);
        QCOMPARE(words(cleared.problems), problems);
        QCOMPARE(r.prompts.texts(), QStringList{u"Вы действительно хотите очистить историю диска Диск ?"_s});
        QCOMPARE(r.bytes(u"Disks/Диск.dat"_s), after.isEmpty() ? QByteArray() : Fixture::crlf(after));
    }

    void saveInformation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QByteArray>("bytes");

        // Each \n of the text becomes \r\n in the file, but nothing is added after the last line;
        // chopped(2) takes off the break that Fixture::crlf() puts there.
        QTest::newRow("two lines") << u"Треки\nБонус"_s << false << State::Done << QStringList()
                                   << Fixture::crlf({u"Треки"_s, u"Бонус"_s}).chopped(2);
        QTest::newRow("outside the code page") << u"Треки ★"_s << false << State::Refused
                                               << QStringList{u"unencodable Треки ★"_s} << QByteArray();
        QTest::newRow("file will not take it") << u"Треки"_s << true << State::Stopped
                                               << QStringList{u"write Disks/Фильм.ext"_s} << QByteArray();
    }

    void saveInformation()
    {
        QFETCH(QString, text);
        QFETCH(bool, blocked);
        QFETCH(State, state);
        QFETCH(QStringList, problems);
        QFETCH(QByteArray, bytes);

        Run r;
        writeCatalogue(r.f);
        r.start();
        // Фильм has no information file to begin with, so empty bytes after a refusal mean that
        // nothing was written.
        if (blocked)
            r.block(u"Disks/Фильм.ext"_s);

        const CatalogueSession::Outcome saved = r.session.saveInformation(u"Фильм"_s, text);

        QCOMPARE(saved.state, state);
        QCOMPARE(words(saved.problems), problems);
        if (!blocked)
            QCOMPARE(r.bytes(u"Disks/Фильм.ext"_s), bytes);
    }

    // A first start in an empty folder creates the four list files; a Base.lst deleted while
    // the program runs is written back from memory at the next reload.
    void listFilesAreCreatedAndWrittenBack()
    {
        Run r;
        QVERIFY(r.session.reloadBaseList().isOk());
        QVERIFY(r.session.loadChooserLists().isEmpty());
        for (const QString &file : {u"Base.lst"_s, u"Type.lst"_s, u"KVH.lst"_s, u"Dolg.lst"_s}) {
            // Existence is checked before the content because a missing file would give empty
            // bytes as well.
            QVERIFY2(r.f.exists(file), qPrintable(file));
            QCOMPARE(r.bytes(file), QByteArray());
        }

        r.session.setNoConfirm(true);
        // Puts one name into the session's memory, the only place it can come from once the file
        // has been deleted.
        QVERIFY(r.session.addOwn(u"Диск"_s, u"CD"_s).done());
        QVERIFY(QFile::remove(r.f.path(u"Base.lst"_s)));
        QVERIFY(r.session.reloadBaseList().isOk());
        QCOMPARE(r.bytes(u"Base.lst"_s), Fixture::crlf({u"Диск"_s}));

        // Another spelling of the file is the same file.
        QVERIFY(QFile::remove(r.f.path(u"Base.lst"_s)));
        // The lower-case file holds one name more than memory. Had the reload missed it and
        // written the old list back, Другой would not be in the list afterwards.
        r.f.writeLines(u"base.lst"_s, {u"Диск"_s, u"Другой"_s});
        QVERIFY(r.session.reloadBaseList().isOk());
        QCOMPARE(r.session.baseList(), (QStringList{u"Диск"_s, u"Другой"_s}));
    }

    void listFilesThatCannotBeCreatedAreTold()
    {
        Run r;
        r.block(u"Type.lst"_s);
        r.block(u"Dolg.lst"_s);
        // Two problems in loading order: a list that cannot be created does not keep the later
        // ones from being tried.
        QCOMPARE(words(r.session.loadChooserLists()), (QStringList{u"write Type.lst"_s, u"write Dolg.lst"_s}));
    }

    // What the windows see of a refresh, in order: the tables emptied, the reload, the scan's
    // tables, the date; the scan reads the list as the file stands now.
    void refresh_data()
    {
        QTest::addColumn<bool>("fileChanged");
        QTest::addColumn<bool>("fileBlocked");
        QTest::addColumn<QString>("reload");
        QTest::addColumn<QStringList>("base");

        const QStringList started{u"Альбом"_s, u"Фильм"_s, u"Чужая"_s};
        QTest::newRow("unchanged file") << false << false << u"ok"_s << started;
        // The new list drops Альбом, adds Новый and changes the order, so a scan still working
        // from the old list would show itself in the rows.
        QTest::newRow("file changed by hand") << true << false << u"ok"_s
                                              << QStringList{u"Чужая"_s, u"Новый"_s, u"Фильм"_s};
        // Neither read nor written back: the list stays as it was and is still scanned.
        QTest::newRow("file that cannot be read or written") << false << true << u"write Base.lst"_s << started;
    }

    void refresh()
    {
        QFETCH(bool, fileChanged);
        QFETCH(bool, fileBlocked);
        QFETCH(QString, reload);
        QFETCH(QStringList, base);

        Run r;
        writeCatalogue(r.f);
        r.start();
        if (fileChanged) {
            // Written after start(), so the session still holds the old list until refresh() reads
            // the file again.
            r.f.writeLines(u"Base.lst"_s, base);
            r.f.writeLines(u"Disks/Новый.dat"_s, {u"BD"_s, u"02.12.2026"_s, u"Борис"_s, u"10.12.2026"_s});
        }
        if (fileBlocked)
            r.block(u"Base.lst"_s);

        // All three signals write into this one list, which makes their order relative to each
        // other comparable; a spy for each signal would lose it.
        QStringList seen;
        // Debtors come first, then others' disks, each as one line of text. A scan without rows
        // gives an empty string, so emptied tables appear as a bare "tables: ".
        const auto rows = [](const BaseScanResult &scan) {
            QStringList out;
            for (const DebtorRow &d : scan.debtors)
                out.append(d.debtor + u' ' + d.disk + u' ' + d.given + u' ' + d.until);
            for (const OthersRow &o : scan.others)
                out.append(o.disk + u' ' + o.owner + u' ' + o.type);
            return out.join(u", "_s);
        };
        connect(&r.session, &CatalogueSession::scanned, this,
                [&](const BaseScanResult &scan) { seen.append(u"tables: "_s + rows(scan)); });
        connect(&r.session, &CatalogueSession::baseListReloaded, this, [&](const Status &status) {
            seen.append(u"reload: "_s + (status.isOk() ? u"ok"_s : u"write "_s + status.file()));
        });
        connect(&r.session, &CatalogueSession::refreshedOn, this,
                [&](const QDate &today) { seen.append(u"date: "_s + today.toString(Qt::ISODate)); });

        r.session.refresh();

        // The rows in the order of the list.
        const QString lent = fileChanged ? u"Борис Новый 02.12.2026 10.12.2026, Анна Фильм 01.12.2026 Бессрочно"_s
                                         : u"Анна Фильм 01.12.2026 Бессрочно"_s;
        // With the changed file, Новый comes before Фильм as in Base.lst. Чужая has only an empty
        // entry, so it shows among the others' disks and not among the debtors.
        QCOMPARE(seen, (QStringList{u"tables: "_s, u"reload: "_s + reload, u"tables: "_s + lent + u", Чужая Олег DVD"_s,
                                    u"date: 2026-12-21"_s}));
        QCOMPARE(r.session.baseList(), base);
        // The session also keeps the debtors of the last scan: Новый and Фильм for the changed
        // list, Фильм alone otherwise.
        QCOMPARE(r.session.debtorRows().size(), fileChanged ? 2 : 1);
        QVERIFY(r.prompts.shown.isEmpty());
    }

    void relist_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("no filter") << QStringList() << false << QStringList{u"Фильм"_s, u"Чужая"_s, u"альбом"_s};
        // The lower-case name comes first, so sorting ignores case: by plain character codes а
        // would follow both Ф and Ч.
        QTest::newRow("no filter, sorted") << QStringList() << true
                                           << QStringList{u"альбом"_s, u"Фильм"_s, u"Чужая"_s};
        QTest::newRow("type") << QStringList{u"+|Kind=DVD|"_s} << false << QStringList{u"Фильм"_s, u"Чужая"_s};
        QTest::newRow("debtor") << QStringList{u"+|Dolg=Анна|"_s} << false << QStringList{u"Фильм"_s};
        // Each entry narrows what the one before it kept.
        QTest::newRow("type, then debtor") << QStringList{u"+|Kind=DVD|"_s, u"+|Dolg=Анна|"_s} << false
                                           << QStringList{u"Фильм"_s};
        // The type keeps only альбом, which has no debtor, so the second entry leaves nothing. If
        // either entry were enough, альбом and Фильм would both remain.
        QTest::newRow("nothing kept") << QStringList{u"+|Kind=CD|"_s, u"+|Dolg=Анна|"_s} << false << QStringList();
    }

    void relist()
    {
        QFETCH(QStringList, filters);
        QFETCH(bool, sorted);
        QFETCH(QStringList, listed);

        Run r;
        writeCatalogue(r.f, {u"Фильм"_s, u"Чужая"_s, u"альбом"_s});
        r.start();
        // Sorting is asked for before relist(), which rebuilds the shown list and must still
        // deliver it sorted.
        if (sorted)
            r.session.sortListed();
        for (const QString &entry : filters)
            r.session.addFilter(entry);
        // Set up after sorting and adding filters, so the one signal expected belongs to relist()
        // alone.
        QSignalSpy reset(&r.session, &CatalogueSession::listedReset);

        r.session.relist();

        QCOMPARE(reset.size(), 1);
        QCOMPARE(r.session.listedDisks(), listed);
        QVERIFY(r.session.listedKeys() == lexfold::FoldedList(listed));
        // Sorting and filtering touch only what is shown; the disk list keeps the order of its
        // file.
        QCOMPARE(r.session.baseList(), (QStringList{u"Фильм"_s, u"Чужая"_s, u"альбом"_s}));
    }

    // The disk is current before the windows hear of it, and they get the record as read.
    void showDisk()
    {
        Run r;
        writeCatalogue(r.f);
        r.start();
        // Filled while the signal is being sent. If the session announced the disk before making
        // it current, this would hold the earlier value.
        QString currentWhenShown;
        QSignalSpy shown(&r.session, &CatalogueSession::diskShown);
        connect(&r.session, &CatalogueSession::diskShown, this,
                [&] { currentWhenShown = r.session.currentDisk(); });

        const DiskRecord record = r.session.showDisk(u"Фильм"_s);

        QCOMPARE(currentWhenShown, u"Фильм"_s);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), u"Фильм"_s);
        // The spy keeps each argument as a QVariant, so the record has to be taken out by its
        // type.
        const auto sent = shown.at(0).at(1).value<DiskRecord>();
        // The returned record and the one sent to the windows must agree, so both go through the
        // same checks.
        for (const DiskRecord &d : {record, sent}) {
            QCOMPARE(d.type, u"DVD"_s);
            QCOMPARE(d.current().debtor, u"Анна"_s);
            QCOMPARE(d.current().until, u"Бессрочно"_s);
        }
    }

    void filterEntriesAreRemovedWithoutRegardToCase()
    {
        Run r;
        QSignalSpy changed(&r.session, &CatalogueSession::filtersChanged);
        r.session.addFilter(u"+|Kind=CD|"_s);
        r.session.addFilter(u"+|Dolg=Анна|"_s);
        r.session.addFilter(u"+|Kind=cd|"_s);
        r.session.removeFilter(u"+|KIND=CD|"_s);
        // Entries that differ only in case can coexist, and a removal takes just the first match:
        // Kind=CD goes, the later Kind=cd stays.
        QCOMPARE(r.session.filterList(), (QStringList{u"+|Dolg=Анна|"_s, u"+|Kind=cd|"_s}));
        r.session.clearFilters();
        QVERIFY(r.session.filterList().isEmpty());
        // Three additions, one removal and one clearing, each announced once.
        QCOMPARE(changed.size(), 5);
    }
};

// Starts a QCoreApplication, so no display is needed. The Q_OBJECT class is defined in this .cpp,
// which is why its moc output is included below it.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
