#include "parallel/worker_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace formtext {

WorkerPool::WorkerPool(std::size_t threads) {
  try {
    threads_.reserve(threads);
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
    std::exception_ptr* failure = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      if (k < n_) {
        work = work_;
        failure = &(*failures_)[k];
      }
    }
    if (work == nullptr) continue;
    try {
      (*work)(k);
    } catch (...) {
      *failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      --running_;
    }
    finished_.notify_one();
  }
}

void WorkerPool::run(std::size_t n, const std::function<void(std::size_t)>& work) {
  if (n == 0) return;
  std::vector<std::exception_ptr> failures(n);
  const std::size_t pooled = std::min(n - 1, threads_.size());
  if (pooled > 0) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      failures_ = &failures;
      n_ = pooled + 1;
      running_ = pooled;
      ++round_;
    }
    started_.notify_all();
  }
  for (std::size_t k = 0; k < n; k = k == 0 ? pooled + 1 : k + 1) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  }
  if (pooled > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return running_ == 0; });
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace formtext
