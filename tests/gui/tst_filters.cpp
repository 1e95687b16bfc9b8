// Filters and sorting of the disk list: the entry parser, the passes, the menus and the counter.
#include "base/Filters.h"
#include "tests/support/ProgramHarness.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFilters : public QObject {
    Q_OBJECT

    // Forty disks, of which a few are interesting: types CD, CD-R, DVD/CD, cd, another's DVD
    // owned by Oleg, and loans to Anna (current) and Ann (taken back).
    static void writeCatalogue(const Fixture &f)
    {
        QStringList base{u"Диск CD"_s, u"Диск CD-R"_s, u"Диск DVD-CD"_s, u"Диск cd"_s, u"Чужой DVD"_s,
                         u"У Анны"_s, u"Был у Ann"_s};
        f.writeLines(u"Disks/Диск CD.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Anna"_s, u"Бессрочно"_s});
        f.writeLines(u"Disks/Диск CD-R.dat"_s, {u"CD-R"_s});
        f.writeLines(u"Disks/Диск DVD-CD.dat"_s, {u"DVD/CD"_s});
        f.writeLines(u"Disks/Диск cd.dat"_s, {u"cd"_s});
        f.writeLines(u"Disks/Чужой DVD.dat"_s, {u"Чужой"_s, u"Oleg"_s, u"DVD"_s, u""_s, u""_s, u""_s,
                                                u"02.12.2026"_s, u"Anna"_s, u"Бессрочно"_s});
        f.writeLines(u"Disks/У Анны.dat"_s, {u"MP3"_s, u"01.12.2026"_s, u"Anna"_s, u"Бессрочно"_s});
        f.writeLines(u"Disks/Был у Ann.dat"_s, {u"CD"_s, u"01.12.2026"_s, u"Ann"_s, u"Бессрочно"_s,
                                               u"03.12.2026"_s, u""_s, u""_s});
        for (int i = 1; i <= 33; ++i) {
            const QString name = u"Прочее %1"_s.arg(i, 2, 10, QChar(u'0'));
            base << name;
            f.writeLines(u"Disks/"_s + name + u".dat"_s, {u"Data"_s});
        }
        f.writeLines(u"Base.lst"_s, base);
        f.writeLines(u"Type.lst"_s, {u"CD"_s, u"DVD"_s, u"A&B"_s, u"Oleg"_s});
        f.writeLines(u"Dolg.lst"_s, {u"Ann"_s, u"Anna"_s});
    }

    static QString counter(ProgramHarness &h)
    {
        return h.main().findChild<QLabel *>(u"Label12"_s)->text();
    }

    // A submenu as the user opens it: the type and debtor entries are made then.
    static QMenu *submenu(ProgramHarness &h, const char *name)
    {
        QMenu *menu = h.main().findChild<QMenu *>(QString::fromLatin1(name) + u"Menu"_s);
        if (menu)
            Q_EMIT menu->aboutToShow();
        return menu;
    }

    // Chooses the item of a filter submenu that carries this text.
    static void choose(ProgramHarness &h, const char *menu, const QString &text)
    {
        for (QAction *a : submenu(h, menu)->actions()) {
            if (a->data().toString() == text) {
                a->trigger();
                return;
            }
        }
        QFAIL(qPrintable(u"no filter item "_s + text));
    }

