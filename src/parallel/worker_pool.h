// Threads started once and given one round of work after another: a run
// of many batches starts its threads once, not once a batch.
#ifndef FORMTEXT_PARALLEL_WORKER_POOL_H_
#define FORMTEXT_PARALLEL_WORKER_POOL_H_

#include "parallel/room.h"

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
  // Starts up to `threads` threads; fewer where no more can be started.
  explicit WorkerPool(std::size_t threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // The threads it has, the calling thread not counted.
  std::size_t threads() const { return threads_.size(); }

  // Runs work(k) for every k below n and returns when all are done:
  // work(0) on the calling thread, each other on a thread of the pool, and
  // work beyond the pool's threads on the calling thread after work(0). A
  // task that throws ends only itself: once all are done, the exception of
  // the lowest k that threw comes out here.
  void run(std::size_t n, const std::function<void(std::size_t)>& work);

 private:
  void serve(std::size_t k);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::vector<std::exception_ptr>* failures_ = nullptr;  // one per task of the round
  std::size_t n_ = 0;
  std::size_t round_ = 0;    // counts the rounds given out
  std::size_t running_ = 0;  // threads still at this round's work
  bool stopping_ = false;
};

}  // namespace formtext

#endif  // FORMTEXT_PARALLEL_WORKER_POOL_H_
