#include "parallel/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// Every task runs once, on pools with fewer threads than tasks too, round
// after round, and task 0 on the calling thread; threads start as rounds
// first need them, those started before serving the later rounds.
TEST(WorkerPoolTest, RunsEveryTaskOnce) {
  for (const std::size_t threads : {0u, 1u, 3u}) {
    WorkerPool pool(threads);
    std::size_t most = 0;  // the threads the rounds so far needed
    for (const std::size_t n : {0u, 1u, 2u, 5u, 2u, 9u}) {
      std::vector<std::atomic<int>> runs(n);
      const std::thread::id caller = std::this_thread::get_id();
      std::atomic<bool> firstHere = false;
      pool.run(n, [&](std::size_t k) {
        ++runs[k];
        if (k == 0) firstHere = std::this_thread::get_id() == caller;
      });
      for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(runs[k], 1) << threads << " " << n << " " << k;
      if (n > 0) {
        EXPECT_TRUE(firstHere) << threads << " " << n;
      }
      if (n > 1) most = std::max(most, std::min(n - 1, threads));
      EXPECT_EQ(pool.threads(), most) << threads << " " << n;
    }
  }
}

// A task that throws ends only itself: the others run, and the exception
// of the lowest task that threw comes out of run.
TEST(WorkerPoolTest, ATaskThatThrowsHandsItsExceptionToTheCaller) {
  for (const std::size_t threads : {0u, 2u, 4u}) {
    WorkerPool pool(threads);
    std::atomic<int> ran = 0;
    try {
      pool.run(6, [&](std::size_t k) {
        ++ran;
        if (k == 2) throw std::out_of_range("two");
        if (k == 4) throw std::logic_error("four");
      });
      ADD_FAILURE() << "nothing came out";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "two");
    }
    EXPECT_EQ(ran, 6);
    // The pool serves the next round as ever.
    std::atomic<int> next = 0;
    pool.run(3, [&](std::size_t) { ++next; });
    EXPECT_EQ(next, 3);
  }
}

}  // namespace
}  // namespace formtext