private Q_SLOTS:
    void parseEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("debtor");
        QTest::newRow("kind") << u"+|Kind=CD|"_s << u"CD"_s << u""_s;
        QTest::newRow("dolg") << u"+|Dolg=Ann|"_s << u""_s << u"Ann"_s;
        QTest::newRow("keys ignore case") << u"+|KIND=x|"_s << u"x"_s << u""_s;
        QTest::newRow("A=B gives B") << u"+|Kind=A=B|"_s << u"B"_s << u""_s;
        QTest::newRow("A|B gives B") << u"+|Kind=A|B|"_s << u"B"_s << u""_s;
        QTest::newRow("unknown key keeps the last") << u"+|Dolg=Ann|Other=x|"_s << u""_s << u"x"_s;
        QTest::newRow("token left over is dropped") << u"+|Kind=CD"_s << u""_s << u""_s;
        QTest::newRow("empty type") << u"+|Kind=|"_s << u""_s << u""_s;
        QTest::newRow("Cyrillic value") << u"+|Dolg=Ёжик|"_s << u""_s << u"Ёжик"_s;
        QTest::newRow("no key at all") << u"+|CD|"_s << u""_s << u""_s;
    }

    void parseEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, type);
        QFETCH(QString, debtor);
        const filters::EntryValues v = filters::parseEntry(entry);
        QCOMPARE(v.type, type);
        QCOMPARE(v.debtor, debtor);
    }

    void applyFilters_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("CD keeps CD, CD-R, DVD/CD; not cd")
            << QStringList{u"+|Kind=CD|"_s}
            << QStringList{u"Диск CD"_s, u"Диск CD-R"_s, u"Диск DVD-CD"_s, u"Был у Ann"_s};
        QTest::newRow("Ann keeps Anna's current loans, not a returned one")
            << QStringList{u"+|Dolg=Ann|"_s} << QStringList{u"Диск CD"_s, u"Чужой DVD"_s, u"У Анны"_s};
        QTest::newRow("another's passes its type")
            << QStringList{u"+|Kind=DVD|"_s} << QStringList{u"Диск DVD-CD"_s, u"Чужой DVD"_s};
        QTest::newRow("the owner is not a type") << QStringList{u"+|Kind=Oleg|"_s} << QStringList{};
        QTest::newRow("type then debtor")
            << QStringList{u"+|Kind=CD|"_s, u"+|Dolg=Anna|"_s} << QStringList{u"Диск CD"_s};
        QTest::newRow("empty first pass empties the rest")
            << QStringList{u"+|Kind=Nothing|"_s, u"+|Dolg=Anna|"_s} << QStringList{};
        QTest::newRow("same type twice")
            << QStringList{u"+|Kind=CD-R|"_s, u"+|Kind=CD-R|"_s} << QStringList{u"Диск CD-R"_s};
        QTest::newRow("letter case counts") << QStringList{u"+|Kind=cd|"_s} << QStringList{u"Диск cd"_s};
    }

    void applyFilters()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, shown);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        QCOMPARE(filters::applyAll(h.catalogue, h.session.baseList(), entries), shown);
    }

    // Thousands of disks, read by several threads in chunks: each pass keeps what a test of
    // one record after the other keeps, in input order, and the next pass narrows that.
    void manyDisksKeptInInputOrder()
    {
        Fixture f;
        QStringList names;
        for (int i = 0; i < 3000; ++i) {
            const QString name = u"Диск %1"_s.arg(i);
            names << name;
            const QString type = i % 3 == 0 ? u"CD"_s : i % 3 == 1 ? u"CD-R"_s : u"DVD"_s;
            if (i % 10 == 9)
                continue; // no record: kept by no filter
            QStringList lines{type};
            if (i % 4 == 0)
                lines << u"01.12.2026"_s << (i % 8 == 0 ? u"Anna"_s : u"Oleg"_s) << u"Бессрочно"_s;
            f.writeLines(u"Disks/"_s + name + u".dat"_s, lines);
        }
        const Catalogue catalogue(f.root());
        const QStringList entries{u"+|Kind=CD|"_s, u"+|Dolg=Anna|"_s};
        QStringList expected = names;
        for (const QString &entry : entries) {
            const filters::EntryValues values = filters::parseEntry(entry);
            QStringList kept;
            for (const QString &name : std::as_const(expected)) {
                const RecordState state = catalogue.readRecordState(name);
                if (filters::keeps(values, state.type, state.current.debtor))
                    kept << name;
            }
            QCOMPARE(filters::applyPass(catalogue, expected, values), kept);
            expected = kept;
        }
        QVERIFY(expected.size() > 100);
        QCOMPARE(filters::applyAll(catalogue, names, entries), expected);
    }

    void filterMenusDriveTheList()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        QCOMPARE(counter(h), u"40/40"_s);

        // The submenus carry the list files' lines verbatim; "&" is no access letter.
        QStringList types;
        for (QAction *a : submenu(h, "N38")->actions())
            types << a->data().toString();
        QCOMPARE(types, (QStringList{u"CD"_s, u"DVD"_s, u"A&B"_s, u"Oleg"_s}));
        QCOMPARE(submenu(h, "N38")->actions().at(2)->text(), u"A&&B"_s);

        choose(h, "N38", u"CD"_s);
        QCOMPARE(h.session.filterList(), QStringList{u"+|Kind=CD|"_s});
        QCOMPARE(counter(h), u"4/40"_s);
        choose(h, "N39", u"Anna"_s);
        QCOMPARE(h.main().listedDisks(), QStringList{u"Диск CD"_s});
        QCOMPARE(counter(h), u"1/40"_s);

        // "Активные" lists the entries; choosing one removes it.
        QMenu *active = submenu(h, "N40");
        QCOMPARE(active->actions().size(), 2);
        QCOMPARE(active->actions().at(1)->data().toString(), u"+|Dolg=Anna|"_s);
        active->actions().at(0)->trigger();
        QCOMPARE(h.session.filterList(), QStringList{u"+|Dolg=Anna|"_s});
        QCOMPARE(counter(h), u"3/40"_s);

        // A refresh re-applies the filters.
        h.main().refresh();
        QCOMPARE(counter(h), u"3/40"_s);

        h.trigger("N37");
        QVERIFY(h.session.filterList().isEmpty());
        QCOMPARE(counter(h), u"40/40"_s);
        QCOMPARE(h.main().listedDisks(), h.session.baseList());
        QVERIFY(h.sounds.played.isEmpty()); // filters play no sound
    }

    // The type and debtor entries are made when their submenu opens, from the list files as
    // the last refresh read them, and made again only when a file changed.
    void filterMenusAreMadeWhenOpened()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        auto *types = h.main().findChild<QMenu *>(u"N38Menu"_s);
        auto *debtors = h.main().findChild<QMenu *>(u"N39Menu"_s);
        QVERIFY(types && debtors);
        QVERIFY(types->actions().isEmpty()); // the start made none
        QVERIFY(debtors->actions().isEmpty());

        const auto entries = [](QMenu *menu) {
            Q_EMIT menu->aboutToShow();
            QStringList out;
            for (QAction *a : menu->actions())
                out << a->data().toString();
            return out;
        };
        QCOMPARE(entries(debtors), (QStringList{u"Ann"_s, u"Anna"_s}));
        QCOMPARE(entries(types), (QStringList{u"CD"_s, u"DVD"_s, u"A&B"_s, u"Oleg"_s}));
        const QList<QAction *> made = types->actions();

        // Opened again after a refresh with the same files: the same entries, not made anew.
        h.main().refresh();
        QCOMPARE(entries(types), (QStringList{u"CD"_s, u"DVD"_s, u"A&B"_s, u"Oleg"_s}));
        QCOMPARE(types->actions(), made);

        // A changed file shows after the next refresh.
        h.fixture.writeLines(u"Dolg.lst"_s, {u"Ann"_s, u"Anna"_s, u"Борис"_s});
        QCOMPARE(entries(debtors), (QStringList{u"Ann"_s, u"Anna"_s}));
        h.main().refresh();
        QCOMPARE(entries(debtors), (QStringList{u"Ann"_s, u"Anna"_s, u"Борис"_s}));
        choose(h, "N39", u"Борис"_s);
        QCOMPARE(h.session.filterList(), QStringList{u"+|Dolg=Борис|"_s});
    }

    // 100,000 types and debtors: a start and a refresh only read the lists.
    void largeListsAreReadNotMadeIntoEntries()
    {
        ProgramHarness h;
        QStringList types, debtors;
        for (int i = 0; i < 100000; ++i) {
            types << u"Тип %1"_s.arg(i, 6, 10, QChar(u'0'));
            debtors << u"Должник %1"_s.arg(i, 6, 10, QChar(u'0'));
        }
        h.fixture.writeLines(u"Type.lst"_s, types);
        h.fixture.writeLines(u"Dolg.lst"_s, debtors);
        h.start();
        h.main().refresh();
        QVERIFY(h.main().findChild<QMenu *>(u"N38Menu"_s)->actions().isEmpty());
        QVERIFY(h.main().findChild<QMenu *>(u"N39Menu"_s)->actions().isEmpty());
    }

    // Past a thousand entries a submenu is one scrolling list: the list file's lines in order,
    // shown as written, and a row chosen by click or by keyboard filters as its item would.
    void longFilterMenusAreOneList_data()
    {
        QTest::addColumn<QByteArray>("menu");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entryKey");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("types, click") << "N38"_ba << u"Type.lst"_s << u"Kind"_s << false;
        QTest::newRow("types, Return") << "N38"_ba << u"Type.lst"_s << u"Kind"_s << true;
        QTest::newRow("debtors, click") << "N39"_ba << u"Dolg.lst"_s << u"Dolg"_s << false;
        QTest::newRow("debtors, Return") << "N39"_ba << u"Dolg.lst"_s << u"Dolg"_s << true;
    }

    void longFilterMenusAreOneList()
    {
        QFETCH(QByteArray, menu);
        QFETCH(QString, file);
        QFETCH(QString, entryKey);
        QFETCH(bool, byKeyboard);
        ProgramHarness h;
        writeCatalogue(h.fixture);
        QStringList lines;
        for (int i = 0; i < 100000; ++i)
            lines << u"Запись %1"_s.arg(99999 - i, 6, 10, QChar(u'0')); // not in sorted order
        lines[7] = u"R&D"_s;
        lines[8] = u"CD"_s;
        lines[9] = u"Anna"_s;
        h.fixture.writeLines(file, lines);
        h.start();

        QMenu *sub = h.main().findChild<QMenu *>(QString::fromLatin1(menu) + u"Menu"_s);
        QVERIFY(sub);
        sub->popup(h.main().geometry().center());
        QTRY_VERIFY(sub->isVisible());
        QCOMPARE(sub->actions().size(), 1);
        auto *list = sub->findChild<QListView *>(QString::fromLatin1(menu) + u"MenuList"_s);
        QVERIFY(list);
        QAbstractItemModel *rows = list->model();
        QCOMPARE(rows->rowCount(), 100000);
        for (int row : {0, 6, 10, 50000, 99999})
            QCOMPARE(rows->index(row, 0).data().toString(), lines.at(row));
        QCOMPARE(rows->index(7, 0).data().toString(), u"R&D"_s); // no access letter

        const int chosen = menu == "N38" ? 8 : 9;
        const QModelIndex index = rows->index(chosen, 0);
        list->scrollTo(index);
        if (byKeyboard) {
            // The open menu's list has the keyboard, its first row current: the keys go to it.
            QTRY_COMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->currentIndex().row(), 0);
            for (int row = 0; row < chosen; ++row)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(list->currentIndex(), index);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            const QPoint at = list->visualRect(index).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(h.session.filterList(), QStringList{u"+|"_s + entryKey + u"="_s + lines.at(chosen) + u"|"_s});
        QTRY_VERIFY(!sub->isVisible()); // the choice closes the menu, as an item would
        QCOMPARE(counter(h), menu == "N38" ? u"4/40"_s : u"3/40"_s);

        // Opened again: the same single list.
        Q_EMIT sub->aboutToShow();
        QCOMPARE(sub->actions().size(), 1);
        QCOMPARE(sub->findChildren<QListView *>().size(), 1);
    }

    void nothingKeptShowsNoMessage()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        choose(h, "N38", u"Oleg"_s);
        QCOMPARE(counter(h), u"0/40"_s);
        QVERIFY(h.prompts.shown.isEmpty());
    }

    void sameTypeTwiceGivesTwoActiveItems()
    {
        ProgramHarness h;
        writeCatalogue(h.fixture);
        h.start();
        choose(h, "N38", u"DVD"_s);
        choose(h, "N38", u"DVD"_s);
        QCOMPARE(submenu(h, "N40")->actions().size(), 2);
        submenu(h, "N40")->actions().at(1)->trigger();
        QCOMPARE(h.session.filterList(), QStringList{u"+|Kind=DVD|"_s});
        QCOMPARE(h.main().listedDisks(), (QStringList{u"Диск DVD-CD"_s, u"Чужой DVD"_s}));
    }

    void sortingShowsNamesInOrderAndKeepsTheBase()
    {
        ProgramHarness h;
        h.fixture.writeLines(u"Base.lst"_s, {u"яблоко"_s, u"Банан"_s, u"ёлка"_s, u"абрикос"_s, u"Елена"_s, u"zebra"_s, u"Apple"_s});
        h.start();
        h.trigger("N13");
        QCOMPARE(h.sounds.played, QList<int>{EventSound::Click});
        QCOMPARE(h.main().listedDisks(),
                 (QStringList{u"абрикос"_s, u"Банан"_s, u"Елена"_s, u"ёлка"_s, u"яблоко"_s, u"Apple"_s, u"zebra"_s}));
        QCOMPARE(h.session.baseList().first(), u"яблоко"_s);

        // A new disk lands in its alphabetical place after the refresh; Base.lst keeps its order.
        QVERIFY(h.catalogue.writeList(kBaseList, h.session.baseList() + QStringList{u"Вишня"_s}).isOk());
        h.main().refresh();
        QCOMPARE(h.main().listedDisks().indexOf(u"Вишня"_s), 2);
        QCOMPARE(h.fixture.bytes(u"Base.lst"_s),
                 Fixture::crlf({u"яблоко"_s, u"Банан"_s, u"ёлка"_s, u"абрикос"_s, u"Елена"_s, u"zebra"_s,
                                u"Apple"_s, u"Вишня"_s}));
    }
};

QTEST_MAIN(TestFilters)
#include "tst_filters.moc"
