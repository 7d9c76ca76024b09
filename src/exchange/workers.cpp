/*
 * Shares numbered pieces of work among threads that stay alive between rounds. run() publishes the
 * work and its counts under mutex_ and raises round_; each serve() loop wakes when round_ differs
 * from the round it last saw, does its piece and counts running_ down. The calling thread does
 * piece 0 and whatever the pool has no thread for, then waits for running_ to reach 0.
 */
#include "exchange/workers.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

namespace formtext {

std::size_t workerCount(std::size_t most) {
  const std::size_t hardware = std::thread::hardware_concurrency();
  if (hardware == 0) return 1;  // unknown: no threads
  return hardware < most ? hardware : most;
}

WorkerPool::WorkerPool(std::size_t threads) {
  try {
    threads_.reserve(threads);
    // Numbered from 1, as piece 0 is the caller's. Where starting stops early, the numbers still
    // have no gap, which run() relies on.
    for (std::size_t k = 1; k <= threads; ++k) threads_.emplace_back(&WorkerPool::serve, this, k);
  } catch (const std::system_error&) {
    // No more threads to be had: the calling thread does their work.
  } catch (const std::bad_alloc&) {
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

// Thread k's loop: work(k) of every round that has a k.
void WorkerPool::serve(std::size_t k) {
  std::size_t seen = 0;
  for (;;) {
    const std::function<void(std::size_t)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      // With 4 threads and n = 3, n_ is 3: threads 1 and 2 work, 3 and 4 only note the round.
      if (k < n_) work = work_;
    }
    if (work == nullptr) continue;
    (*work)(k);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      --running_;
    }
    finished_.notify_one();
  }
}

void WorkerPool::run(std::size_t n, const std::function<void(std::size_t)>& work) {
  const std::size_t pooled = n == 0 ? 0 : std::min(n - 1, threads_.size());
  if (pooled > 0) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      n_ = pooled + 1;
      running_ = pooled;
      ++round_;
    }
    started_.notify_all();
  }
  // Held back, as pool threads may still be calling through work_, which points at the caller's
  // function.
  std::exception_ptr failure;
  try {
    if (n > 0) work(0);
  } catch (...) {
    failure = std::current_exception();  // once every thread is done
  }
  for (std::size_t k = pooled + 1; k < n; ++k) work(k);
  if (pooled > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return running_ == 0; });
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace formtext
