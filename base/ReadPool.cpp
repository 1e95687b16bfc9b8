#include "base/ReadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <linux/close_range.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace readpool {
namespace {

constexpr int kMostThreads = 64;

std::atomic<int> g_limit{kDefaultThreads};

// The processors this process may run on.
int processorCount()
{
    static const int count = [] {
        int n = 0;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0)
            n = CPU_COUNT(&set);
        if (n <= 0)
            n = int(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0, so the lower bound guarantees at least the calling
        // thread.
        return std::clamp(n, 1, kMostThreads);
    }();
    return count;
}

thread_local bool t_inPass = false;

// The helpers open and close records by the thousand. On the process's one table of open
// files every open and close takes the table's lock, and the helpers queued for it: the kernel
// time grew with every thread added (at 100,000 records, 1.6 times the processor time of one
// thread reading alone on 5 threads, 4 times on 8). So each helper gets a table of its own,
// holding only the standard three: nothing the rest of the program opened (the folder lock
// among them) stays open in a helper's copy. A kernel without the call leaves the table shared.
void takeOwnFileTable()
{
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_UNSHARE);
}

// Threads that wait for a pass, run it alongside the caller, and wait again. Plain standard
// threads, mutex and condition variables: a thread checker sees every hand-over.
class Pool {
public:
    explicit Pool(int helpers)
    {
        for (int i = 0; i < helpers; ++i)
            m_threads.emplace_back([this] { loop(); });
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }

    int helpers() const { return int(m_threads.size()); }

    // Runs drain on `wanted` helpers and on the calling thread; returns when all are out of it.
    void run(int wanted, const std::function<void()> &drain)
    {
        // Held for the whole pass, so a nested call that got here would wait on itself;
        // forEachChunk's t_inPass test prevents that.
        std::lock_guard<std::mutex> one(m_passMutex); // one pass at a time
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &drain;
            m_wanted = wanted;
            m_busy = wanted;
            ++m_generation;
        }
        m_wake.notify_all();
        drain();
        std::unique_lock<std::mutex> lock(m_mutex);
        // The job lives on the caller's stack, so even a helper that wakes after the last chunk
        // was taken must enter and leave before this returns.
        m_finished.wait(lock, [this] { return m_busy == 0; });
        m_job = nullptr;
    }

private:
    void loop()
    {
        takeOwnFileTable();
        quint64 seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || (m_generation != seen && m_wanted > 0); });
            if (m_stopping)
                return;
            seen = m_generation;
            --m_wanted;
            const std::function<void()> *job = m_job;
            lock.unlock();
            t_inPass = true;
            (*job)();
            t_inPass = false;
            lock.lock();
            if (--m_busy == 0)
                m_finished.notify_all();
        }
    }

    std::mutex m_passMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    const std::function<void()> *m_job = nullptr;
    quint64 m_generation = 0;
    int m_wanted = 0; // helpers still to join the current pass
    int m_busy = 0;   // helpers that have not left it yet
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

Pool &pool()
{
    static Pool p(processorCount() - 1);
    return p;
}

} // namespace

int threadCount()
{
    return std::clamp(g_limit.load(std::memory_order_relaxed), 1, processorCount());
}

void limitThreads(int most)
{
    g_limit.store(std::max(1, most), std::memory_order_relaxed);
}

qsizetype chunkCount(qsizetype count, qsizetype chunkSize)
{
    // Rounds up: 10 items in chunks of 4 give (10 + 3) / 4 = 3, the last holding 2. chunkSize must
    // not be 0.
    return count <= 0 ? 0 : (count + chunkSize - 1) / chunkSize;
}

bool inPass()
{
    return t_inPass;
}

qsizetype chunkSizeFor(qsizetype count)
{
    // With 5 threads, 4000 items give 4000 / 40 = 100 a chunk; 300 items give 7, raised to 16.
    const qsizetype perThread = count / (qsizetype(threadCount()) * 8);
    return std::clamp<qsizetype>(perThread, 16, 512);
}

void forEachChunk(qsizetype count, qsizetype chunkSize,
                  const std::function<void(qsizetype, qsizetype, qsizetype)> &work, qsizetype leastPerThread)
{
    chunkSize = std::max<qsizetype>(1, chunkSize);
    const qsizetype chunks = chunkCount(count, chunkSize);
    const auto one = [&](qsizetype c) { work(c, c * chunkSize, std::min(count, (c + 1) * chunkSize)); };
    if (chunks <= 1 || t_inPass || threadCount() <= 1) {
        for (qsizetype c = 0; c < chunks; ++c)
            one(c);
        return;
    }
    std::atomic<qsizetype> next{0};
    const std::function<void()> drain = [&] {
        for (qsizetype c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
             c = next.fetch_add(1, std::memory_order_relaxed))
            one(c);
    };
    Pool &p = pool();
    const qsizetype worthIt = std::max<qsizetype>(1, count / std::max<qsizetype>(1, leastPerThread));
    const int helpers = int(std::min<qsizetype>({qsizetype(p.helpers()), qsizetype(threadCount() - 1), chunks - 1,
                                                 worthIt - 1}));
    t_inPass = true;
    p.run(helpers, drain);
    t_inPass = false;
}

} // namespace readpool
