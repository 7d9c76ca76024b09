// Where the input's bytes come from: the exchange file, or bytes in memory,
// read in order from the first byte.
#ifndef FORMTEXT_EXCHANGE_BYTE_SOURCE_H_
#define FORMTEXT_EXCHANGE_BYTE_SOURCE_H_

#include "exchange/room.h"

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace formtext {

// How many of the n bytes read at bytes are input: those before the
// input's first 0x1A, where it ends (eof is then set), else all n.
std::size_t inputBytes(const char* bytes, std::size_t n, bool& eof);

class ByteSource;

// One read of up to n bytes into to: the number of input bytes. Sets ended
// where the input ends there, and dry too where the source had no more.
// Throws InputLost.
std::size_t readInput(ByteSource& source, char* to, std::size_t n, bool& ended, bool& dry);

// Where the input's bytes come from: the exchange file, or bytes in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into to; 0 at the end. Throws InputLost on a read error.
  virtual std::size_t read(char* to, std::size_t n) = 0;
  // Back to the first byte, for the second pass. Throws InputLost.
  virtual void rewind() = 0;
};

// The input could not be read to the end, or it changed between the passes:
// no answer can be made from it.
class InputLost : public std::runtime_error {
 public:
  InputLost() : std::runtime_error("the input could not be read") {}
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* to, std::size_t n) override;
  void rewind() override { at_ = 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Reads an open file (not closed here) without stdio's own buffer.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file);
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t read(char* to, std::size_t n) override;
  void rewind() override;

 private:
  std::FILE* file_;
};

}  // namespace formtext

#endif  // FORMTEXT_EXCHANGE_BYTE_SOURCE_H_
