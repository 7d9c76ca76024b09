#include "parallel/worker_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace formtext {

void WorkerPool::start(std::size_t threads) {
  if (threads <= threads_.size()) return;
  try {
    threads_.reserve(threads);
    // A new thread waits for the round after this one.
    while (threads_.size() < threads)
      threads_.emplace_back(&WorkerPool::serve, this, threads_.size() + 1, round_);
  } catch (const std::system_error&) {
    limit_ = threads_.size();  // no more threads to be had: the calling thread does their work
  } catch (const std::bad_alloc&) {
    limit_ = threads_.size();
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

// Runs the round's tasks that are still to be taken, one after the other,
// each failure kept with its task.
void WorkerPool::takeTasks(const std::function<void(std::size_t)>& work,
                           std::vector<std::exception_ptr>& failures) {
  for (std::size_t k; (k = next_.fetch_add(1)) < n_;) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  }
}

// Thread k's loop: the tasks of every round that has a place for it.
void WorkerPool::serve(std::size_t k, std::size_t seen) {
  for (;;) {
    const std::function<void(std::size_t)>* work = nullptr;
    std::vector<std::exception_ptr>* failures = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      if (k <= pooled_) {
        work = work_;
        failures = failures_;
      }
    }
    if (work == nullptr) continue;
    takeTasks(*work, *failures);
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
  start(std::min(n - 1, limit_));
  const std::size_t pooled = std::min(n - 1, threads_.size());
  n_ = n;
  next_.store(1);  // task 0 is the calling thread's
  if (pooled > 0) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      failures_ = &failures;
      pooled_ = pooled;
      running_ = pooled;
      ++round_;
    }
    started_.notify_all();
  }
  try {
    work(0);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  takeTasks(work, failures);
  if (pooled > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return running_ == 0; });
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace formtext
