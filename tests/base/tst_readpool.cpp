// The pool that spreads record reads over several threads: every index once, chunk by chunk.
#include "base/ReadPool.h"

#include <QtTest>

#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TestReadPool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: the pool's threads start in it, with the lock file open.
    void aClosedLockIsFreeThoughThePoolStartedWhileItWasOpen();
    void everyIndexOnceInItsChunk_data();
    void everyIndexOnceInItsChunk();
    void passesOneAfterAnother();
    void aPassInsideAPassRunsOnItsThread();
    void aPassWakesAThreadForSoManyItems();
};

void TestReadPool::aClosedLockIsFreeThoughThePoolStartedWhileItWasOpen()
{
    // The pool's threads keep tables of open files of their own; a copy of the program's
    // table would hold the lock file open, and the folder locked, after the program let go.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("lock")));
    const int held = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    std::atomic<int> otherThreads{0};
    const std::thread::id caller = std::this_thread::get_id();
    readpool::forEachChunk(8192, 64, [&](qsizetype, qsizetype, qsizetype) {
        if (std::this_thread::get_id() != caller)
            ++otherThreads;
        std::this_thread::yield();
    });
    if (readpool::threadCount() > 1)
        QVERIFY(otherThreads.load() > 0);

    ::close(held);
    const int again = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(again >= 0);
    const int locked = ::flock(again, LOCK_EX | LOCK_NB);
    ::close(again);
    QCOMPARE(locked, 0);
}

void TestReadPool::everyIndexOnceInItsChunk_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("chunkSize");
    QTest::newRow("nothing") << qsizetype(0) << qsizetype(16);
    QTest::newRow("one") << qsizetype(1) << qsizetype(16);
    QTest::newRow("less than a chunk") << qsizetype(15) << qsizetype(16);
    QTest::newRow("exactly two chunks") << qsizetype(32) << qsizetype(16);
    // 10001 indexes in chunks of 64 make 157 chunks; the last begins at 9984 and holds 17.
    QTest::newRow("a short last chunk") << qsizetype(10001) << qsizetype(64);
    QTest::newRow("chunks of one") << qsizetype(500) << qsizetype(1);
    QTest::newRow("zero chunk size is one") << qsizetype(40) << qsizetype(0);
}

void TestReadPool::everyIndexOnceInItsChunk()
{
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, chunkSize);
    // Mirrors the pool's rule that a chunk size of 0 counts as 1, so the last row expects 40
    // chunks. The pool itself still gets the raw value.
    const qsizetype size = std::max<qsizetype>(1, chunkSize);
    std::vector<int> seen(size_t(count), 0);
    std::vector<int> chunkSeen(size_t(readpool::chunkCount(count, size)), 0);
    bool boundsRight = true;
    std::atomic<int> calls{0};
    readpool::forEachChunk(count, chunkSize, [&](qsizetype chunk, qsizetype begin, qsizetype end) {
        // Shared by all chunks and so atomic. The two vectors need no such care while each element
        // is touched by one chunk.
        ++calls;
        ++chunkSeen[size_t(chunk)];
        // With count 10001 and size 64, chunk 2 must run from 128 up to 192. The last test rejects
        // an empty chunk.
        if (begin != chunk * size || end != std::min(count, begin + size) || begin >= end)
            boundsRight = false; // each chunk writes only its own flag, so no race here
        for (qsizetype i = begin; i < end; ++i)
            ++seen[size_t(i)];
    });
    QVERIFY(boundsRight);
    QCOMPARE(calls.load(), int(chunkSeen.size()));
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    QVERIFY(std::all_of(chunkSeen.begin(), chunkSeen.end(), [](int n) { return n == 1; }));
}

void TestReadPool::passesOneAfterAnother()
{
    // The threads go back to waiting after a pass and take the next one whole.
    for (int pass = 0; pass < 200; ++pass) {
        const qsizetype count = 1 + pass * 211; // up to 42,000: passes on one thread and on several
        std::vector<int> seen(size_t(count), 0);
        readpool::forEachChunk(count, 64, [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                seen[size_t(i)] += pass + 1;
        });
        QVERIFY2(std::all_of(seen.begin(), seen.end(), [pass](int n) { return n == pass + 1; }),
                 qPrintable(QString::number(pass)));
    }
}

void TestReadPool::aPassInsideAPassRunsOnItsThread()
{
    // Both passes big enough that, alone, each would be spread over the threads.
    constexpr qsizetype kChunk = 4000;
    std::vector<int> inner(64 * 10, 0);
    std::atomic<bool> sameThread{true};
    readpool::forEachChunk(64 * kChunk, kChunk, [&](qsizetype chunk, qsizetype, qsizetype) {
        const std::thread::id outer = std::this_thread::get_id();
        readpool::forEachChunk(10 * kChunk, kChunk, [&](qsizetype, qsizetype begin, qsizetype) {
            if (std::this_thread::get_id() != outer)
                sameThread = false;
            ++inner[size_t(chunk * 10 + begin / kChunk)];
        });
    });
    QVERIFY(sameThread);
    QVERIFY(std::all_of(inner.begin(), inner.end(), [](int n) { return n == 1; }));
}

void TestReadPool::aPassWakesAThreadForSoManyItems()
{
    const auto threadsOf = [](qsizetype count, qsizetype leastPerThread) {
        std::mutex guard;
        std::set<std::thread::id> threads;
        readpool::forEachChunk(
            count, 1,
            [&](qsizetype, qsizetype, qsizetype) {
                std::lock_guard<std::mutex> lock(guard);
                threads.insert(std::this_thread::get_id());
            },
            leastPerThread);
        return int(threads.size());
    };
    // How many threads take part beyond the bound depends on the scheduler; the bound does not.
    QCOMPARE(threadsOf(3999, 2000), 1);
    QVERIFY(threadsOf(400, 200) <= 2);
    QVERIFY(threadsOf(20000, 2000) <= 10);
}

QTEST_GUILESS_MAIN(TestReadPool)
#include "tst_readpool.moc"
