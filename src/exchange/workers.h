// Work split over the processor's cores, for the long inputs where that
// pays.
#ifndef FORMTEXT_EXCHANGE_WORKERS_H_
#define FORMTEXT_EXCHANGE_WORKERS_H_

#include "exchange/room.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace formtext {

// How many workers this machine runs at once: its hardware threads, at
// most `most`, at least 1.
std::size_t workerCount(std::size_t most);

// Threads started once and given one round of work after another: a run
// of many batches starts its threads once, not once a batch. Waits use a
// mutex and a condition, which every platform's threads have in full.
class WorkerPool {
 public:
  // Starts up to `threads` threads; fewer where no more can be started.
  explicit WorkerPool(std::size_t threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // Runs work(k) for every k below n, work(0) on the calling thread and
  // each other on a thread of the pool, and returns when all are done.
  // Work beyond the pool's threads runs on the calling thread, after
  // work(0). What work(0) throws comes out once all are done; the others
  // must not throw.
  void run(std::size_t n, const std::function<void(std::size_t)>& work);

 private:
  void serve(std::size_t k);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t n_ = 0;
  std::size_t round_ = 0;    // counts the rounds given out
  std::size_t running_ = 0;  // threads still at this round's work
  bool stopping_ = false;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_WORKERS_H_
