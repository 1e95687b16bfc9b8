// A few threads that read many files at once. The work is cut into chunks; each chunk
// writes only its own results, and the caller puts them together in order afterwards, so
// what comes out does not depend on which thread read what.
#pragma once

#include <QtGlobal>

#include <functional>

namespace readpool {

// How many threads a pass uses, the calling one included: the processors this process may
// run on, at most kDefaultThreads unless limitThreads said otherwise.
int threadCount();

// The most threads a pass uses. Measured on 15 processors (the benchmark's thread rows, a quiet
// machine), with a table of open files per helper: at 100,000 records, 8 threads take 0.17 of
// the time one thread takes to read the records one after another, for 1.27 times its
// processor time (10 threads: 0.15 for 1.32); at a million, 8 threads scan in 0.5 s.
constexpr int kDefaultThreads = 8;

// Sets that most, from 1 to the processors there are (the benchmark compares the counts).
void limitThreads(int most);

// The chunks [0, chunkSize), [chunkSize, 2 chunkSize), ... covering [0, count).
qsizetype chunkCount(qsizetype count, qsizetype chunkSize);

// Calls work(chunk, begin, end) once for every chunk, spread over the pool's threads and
// the calling thread, and returns when all are done. A call from inside work runs its
// chunks on the calling thread alone. The pool's threads each have a table of open files of
// their own: work opens what it reads itself and never uses a descriptor opened outside it.
// leastPerThread: a thread is woken for every so many items at most (a pass too small to be
// worth a thread's own cost runs on fewer).
void forEachChunk(qsizetype count, qsizetype chunkSize,
                  const std::function<void(qsizetype chunk, qsizetype begin, qsizetype end)> &work,
                  qsizetype leastPerThread = 1);

// Whether the calling thread is running chunks of a pass: then a pass it starts runs on it
// alone, and it must not wait for a lock that the pass's other threads may hold.
bool inPass();

// A chunk size that gives every thread several chunks, so that one slow file does not
// hold the others up, and keeps chunks big enough that handing them out costs nothing.
qsizetype chunkSizeFor(qsizetype count);

} // namespace readpool
