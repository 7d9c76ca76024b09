// Threads started once and given one round of work after another: a run
// of many batches starts its threads once, not once a batch.
#ifndef FORMTEXT_PARALLEL_WORKER_POOL_H_
#define FORMTEXT_PARALLEL_WORKER_POOL_H_

#include "parallel/room.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace formtext {

// Waits use a mutex and a condition, which every platform's threads have
// in full. No task waits for another: each round's tasks are independent.
class WorkerPool {
 public:
  // Up to `threads` threads, each started when a round first needs it (a
  // round of n tasks needs n - 1); fewer where no more can be started.
  explicit WorkerPool(std::size_t threads) : limit_(threads) {}
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // The threads it has started, the calling thread not counted.
  std::size_t threads() const { return threads_.size(); }

  // Runs work(k) for every k below n and returns when all are done:
  // work(0) on the calling thread, the others taken in order of k by
  // whichever thread is free, the calling one too once work(0) is done,
  // so a round may have many more tasks than threads. No task may wait
  // for another: they are independent. A task that throws ends only
  // itself: once all are done, the exception of the lowest k that threw
  // comes out here.
  void run(std::size_t n, const std::function<void(std::size_t)>& work);

 private:
  // Starts threads up to `threads` in all; between rounds only.
  void start(std::size_t threads);
  void serve(std::size_t k, std::size_t seen);
  void takeTasks(const std::function<void(std::size_t)>& work,
                 std::vector<std::exception_ptr>& failures);

  std::size_t limit_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::vector<std::exception_ptr>* failures_ = nullptr;  // one per task of the round
  std::size_t n_ = 0;                                    // the round's tasks
  std::atomic<std::size_t> next_{0};                     // the next task to be taken
  std::size_t pooled_ = 0;                               // threads 1 to pooled_ take part
  std::size_t round_ = 0;                                // counts the rounds given out
  std::size_t running_ = 0;                              // threads still at this round's work
  bool stopping_ = false;
};

}  // namespace formtext

#endif  // FORMTEXT_PARALLEL_WORKER_POOL_H_
