// The answer's way into the file it goes to.
#ifndef FORMTEXT_EXCHANGE_FILE_SINK_H_
#define FORMTEXT_EXCHANGE_FILE_SINK_H_

#include "exchange/room.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "text/output_sink.h"

namespace formtext {

// Writes to an open file; write errors are not reported (the host reads
// whatever reached the file). Does not close the file.
class FileSink : public OutputSink {
 public:
  // Writes go out in blocks of capacity bytes, straight to the file, or
  // whole, in one write at flush; one that fails (a full disk) leaves the
  // file its error.
  // What is still buffered when it goes is not written: the run flushes
  // the answer it finished, and a run that failed on its way has none.
  explicit FileSink(std::FILE* file, std::size_t capacity = 1 << 20, Holds holds = Holds::kBlocks);

 protected:
  void emit(std::string_view bytes) override;

 private:
  std::FILE* file_;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_FILE_SINK_H_
