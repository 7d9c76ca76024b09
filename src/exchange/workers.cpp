#include "exchange/workers.h"

#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace formtext {

std::size_t workerCount(std::size_t most) {
  const std::size_t hardware = std::thread::hardware_concurrency();
  if (hardware == 0) return 1;  // unknown: no threads
  return hardware < most ? hardware : most;
}

void runOnWorkers(std::size_t n, const std::function<void(std::size_t)>& work) {
  std::vector<std::thread> threads;
  std::vector<std::size_t> left;  // the work no thread took
  try {
    threads.reserve(n);
    left.reserve(n);
  } catch (const std::bad_alloc&) {
    for (std::size_t k = 0; k < n; ++k) work(k);
    return;
  }
  for (std::size_t k = 1; k < n; ++k) {
    try {
      threads.emplace_back(work, k);
    } catch (const std::system_error&) {
      left.push_back(k);  // no thread to be had: it runs here
    } catch (const std::bad_alloc&) {
      left.push_back(k);
    }
  }
  std::exception_ptr failure;
  try {
    work(0);
  } catch (...) {
    failure = std::current_exception();  // once every thread is joined
  }
  for (std::size_t k : left) work(k);
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace formtext
