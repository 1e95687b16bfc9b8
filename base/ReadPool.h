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
// machine): on 5 threads the base scan takes 0.27 of the time one thread takes to read the
// records one after another, for 1.28 times its processor time; each further thread gains less
// and costs more, since they all share the process's one table of open files and the look-ups
// in one folder (8 threads: 0.19 of the time for 1.38 times the processor time; 15: 2.1 times).
constexpr int kDefaultThreads = 5;

// Sets that most, from 1 to the processors there are (the benchmark compares the counts).
void limitThreads(int most);

// The chunks [0, chunkSize), [chunkSize, 2 chunkSize), ... covering [0, count).
qsizetype chunkCount(qsizetype count, qsizetype chunkSize);

// Calls work(chunk, begin, end) once for every chunk, spread over the pool's threads and
// the calling thread, and returns when all are done. A call from inside work runs its
// chunks on the calling thread alone.
void forEachChunk(qsizetype count, qsizetype chunkSize,
                  const std::function<void(qsizetype chunk, qsizetype begin, qsizetype end)> &work);

// Whether the calling thread is running chunks of a pass: then a pass it starts runs on it
// alone, and it must not wait for a lock that the pass's other threads may hold.
bool inPass();

// A chunk size that gives every thread several chunks, so that one slow file does not
// hold the others up, and keeps chunks big enough that handing them out costs nothing.
qsizetype chunkSizeFor(qsizetype count);

} // namespace readpool
