// The answer of a watched run, which takes the two passes always, each a
// read of its own: the reference that the one read for both passes, on one
// thread or on the stage, is held to.
#ifndef FORMTEXT_TESTS_WATCHED_RUN_H_
#define FORMTEXT_TESTS_WATCHED_RUN_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/exchange_run.h"

namespace formtext {

inline std::string answerInTwoPasses(std::string_view input, const DateSource& today) {
  struct Watcher : RunObserver {
    void headerRead(const ExchangeHeader&, std::size_t) override {}
    void lineDone(std::size_t, std::string_view, const TextState&, const ItemResult&) override {}
    void failed(int, std::size_t, Step) override {}
  } watcher;
  std::string out;
  {
    StringSink sink(out);
    exchangeBytes(input, today, sink, &watcher);
  }
  return out;
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_WATCHED_RUN_H_
