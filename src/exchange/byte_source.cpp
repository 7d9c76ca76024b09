#include "exchange/byte_source.h"

#include <cstring>

namespace formtext {

std::size_t MemorySource::read(char* to, std::size_t n) {
  const std::size_t count = n < bytes_.size() - at_ ? n : bytes_.size() - at_;
  if (count > 0) std::memcpy(to, bytes_.data() + at_, count);
  at_ += count;
  return count;
}

FileSource::FileSource(std::FILE* file) : file_(file) {
  // Reads go straight into the window: no second copy through stdio.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

std::size_t FileSource::read(char* to, std::size_t n) {
  const std::size_t count = std::fread(to, 1, n, file_);
  if (count < n && std::ferror(file_)) throw InputLost();
  return count;
}

void FileSource::rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw InputLost();
  std::clearerr(file_);
}

std::size_t inputBytes(const char* bytes, std::size_t n, bool& eof) {
  const void* at = std::memchr(bytes, 0x1A, n);
  if (at == nullptr) return n;
  eof = true;
  return static_cast<std::size_t>(static_cast<const char*>(at) - bytes);
}

// One read of up to n bytes into to: the number of input bytes. Sets ended
// where the input ends there, and dry too where the source had no more.
std::size_t readInput(ByteSource& source, char* to, std::size_t n, bool& ended, bool& dry) {
  const std::size_t got = source.read(to, n);
  if (got == 0) dry = ended = true;
  return inputBytes(to, got, ended);
}

}  // namespace formtext
