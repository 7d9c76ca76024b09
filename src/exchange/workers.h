// Work split over the processor's cores, for the long inputs where that
// pays.
#ifndef FORMTEXT_EXCHANGE_WORKERS_H_
#define FORMTEXT_EXCHANGE_WORKERS_H_

#include "exchange/room.h"

#include <cstddef>
#include <functional>

namespace formtext {

// How many workers this machine runs at once: its hardware threads, at
// most `most`, at least 1.
std::size_t workerCount(std::size_t most);

// Runs work(k) for every k below n, work(0) on the calling thread and each
// other on a thread of its own, and returns when all are done. Where a
// thread cannot be started, its work runs on the calling thread instead,
// after work(0). What work(0) throws comes out once all are done; the
// others must not throw.
void runOnWorkers(std::size_t n, const std::function<void(std::size_t)>& work);

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_WORKERS_H_
